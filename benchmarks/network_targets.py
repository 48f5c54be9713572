"""The network's speed, against what one core can do at best."""

from harness import Target, run_benchmarks

# The Winograd products of the twenty 3x3 layers of 10 blocks with 128 channels on 19x19.
REFERENCE_FLOPS = 0.59e9
# A 3x3 layer cuts a 9x9 board into 9 tiles of 5x5 and a 19x19 one into 25 tiles of 6x6, so at best 9x9 runs 4 times
# as often. It reads its weights for fewer tiles, so it waits for memory longer.
SMALL_BOARD_AT_LEAST = 2.4


def measure():
    speeds = {name: result["items_per_second"] for name, result in run_benchmarks("network_bench").items()}
    peak = speeds["fmaPeak"]
    yield Target("One core's AVX2 peak", peak / 1e9, "GFLOP/s")

    for bits, at_least in [(256, 80), (512, 95)]:
        speed = speeds.get(f"forwardPass/reference/{bits}/19/1")
        if speed is None:
            continue  # The processor has no vectors of this width.
        share = 100 * speed * REFERENCE_FLOPS / peak
        yield Target(f"10x128 network, {bits}-bit vectors: share of the AVX2 peak", share, "%", at_least=at_least)
        yield Target(f"10x128 network, {bits}-bit vectors: 19x19 on one thread", speed, "evaluations/s")
        small_speed = speeds[f"forwardPass/reference/{bits}/9/1"]
        yield Target(f"10x128 network, {bits}-bit vectors: 9x9 on one thread", small_speed, "evaluations/s")
        yield Target(
            f"10x128 network, {bits}-bit vectors, one thread: 9x9 against 19x19",
            small_speed / speed,
            "x",
            at_least=SMALL_BOARD_AT_LEAST,
        )
        tiny_speed = speeds[f"forwardPass/tiny/{bits}/19/1"]
        yield Target(f"2x16 network, {bits}-bit vectors: 19x19 on one thread", tiny_speed, "evaluations/s")
