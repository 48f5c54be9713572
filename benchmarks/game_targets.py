"""The cost of the board and the history follows the board in play."""

from harness import Target, run_benchmarks


def measure():
    results = run_benchmarks("game_bench")
    speedup = results.time("copyPosition/100") / results.time("copyPosition/19")
    yield Target("Copying a position: 19x19 against 100x100", speedup, "x", at_least=10)
    yield Target("Copying a position, 19x19", results.time("copyPosition/19"), "ns")
    for size in (9, 19, 100):
        yield Target(f"Random legal games, {size}x{size}", results.rate(f"randomGames/{size}"), "moves/s")
    yield Target("Pass-alive area, 19x19", results.time("passAliveArea/19"), "ns")
    yield Target("All ladders of a position, 19x19", results.time("allLadders/19"), "ns")
