"""An evaluation costs what its board costs, whatever the grid."""

from harness import Target, run_benchmarks


def measure():
    results = run_benchmarks("evaluator_bench")

    def nanoseconds(name):
        return results[name]["cpu_time"]

    for network in ("reference", "tiny"):
        for side in (19, 9):
            own, large = (nanoseconds(f"evaluate/{network}/{side}/{grid}") for grid in (side, 100))
            name = f"Speed of a {side}x{side} board on a 100x100 grid, {network} network"
            yield Target(name, 100 * own / large, "%", at_least=90)
    yield Target("A 19x19 result on a 100x100 grid", results["keepResults/iterations:5000"]["bytes"], "bytes", at_most=2048)
    for side in (19, 9):
        yield Target(f"Input features of a {side}x{side} position", nanoseconds(f"computeFeatures/{side}") / 1000, "us")
    yield Target("A remembered score value", nanoseconds("lookUpScoreValue"), "ns")
