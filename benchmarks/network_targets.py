"""The network's speed, against what one core can do at best with vectors of the same width."""

import sys

from harness import Target, compared_rate, run_benchmarks

WIDTHS = [256, 512]
# The work of an evaluation: the Winograd products that the twenty 3x3 layers of 10 blocks with 128 channels make on
# 19x19 with 25 tiles of 6x6, 900 products of a tile element a layer.
REFERENCE_FLOPS = 0.59e9
# The products that they make with the 16 tiles of 7x7 that 19x19 takes, 784 products of a tile element a layer.
PRODUCT_FLOPS = REFERENCE_FLOPS * 784 / 900
# The least share of its own width's peak that the 10x128 network makes on 19x19.
SHARE_OF_PEAK_AT_LEAST = 80
# A 3x3 layer cuts a 9x9 board into 9 tiles of 5x5 and a 19x19 one into 16 tiles of 7x7, so at best 9x9 runs 3.5
# times as often. It reads its weights for fewer tiles, so it waits for memory longer.
SMALL_BOARD_AT_LEAST = 2.4


def forward_pass(network, bits, side):
    return f"forwardPass/{network}/{bits}/{side}/1"


# The evaluations a second that are compared with an earlier build's.
COMPARED = [forward_pass(network, bits, side) for bits in WIDTHS for network, side in
            [("reference", 19), ("reference", 9), ("tiny", 19)]]


def measure():
    results = run_benchmarks("network_bench", compare=COMPARED)
    for bits in WIDTHS:
        if f"fmaPeak/{bits}" not in results:
            print(f"This processor has no {bits}-bit vectors: the rows of that width are left out.", file=sys.stderr)
            continue
        peak = results.rate(f"fmaPeak/{bits}")
        yield Target(f"One core's {bits}-bit peak", peak / 1e9, "GFLOP/s")

        vectors = f"{bits}-bit vectors"
        speed = results.rate(forward_pass("reference", bits, 19))
        share = 100 * speed * REFERENCE_FLOPS / peak
        yield Target(f"10x128 network, {vectors}: share of the {bits}-bit peak", share, "%",
                     at_least=SHARE_OF_PEAK_AT_LEAST)
        yield Target(f"10x128 network, {vectors}: the products made, as a share of the {bits}-bit peak",
                     share * PRODUCT_FLOPS / REFERENCE_FLOPS, "%")
        yield from compared_rate(results, forward_pass("reference", bits, 19),
                                 f"10x128 network, {vectors}: 19x19 on one thread", "evaluations/s")
        yield from compared_rate(results, forward_pass("reference", bits, 9),
                                 f"10x128 network, {vectors}: 9x9 on one thread", "evaluations/s")
        small_speed = results.rate(forward_pass("reference", bits, 9))
        yield Target(f"10x128 network, {vectors}, one thread: 9x9 against 19x19", small_speed / speed, "x",
                     at_least=SMALL_BOARD_AT_LEAST)
        yield from compared_rate(results, forward_pass("tiny", bits, 19),
                                 f"2x16 network, {vectors}: 19x19 on one thread", "evaluations/s")
