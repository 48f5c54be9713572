"""What the AREA_targets.py files measure with."""

import json
import os
import statistics
import subprocess
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path
from typing import Optional

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build"
QUORIN = BUILD / "quorin"

# Every timed figure is the median of this many repetitions, each of a Google Benchmark lasting at least MIN_SECONDS.
REPETITIONS = 5
MIN_SECONDS = 1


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
    name without the suffix of its clock. `earlier` holds the earlier build's, where they were asked for and there is
    such a build."""

    runs: dict = field(default_factory=dict)
    earlier: Optional["Results"] = None

    def __contains__(self, name):
        return name in self.runs

    def figures(self, name, key):
        return figures_of(run[key] for run in self.runs[name])

    def rate(self, name):
        return self.figures(name, "items_per_second")

    def time(self, name):
        return self.figures(name, "cpu_time")


def run_benchmarks(program, cores=None, compare=()):
    """Runs each benchmark of a Google Benchmark program REPETITIONS times, on the first `cores` cores where the machine
    has more. A benchmark that fixes its own repetitions runs once. The benchmarks take turns in each round, so that
    figures of the same round were taken close together. Those named in `compare` run on the earlier build too, if
    there is one and it has them: the two builds take turns on each, and which goes first changes from round to
    round."""
    builds = [THIS] + ([EARLIER] if compare and EARLIER else [])
    pinning = ["taskset", "-c", f"0-{cores - 1}"] if cores and os.cpu_count() > cores else []
    names = {build: list_benchmarks(build, program) for build in builds}
    results = {build: Results() for build in builds}
    failed = {build: set() for build in builds}
    for round_index in range(REPETITIONS):
        order = builds if round_index % 2 == 0 else builds[::-1]
        for name in names[THIS]:
            if round_index > 0 and "/repeats:" in name:
                continue
            key = name.removesuffix("/real_time").removesuffix("/manual_time")
            for build in order:
                if name not in names[build] or name in failed[build] or (build is not THIS and key not in compare):
                    continue
                runs = run_benchmark(build, program, name, pinning)
                if runs is None:
                    failed[build].add(name)
                    results[build].runs.pop(key, None)
                else:
                    results[build].runs.setdefault(key, []).extend(runs)
    if len(builds) > 1:
        results[THIS].earlier = results[EARLIER]
    return results[THIS]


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


def compared_rate(results, benchmark, name, unit, with_ratio=False):
    """The rows of a rate of this build. Where the earlier build ran the same benchmark, this one's must be at least
    the earlier one's, which a row of its own shows too; with `with_ratio`, a row gives this build's against it."""
    rate = results.rate(benchmark)
    earlier = results.earlier
    if earlier is None or benchmark not in earlier:
        yield Target(name, rate, unit)
        return
    earlier_rate = earlier.rate(benchmark)
    yield Target(name, rate, unit, at_least=earlier_rate.median())
    yield Target(f"{name} at {EARLIER.name}", earlier_rate, unit)
    if with_ratio:
        yield Target(f"{name} against {EARLIER.name}", rate / earlier_rate, "x")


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
