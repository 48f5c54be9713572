import subprocess
import tempfile

from harness import QUORIN, Target, run_measured


def measure():
    with tempfile.TemporaryDirectory() as directory, tempfile.TemporaryFile() as commands:
        commands.write(b"name\n")
        commands.seek(0)
        command = [QUORIN, "gtp", "-model", "/dev/null"]
        run = run_measured(command, stdin=commands, stderr=subprocess.DEVNULL, cwd=directory)
    assert run.stdout == "= Quorin\n\n"
    yield Target("gtp from start to the reply to name, and exit: time", run.seconds, "s", at_most=0.3)
    yield Target("gtp from start to the reply to name, and exit: memory", run.peak_megabytes, "MB", at_most=100)
