"""The cost of the board and the history follows the board in play."""

from harness import Target, run_benchmarks


def measure():
    results = run_benchmarks("game_bench")
    speedup = results["copyPosition/100"]["cpu_time"] / results["copyPosition/19"]["cpu_time"]
    yield Target("Copying a position: 19x19 against 100x100", speedup, "x", at_least=10)
    yield Target("Copying a position, 19x19", results["copyPosition/19"]["cpu_time"], "ns")
    for size in (9, 19, 100):
        yield Target(f"Random legal games, {size}x{size}", results[f"randomGames/{size}"]["items_per_second"], "moves/s")
    yield Target("Pass-alive area, 19x19", results["passAliveArea/19"]["cpu_time"], "ns")
    yield Target("All ladders of a position, 19x19", results["allLadders/19"]["cpu_time"], "ns")
