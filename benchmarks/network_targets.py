"""The network's speed, against what one core can do at best."""

from harness import Target, run_benchmarks

# The Winograd products of the twenty 3x3 layers of 10 blocks with 128 channels on 19x19.
REFERENCE_FLOPS = 0.59e9


def measure():
    speeds = {name: result["items_per_second"] for name, result in run_benchmarks("network_bench").items()}
    peak = speeds["fmaPeak"]
    yield Target("One core's AVX2 peak", peak / 1e9, "GFLOP/s")

    for bits, at_least in [(256, 60), (512, 95)]:
        speed = speeds.get(f"forwardPass/reference/{bits}/19/1")
        if speed is None:
            continue  # The processor has no vectors of this width.
        share = 100 * speed * REFERENCE_FLOPS / peak
        yield Target(f"10x128 network, {bits}-bit vectors: share of the AVX2 peak", share, "%", at_least=at_least)
        yield Target(f"10x128 network, {bits}-bit vectors: 19x19 on one thread", speed, "evaluations/s")
        tiny_speed = speeds[f"forwardPass/tiny/{bits}/19/1"]
        yield Target(f"2x16 network, {bits}-bit vectors: 19x19 on one thread", tiny_speed, "evaluations/s")
