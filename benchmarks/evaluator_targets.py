"""An evaluation costs what its board costs, whatever the grid."""

from harness import Target, run_benchmarks


def measure():
    results = run_benchmarks("evaluator_bench")

    for network in ("reference", "tiny"):
        for side in (19, 9):
            speed = results.figures(f"compareGrids/{network}/{side}", "relativeSpeed")
            name = f"Speed of a {side}x{side} board on a 100x100 grid, {network} network"
            yield Target(name, 100 * speed, "%", at_least=90)
    result_size = results.figures("keepResults/iterations:5000", "bytes")
    yield Target("A 19x19 result on a 100x100 grid", result_size, "bytes", at_most=2048)
    for side in (19, 9):
        yield Target(f"Input features of a {side}x{side} position", results.time(f"computeFeatures/{side}") / 1000, "us")
    for games in (1, 4, 32):
        rate = results.rate(f"evaluateInCrowd/real_time/threads:{games}")
        yield Target(f"Tiny network on 9x9, four servers, games at once: {games}", rate, "evaluations/s")
    yield Target("A remembered score value", results.time("lookUpScoreValue"), "ns")
