"""What the AREA_targets.py files measure with."""

import json
import os
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path
from typing import Optional

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build"
QUORIN = BUILD / "quorin"


@dataclass
class Target:
    """A measured figure and its bound. Without a bound the figure is only reported."""

    name: str
    measured: float
    unit: str
    at_least: Optional[float] = None
    at_most: Optional[float] = None

    def format(self, value):
        number = f"{value:,.0f}" if abs(value) >= 1000 else f"{value:.3g}"
        return number + self.unit if self.unit in ("x", "%") else f"{number} {self.unit}"

    def row(self):
        if self.at_least is not None:
            bound, met = "at least " + self.format(self.at_least), self.measured >= self.at_least
        elif self.at_most is not None:
            bound, met = "at most " + self.format(self.at_most), self.measured <= self.at_most
        else:
            return [self.name, self.format(self.measured), "", ""]
        return [self.name, self.format(self.measured), bound, "met" if met else "MISSED"]


def run_benchmarks(program, repetitions=3, cores=None, fastest=False):
    """Runs a Google Benchmark program, on the first `cores` cores where the machine has more. Returns each benchmark's
    median result, counters included, by its name; with `fastest`, its fastest repetition instead, which other work on
    the machine slows less."""
    pinning = ["taskset", "-c", f"0-{cores - 1}"] if cores and os.cpu_count() > cores else []
    command = pinning + [
        BUILD / "benchmarks" / program,
        "--benchmark_format=json",
        f"--benchmark_repetitions={repetitions}",
        "--benchmark_enable_random_interleaving=true",
    ]
    results = {}
    for result in json.loads(subprocess.check_output(command))["benchmarks"]:
        if result.get("error_occurred"):
            continue
        name = result["run_name"].removesuffix("/real_time").removesuffix("/manual_time")
        if fastest:
            if result["run_type"] == "iteration" and (name not in results or is_faster(result, results[name])):
                results[name] = result
        # A benchmark that runs once has no aggregates; otherwise they follow its single runs.
        elif result.get("aggregate_name", "median") == "median":
            results[name] = result
    return results


def is_faster(result, other):
    if "items_per_second" in result:
        return result["items_per_second"] > other["items_per_second"]
    return result["real_time"] < other["real_time"]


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
