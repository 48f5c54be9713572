"""What the AREA_targets.py files measure with."""

import json
import math
import os
import statistics
import subprocess
import sys
import time
from dataclasses import dataclass, field
from fractions import Fraction
from pathlib import Path
from typing import Optional

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build"
QUORIN = BUILD / "quorin"

# Every timed figure is the median of this many repetitions, each of a Google Benchmark lasting at least MIN_SECONDS.
REPETITIONS = 5
MIN_SECONDS = 1
# A benchmark compared with an earlier build runs this many rounds on each of the two, in turns. From 10 to 11 pairs the
# 95% interval of the median ratio is the same pair of ranks, the second lowest and the second highest, and with 11 it
# holds the median with 98.8% instead of 97.9%, so that unchanged code is judged slower or faster half as often.
COMPARED_PAIRS = 11
# The fewest pairs that a comparison is judged on.
LEAST_PAIRS = 10
CONFIDENCE = Fraction(95, 100)


@dataclass(frozen=True)
class Build:
    """A release build with its benchmark programs, and what the table calls it."""

    name: str
    directory: Path


THIS = Build("this build", BUILD)
# The build that figures of this one are compared with, when the bench is given one; see report.py.
EARLIER: Optional[Build] = None


@dataclass(frozen=True)
class Figures:
    """One figure for each repetition, in the order of the rounds they ran in; a figure taken once has one. Arithmetic
    between two pairs the figures of the same round, which ran close together in time."""

    values: tuple

    def median(self):
        return statistics.median(self.values)

    def combine(self, other, operation):
        if not isinstance(other, Figures):
            return Figures(tuple(operation(value, other) for value in self.values))
        if len(self.values) != len(other.values):
            raise ValueError("figures of different numbers of repetitions")
        return Figures(tuple(map(operation, self.values, other.values)))

    def __truediv__(self, other):
        return self.combine(other, lambda a, b: a / b)

    def __rtruediv__(self, other):
        return self.combine(other, lambda a, b: b / a)

    def __mul__(self, other):
        return self.combine(other, lambda a, b: a * b)

    __rmul__ = __mul__


def figures_of(values):
    return Figures(tuple(float(value) for value in values))


@dataclass
class Target:
    """A measured figure and its bound, which its median must keep. Without a bound the figure is only reported."""

    name: str
    measured: Figures
    unit: str
    at_least: Optional[float] = None
    at_most: Optional[float] = None

    def __post_init__(self):
        if not isinstance(self.measured, Figures):
            self.measured = figures_of([self.measured])

    def format(self, value, with_unit=True):
        number = f"{value:,.0f}" if abs(value) >= 1000 else f"{value:.3g}"
        if self.unit in ("x", "%"):
            return number + self.unit
        return f"{number} {self.unit}" if with_unit else number

    def row(self):
        median = self.measured.median()
        values = self.measured.values
        spread = [self.format(min(values), False), self.format(max(values), False)] if len(values) > 1 else ["", ""]
        if self.at_least is not None:
            bound, met = "at least " + self.format(self.at_least), median >= self.at_least
        elif self.at_most is not None:
            bound, met = "at most " + self.format(self.at_most), median <= self.at_most
        else:
            return [self.name, self.format(median), *spread, "", ""]
        return [self.name, self.format(median), *spread, bound, "met" if met else "MISSED"]


@dataclass
class Results:
    """The results of a build's benchmarks, as Google Benchmark gives them, one for each repetition, by the benchmark's
    name without the suffix of its clock. `runs` holds those of the rounds that every benchmark ran in, and
    `further_runs` those of the rounds after them that only the benchmarks compared with an earlier build ran in.
    `earlier` holds the earlier build's, where they were asked for and there is such a build."""

    runs: dict = field(default_factory=dict)
    further_runs: dict = field(default_factory=dict)
    earlier: Optional["Results"] = None

    def __contains__(self, name):
        return name in self.runs

    def figures(self, name, key, every_round=False):
        """The figures of the rounds that every benchmark ran in, so that they pair with any other's; with
        `every_round`, those of the further rounds follow them."""
        runs = self.runs[name] + (self.further_runs.get(name, []) if every_round else [])
        return figures_of(run[key] for run in runs)

    def rate(self, name, every_round=False):
        return self.figures(name, "items_per_second", every_round)

    def time(self, name):
        return self.figures(name, "cpu_time")


def run_benchmarks(program, cores=None, compare=()):
    """Runs each benchmark of a Google Benchmark program REPETITIONS times, on the first `cores` cores where the machine
    has more. A benchmark that fixes its own repetitions runs once. The benchmarks take turns in each round, so that
    figures of the same round were taken close together. Those named in `compare` run on the earlier build too, if
    there is one and it has them: the two builds take turns on each, which goes first changing from round to round,
    for COMPARED_PAIRS rounds, of which those after the first REPETITIONS run only the benchmarks compared."""
    builds = [THIS] + ([EARLIER] if compare and EARLIER else [])
    pinning = ["taskset", "-c", f"0-{cores - 1}"] if cores and os.cpu_count() > cores else []
    names = {build: list_benchmarks(build, program) for build in builds}
    results = {build: Results() for build in builds}
    failed = {build: set() for build in builds}
    paired = {name for name in names[builds[-1]] if len(builds) > 1 and benchmark_key(name) in compare}
    for round_index in range(COMPARED_PAIRS if paired else REPETITIONS):
        order = builds if round_index % 2 == 0 else builds[::-1]
        further = round_index >= REPETITIONS
        for name in names[THIS]:
            if (round_index > 0 and "/repeats:" in name) or (further and name not in paired):
                continue
            key = benchmark_key(name)
            for build in order:
                if name not in names[build] or name in failed[build] or (build is not THIS and name not in paired):
                    continue
                runs = run_benchmark(build, program, name, pinning)
                if runs is None:
                    failed[build].add(name)
                    results[build].runs.pop(key, None)
                    results[build].further_runs.pop(key, None)
                else:
                    (results[build].further_runs if further else results[build].runs).setdefault(key, []).extend(runs)
    if len(builds) > 1:
        results[THIS].earlier = results[EARLIER]
    return results[THIS]


