"""What the search adds to the network's cost, how one search scales over threads, and the memory of its tree."""

from harness import Target, run_benchmarks

# Visits a second of one thread before the search read its children's statistics without locks, measured as below on an
# idle machine, on 8 of the 15 cores of an AMD EPYC with AVX-512 and 32 MB of shared cache: the median of six runs, four
# for the 10x128 network.
EARLIER_ONE_THREAD = {
    "searchWithNetwork/tiny/9": 29_315,
    "searchWithNetwork/tiny/19": 13_234,
    "searchWithoutNetwork/9/9": 92_313,
    "searchWithoutNetwork/19/19": 42_432,
    "searchWithNetwork/reference/19": 234,
}

# What each network's search is, by the prefix of its benchmark, the least that 8 threads must make of one, and the
# benchmark of eight separate one-thread searches like it.
SCALING = [
    ("the 2x16 network", "searchWithNetwork/tiny/9", "9x9", 6, "separateSearches/tiny/9"),
    ("the 2x16 network", "searchWithNetwork/tiny/19", "19x19", 6, "separateSearches/tiny/19"),
    ("random outputs", "searchWithoutNetwork/9/9", "9x9", 4, "separateSearches/withoutNetwork/9"),
    ("random outputs", "searchWithoutNetwork/19/19", "19x19", 4, "separateSearches/withoutNetwork/19"),
    ("the 10x128 network", "searchWithNetwork/reference/19", "19x19", 7, "separateSearches/reference/19"),
]


def measure():
    # One search is to use the cores it is given, so it is given 8 of a larger machine. A search is short, and the speed of
    # a core moves with what else runs on the machine, so each is timed five times and the fastest counts.
    results = run_benchmarks("search_bench", repetitions=5, cores=8, fastest=True)
    speeds = {name: result["items_per_second"] for name, result in results.items()}

    share = 100 * speeds["searchWithNetwork/reference/19/1"] / speeds["bareNetwork"]
    yield Target("Search on one thread: visits against the bare network's evaluations", share, "%", at_least=90)

    # What eight cores give in this run to work that shares nothing, not even memory, against which the rows below of
    # eight threads against one can be judged.
    ceiling = speeds["multiplyAddsOnThreads/8"] / speeds["multiplyAddsOnThreads/1"]
    yield Target("Multiply-adds in registers: eight threads against one", ceiling, "x")

    for network, prefix, board, least, separate in SCALING:
        one_thread, eight_threads = speeds[prefix + "/1"], speeds[prefix + "/8"]
        yield Target(f"One search with {network}, {board}: eight threads against one", eight_threads / one_thread, "x",
                     at_least=least)
        # What eight cores give in this run to searches that share nothing, against which the row above can be judged.
        separate_ratio = speeds[separate] / one_thread
        yield Target(f"Eight separate searches with {network}, {board}: against one thread", separate_ratio, "x")
        if prefix in EARLIER_ONE_THREAD:
            earlier = EARLIER_ONE_THREAD[prefix]
            yield Target(f"One search with {network}, {board}: one thread (earlier {earlier:,})", one_thread,
                         "visits/s", at_least=earlier)
        else:
            yield Target(f"One search with {network}, {board}: one thread", one_thread, "visits/s")
        yield Target(f"One search with {network}, {board}: eight threads", eight_threads, "visits/s")

    for side in [9, 19]:
        board = f"{side}x{side}"
        share = 100 * speeds[f"searchWithoutNetwork/{side}/100/1"] / speeds[f"searchWithoutNetwork/{side}/{side}/1"]
        yield Target(f"Search without a network: {board} on a 100x100 grid against its own", share, "%", at_least=90)

    for grid in [19, 100]:
        size = results[f"growTree/{grid}/iterations:1/repeats:1"]["bytes"]
        yield Target(f"Tree of 200,000 visits, 19x19 on a {grid}x{grid} grid", size, "bytes a visit", at_most=3000)
