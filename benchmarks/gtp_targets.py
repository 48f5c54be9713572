import subprocess
import tempfile

from harness import QUORIN, REPETITIONS, Target, figures_of, run_measured


def start_and_exit():
    with tempfile.TemporaryDirectory() as directory, tempfile.TemporaryFile() as commands:
        commands.write(b"name\n")
        commands.seek(0)
        command = [QUORIN, "gtp", "-model", "/dev/null"]
        run = run_measured(command, stdin=commands, stderr=subprocess.DEVNULL, cwd=directory)
    assert run.stdout == "= Quorin\n\n"
    return run


def measure():
    runs = [start_and_exit() for _ in range(REPETITIONS)]
    seconds = figures_of(run.seconds for run in runs)
    megabytes = figures_of(run.peak_megabytes for run in runs)
    yield Target("gtp from start to the reply to name, and exit: time", seconds, "s", at_most=0.3)
    yield Target("gtp from start to the reply to name, and exit: memory", megabytes, "MB", at_most=100)