def benchmark_key(name):
    return name.removesuffix("/real_time").removesuffix("/manual_time")


def list_benchmarks(build, program):
    path = build.directory / "benchmarks" / program
    if not path.exists():
        return []
    return subprocess.check_output([path, "--benchmark_list_tests"], text=True).split()


def run_benchmark(build, program, name, pinning):
    """The results of one repetition of a benchmark, or None if it failed, which it says on standard error."""
    command = pinning + [
        build.directory / "benchmarks" / program,
        "--benchmark_format=json",
        f"--benchmark_filter=^{name}$",
        "--benchmark_repetitions=1",
        f"--benchmark_min_time={MIN_SECONDS}",
    ]
    runs = [run for run in json.loads(subprocess.check_output(command))["benchmarks"] if run["run_type"] == "iteration"]
    if not runs:
        sys.exit(f"{program} ran no benchmark called {name}")
    for run in runs:
        if run.get("error_occurred"):
            print(f"{build.name}: {name}: {run.get('error_message', 'failed')}", file=sys.stderr)
            return None
    return runs


def median_interval(values, confidence=CONFIDENCE):
    """The distribution-free interval that holds the median of the distribution that independent values were drawn
    from with at least the given probability: from the k-th lowest value to the k-th highest, k the largest for which
    fewer than k of n values fall below the median, whose chance the binomial distribution of n draws of one half
    gives, with at most half the probability left over. Only the ranks of the values matter, not their distribution."""
    ordered = sorted(values)
    n = len(ordered)
    allowed = (1 - confidence) / 2
    k, below = 0, Fraction(0)
    while k < n and below + Fraction(math.comb(n, k), 2**n) <= allowed:
        below += Fraction(math.comb(n, k), 2**n)
        k += 1
    if k == 0:
        raise ValueError(f"{n} values give no {float(confidence):.0%} interval of their median")
    return ordered[k - 1], ordered[n - k]


def verdict(low, high):
    """Whether the interval of a ratio of speeds lies wholly above 1 or wholly below it, or neither."""
    if high < 1:
        return "slower"
    if low > 1:
        return "faster"
    return "same"


@dataclass
class Comparison:
    """Ratios of speeds, one for each pair of figures taken in turns, the first side's against the second's. The row
    gives their median and its 95% interval, and the verdict of that interval; the first side is to be not slower."""

    name: str
    ratios: Figures

    def __post_init__(self):
        if len(self.ratios.values) < LEAST_PAIRS:
            raise ValueError(f"{self.name}: {len(self.ratios.values)} pairs, not the {LEAST_PAIRS} at least")

    def row(self):
        values = self.ratios.values
        low, high = median_interval(values)
        measured = f"{format_ratio(self.ratios.median())} ({format_bound(low)} to {format_bound(high)})"
        return [self.name, measured, format_ratio(min(values)), format_ratio(max(values)), "not slower",
                verdict(low, high)]


def format_ratio(value):
    return f"{value:.3g}x"


def format_bound(value):
    """A bound of an interval, with as many digits as it takes to show on which side of 1 it lies, as its verdict
    does."""
    for digits in range(3, 7):
        text = f"{value:.{digits}g}"
        if value == 1 or float(text) != 1:
            break
    return text + "x"


def compared_rate(results, benchmark, name, unit):
    """The rows of a rate of this build. Where the earlier build ran the same benchmark, the rows give that build's
    too, and a row compares this build's with it, pair by pair over every round, and must not find it slower."""
    earlier = results.earlier
    if earlier is None or benchmark not in earlier:
        yield Target(name, results.rate(benchmark), unit)
        return
    rate = results.rate(benchmark, every_round=True)
    earlier_rate = earlier.rate(benchmark, every_round=True)
    yield Target(name, rate, unit)
    yield Target(f"{name} at {EARLIER.name}", earlier_rate, unit)
    yield Comparison(f"{name} against {EARLIER.name}", rate / earlier_rate)


@dataclass
class Run:
    stdout: str
    seconds: float
    peak_megabytes: float


def run_measured(command, **options):
    """Runs a program to its end, which must be a success."""
    start = time.monotonic()
    with subprocess.Popen([str(word) for word in command], stdout=subprocess.PIPE, text=True, **options) as process:
        stdout = process.stdout.read()
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{command[0]} ended with status {process.returncode}")
    return Run(stdout, time.monotonic() - start, usage.ru_maxrss / 1024)
