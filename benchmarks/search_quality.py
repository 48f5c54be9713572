"""Whether one search on eight threads chooses as well at equal visits as the search of another build.

search_quality.py BUILD [BUILD ...]: every build named (a directory with a `quorin` in it) searches 100 fixed
positions of 9x9 and 100 of 19x19 with the built-in network, at N visits on eight threads, and the first build also
searches them at 16N visits on one thread, which stands for the truth. For each build and board it prints how often its
move is that of the reference, and the mean gap between its root value (Black's winning chance) and the reference's,
each with a 95% confidence interval, and for each further build the difference from the first, paired by position,
with its interval. The builds take turns, pass by pass, with the same positions and seeds.
"""

import json
import math
import random
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

BOARDS = [9, 19]
NUM_POSITIONS = 100
VISITS = 500
REFERENCE_FACTOR = 16
PASSES = 2
# The reference's searches are on one thread each, and run side by side.
REFERENCE_PROCESSES = 7
Z_95 = 1.96


def analysis_engine(quorin, threads, directory):
    command = [quorin, "analysis", "-config", Path(__file__).resolve().parent.parent / "configs" /
               "analysis_example.cfg", "-override-config",
               f"numAnalysisThreads=1,numSearchThreadsPerAnalysisThread={threads},logToStderr=false"]
    return subprocess.Popen([str(word) for word in command], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, cwd=directory)


def analyse(quorin, threads, queries, directory):
    """The responses to the queries, by id, answered one at a time."""
    engine = analysis_engine(quorin, threads, directory)
    responses = {}
    for query in queries:
        engine.stdin.write(json.dumps(query) + "\n")
        engine.stdin.flush()
        response = json.loads(engine.stdout.readline())
        responses[query["id"]] = response
    engine.stdin.close()
    engine.wait()
    return responses


def random_game(side, rand, quorin, directory):
    """Moves of random play that the engine takes as legal: a seeded number of them, fewer than a third of the
    board."""
    points = [f"{column}{row}" for column in "ABCDEFGHJKLMNOPQRST"[:side] for row in range(1, side + 1)]
    num_moves = rand.randrange(side * side // 8, side * side // 3)
    engine = subprocess.Popen([str(quorin), "gtp", "-override-config", "logAllGTPCommunication=false,"
                               "logSearchInfo=false,logToStderr=false"], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, cwd=directory)

    def ask(command):
        engine.stdin.write(command + "\n")
        engine.stdin.flush()
        lines = []
        while (line := engine.stdout.readline()) not in ("\n", ""):
            lines.append(line)
        return lines[0].startswith("=")

    ask(f"boardsize {side}")
    moves = []
    while len(moves) < num_moves:
        colour = "B" if len(moves) % 2 == 0 else "W"
        point = rand.choice(points)
        if ask(f"play {colour} {point}"):
            moves.append([colour, point])
    engine.stdin.close()
    engine.wait()
    return moves


def queries(quorin, directory):
    rand = random.Random("search quality")
    result = []
    for side in BOARDS:
        for i in range(NUM_POSITIONS):
            result.append({"id": f"{side}-{i}", "boardXSize": side, "boardYSize": side, "rules": "tromp-taylor",
                           "komi": 7, "moves": random_game(side, rand, quorin, directory)})
    return result


def with_visits(queries, visits):
    return [dict(query, maxVisits=visits) for query in queries]


def best_move_and_value(response):
    if "moveInfos" not in response:
        return None
    best = min(response["moveInfos"], key=lambda info: info["order"])
    return best["move"], response["rootInfo"]["winrate"]


def interval(values):
    mean = statistics.mean(values)
    half = Z_95 * statistics.stdev(values) / math.sqrt(len(values)) if len(values) > 1 else float("nan")
    return f"{mean:.4f} ({mean - half:.4f} to {mean + half:.4f})"


def wilson(successes, total):
    p = successes / total
    centre = (p + Z_95 ** 2 / (2 * total)) / (1 + Z_95 ** 2 / total)
    half = Z_95 * math.sqrt(p * (1 - p) / total + Z_95 ** 2 / (4 * total ** 2)) / (1 + Z_95 ** 2 / total)
    return f"{p:.3f} ({centre - half:.3f} to {centre + half:.3f})"


def main():
    builds = [Path(argument).resolve() / "quorin" for argument in sys.argv[1:]]
    if not builds:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as directory:
        positions = queries(builds[0], directory)
        shares = [positions[i::REFERENCE_PROCESSES] for i in range(REFERENCE_PROCESSES)]
        with ThreadPoolExecutor(REFERENCE_PROCESSES) as pool:
            parts = pool.map(lambda share: analyse(builds[0], 1, with_visits(share, REFERENCE_FACTOR * VISITS),
                                                   directory), shares)
        reference = {}
        for part in parts:
            reference.update({key: best_move_and_value(value) for key, value in part.items()})
        # By build, by position: each pass's agreement and value gap.
        outcomes = [{query["id"]: [] for query in positions} for _ in builds]
        for _ in range(PASSES):
            for build, outcome in zip(builds, outcomes):
                responses = analyse(build, 8, with_visits(positions, VISITS), directory)
                for key, response in responses.items():
                    found, truth = best_move_and_value(response), reference[key]
                    if found is not None and truth is not None:
                        outcome[key].append((float(found[0] == truth[0]), abs(found[1] - truth[1])))

    for side in BOARDS:
        keys = [query["id"] for query in positions if query["id"].startswith(f"{side}-")
                and all(outcome[query["id"]] for outcome in outcomes)]
        means = [{key: [statistics.mean(column) for column in zip(*outcome[key])] for key in keys}
                 for outcome in outcomes]
        print(f"{side}x{side}: {len(keys)} positions, {VISITS} visits on 8 threads against "
              f"{REFERENCE_FACTOR * VISITS} on one, {PASSES} passes")
        for build, outcome, mean in zip(builds, outcomes, means):
            agreements = [mean[key][0] for key in keys]
            agreed = sum(agreement for key in keys for agreement, _ in outcome[key])
            total = sum(len(outcome[key]) for key in keys)
            print(f"  {build.parent}: agreement {wilson(agreed, total)}, per position {interval(agreements)}; "
                  f"root value error {interval([mean[key][1] for key in keys])}")
        for build, mean in zip(builds[1:], means[1:]):
            print(f"  {build.parent} less {builds[0].parent}: agreement "
                  f"{interval([mean[key][0] - means[0][key][0] for key in keys])}, root value error "
                  f"{interval([mean[key][1] - means[0][key][1] for key in keys])}")


if __name__ == "__main__":
    main()
