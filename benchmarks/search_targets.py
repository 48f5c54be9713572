"""What the search adds to the network's cost, how it scales over threads, and the memory of its tree."""

from harness import Target, run_benchmarks


def measure():
    results = run_benchmarks("search_bench")
    speeds = {name: result["items_per_second"] for name, result in results.items()}

    one_thread = speeds["searchWithNetwork/reference/19/1"]
    eight_threads = speeds["searchWithNetwork/reference/19/8"]
    share = 100 * one_thread / speeds["bareNetwork"]
    yield Target("Search on one thread: visits against the bare network's evaluations", share, "%", at_least=90)
    yield Target("Search on eight threads against one", eight_threads / one_thread, "x", at_least=5.5)
    yield Target("Search with the 10x128 network: 19x19 on eight threads", eight_threads, "visits/s")

    for side in [9, 19]:
        board = f"{side}x{side}"
        own_grid = speeds[f"searchWithoutNetwork/{side}/{side}"]
        share = 100 * speeds[f"searchWithoutNetwork/{side}/100"] / own_grid
        yield Target(f"Search without a network: {board} on a 100x100 grid against its own", share, "%", at_least=90)
        yield Target(f"Search without a network: {board} on one thread", own_grid, "visits/s")
        tiny = speeds[f"searchWithNetwork/tiny/{side}/1"]
        yield Target(f"Search with the 2x16 network: {board} on one thread", tiny, "visits/s")

    for grid in [19, 100]:
        size = results[f"growTree/{grid}/iterations:1/repeats:1"]["bytes"]
        yield Target(f"Tree of 200,000 visits, 19x19 on a {grid}x{grid} grid", size, "bytes a visit", at_most=3000)
