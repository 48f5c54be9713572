"""What the search adds to the network's cost, how one search scales over threads, and the memory of its tree."""

from harness import Target, compared_rate, run_benchmarks

# The visits of a search, as search_bench.cpp names them: with the 10x128 network, and by the side of the board.
REFERENCE_VISITS = 1200
VISITS = {9: 40_000, 19: 20_000}
SEPARATE_SHARE_AT_LEAST = 90

# What each network's search is, by the prefix of its benchmarks, the side of its board and its visits, the least that
# 8 threads must make of one, the benchmark of eight separate one-thread searches like it, and the least share of
# those that one search on 8 threads must make (None where there is none).
SCALING = [
    ("the 2x16 network", "searchWithNetwork/tiny", 9, VISITS[9], 6, "separateSearches/tiny", SEPARATE_SHARE_AT_LEAST),
    ("the 2x16 network", "searchWithNetwork/tiny", 19, VISITS[19], 6, "separateSearches/tiny", SEPARATE_SHARE_AT_LEAST),
    ("random outputs", "searchWithoutNetwork", 9, VISITS[9], 4, "separateSearches/withoutNetwork", None),
    ("random outputs", "searchWithoutNetwork", 19, VISITS[19], 4, "separateSearches/withoutNetwork", None),
    ("the 10x128 network", "searchWithNetwork/reference", 19, REFERENCE_VISITS, 7, "separateSearches/reference",
     SEPARATE_SHARE_AT_LEAST),
]


def search(prefix, side, visits, threads, grid=None):
    """The name of a benchmark of one search; those with random outputs name their grid too."""
    board = f"side:{side}" if prefix != "searchWithoutNetwork" else f"side:{side}/grid:{grid or side}"
    return f"{prefix}/{board}/visits:{visits}/threads:{threads}"


# The one-thread searches, whose visits a second are compared with an earlier build's.
COMPARED = [search(prefix, side, visits, 1) for _, prefix, side, visits, *_ in SCALING]


def measure():
    # One search is to use the cores it is given, so it is given 8 of a larger machine.
    results = run_benchmarks("search_bench", cores=8, compare=COMPARED)

    one_thread = results.rate(search("searchWithNetwork/reference", 19, REFERENCE_VISITS, 1))
    share = 100 * one_thread / results.rate("bareNetwork")
    yield Target("Search on one thread: visits against the bare network's evaluations", share, "%", at_least=90)

    # What eight cores give in this run to work that shares nothing, not even memory, against which the rows below of
    # eight threads against one can be judged.
    ceiling = results.rate("multiplyAddsOnThreads/8") / results.rate("multiplyAddsOnThreads/1")
    yield Target("Multiply-adds in registers: eight threads against one", ceiling, "x")

    for network, prefix, side, visits, least, separate, separate_least in SCALING:
        what = f"One search with {network}, {side}x{side}"
        one_thread = results.rate(search(prefix, side, visits, 1))
        eight_threads = results.rate(search(prefix, side, visits, 8))
        yield Target(f"{what}: eight threads against one", eight_threads / one_thread, "x", at_least=least)
        # What eight cores give in this run to searches that share no tree, against which one search can be judged.
        separate_speed = results.rate(f"{separate}/side:{side}/visits:{visits}")
        yield Target(f"Eight separate searches with {network}, {side}x{side}: against one thread",
                     separate_speed / one_thread, "x")
        yield Target(f"{what}: eight threads against eight separate searches", 100 * eight_threads / separate_speed,
                     "%", at_least=separate_least)
        yield from compared_rate(results, search(prefix, side, visits, 1), f"{what}: one thread", "visits/s")
        yield Target(f"{what}: eight threads", eight_threads, "visits/s")

    for side in [9, 19]:
        board = f"{side}x{side}"
        on_large_grid = results.rate(search("searchWithoutNetwork", side, VISITS[side], 1, grid=100))
        share = 100 * on_large_grid / results.rate(search("searchWithoutNetwork", side, VISITS[side], 1))
        yield Target(f"Search without a network: {board} on a 100x100 grid against its own", share, "%", at_least=90)

    for grid in [19, 100]:
        size = results.figures(f"growTree/{grid}/iterations:1/repeats:1", "bytes")
        yield Target(f"Tree of 200,000 visits, 19x19 on a {grid}x{grid} grid", size, "bytes a visit", at_most=3000)
