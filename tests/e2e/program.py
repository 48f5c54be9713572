"""Running the executable under test."""

import os
import queue
import subprocess
import tempfile
import threading
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("QUORIN_BUILD_DIR", ROOT / "build")).resolve()
QUORIN = BUILD / "quorin"

# Only there to end a hang: generous enough for a sanitized build on a busy machine.
TIMEOUT_SECONDS = 600
# The thread sanitizer's runtime now and then loses a signal that reached the process.
SIGNALS_MAY_BE_LOST = "thread" in os.environ.get("QUORIN_SANITIZERS", "")


def check_ending(status, expected_status, stdout, stderr):
    assert status == expected_status, stdout[-3000:] + stderr[-6000:]
    # A sanitizer's report can hide behind an expected status of 1.
    assert "Sanitizer" not in stderr and "runtime error:" not in stderr, stderr


def run(*words, status=0, stdin="", cwd=None, under=()):
    """Runs a subcommand to its end, under the given command if any, checks its exit status and returns the
    CompletedProcess."""
    result = subprocess.run(
        [*under, QUORIN, *map(str, words)],
        input=stdin,
        cwd=cwd,
        capture_output=True,
        text=True,
        errors="replace",
        timeout=TIMEOUT_SECONDS,
    )
    check_ending(result.returncode, status, result.stdout, result.stderr)
    return result


def run_with_broken_stdout(*words, broken, status=1, stdin=""):
    """Runs a subcommand whose standard output is "full" (every write fails), "closed" from the start, or a pipe whose
    reader is "gone", checks its exit status and returns its standard error."""
    command = [QUORIN, *map(str, words)]
    if broken == "closed":
        command = ["sh", "-c", 'exec "$0" "$@" >&-', *command]
    with open("/dev/full", "w") as full:
        stdout = full if broken == "full" else None
        if broken == "gone":
            reader, stdout = os.pipe()
            os.close(reader)
        try:
            result = subprocess.run(
                command, input=stdin, stdout=stdout, stderr=subprocess.PIPE, text=True, timeout=TIMEOUT_SECONDS
            )
        finally:
            if broken == "gone":
                os.close(stdout)
    check_ending(result.returncode, status, "", result.stderr)
    return result.stderr


class Session:
    """A running engine to talk to. Leaving the `with` block closes its input and checks that it ends well."""

    def __init__(self, *words):
        self.errors = tempfile.TemporaryFile("w+", errors="replace")
        pipe = subprocess.PIPE
        self.process = subprocess.Popen([QUORIN, *map(str, words)], stdin=pipe, stdout=pipe, stderr=self.errors)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.decode(errors="replace").removesuffix("\n"))
        self.lines.put(None)

    def send(self, line):
        self.process.stdin.write((line if isinstance(line, bytes) else line.encode()) + b"\n")
        self.process.stdin.flush()

    def interrupt(self, signal_number):
        """Sends the signal, and where signals may be lost sends it again every few seconds until the program ends.
        Our handlers only set a flag, so a repeat changes nothing."""
        self.process.send_signal(signal_number)
        if SIGNALS_MAY_BE_LOST:
            threading.Thread(target=self._repeat_signal, args=(signal_number,), daemon=True).start()

    def _repeat_signal(self, signal_number):
        while True:
            try:
                self.process.wait(5)
                return
            except subprocess.TimeoutExpired:
                self.process.send_signal(signal_number)

    def read_line(self):
        line = self.lines.get(timeout=TIMEOUT_SECONDS)
        assert line is not None, "The engine has ended:\n" + self.stderr()
        return line

    def stderr(self):
        return Path(f"/proc/self/fd/{self.errors.fileno()}").read_text(errors="replace")

    def __enter__(self):
        return self

    def __exit__(self, failure, *_):
        try:
            if failure is None:
                self.process.stdin.close()
                check_ending(self.process.wait(TIMEOUT_SECONDS), 0, "", self.stderr())
                self.remaining_lines = list(iter(self.lines.get, None))
        finally:
            self.process.kill()
            self.process.wait()
            self.errors.close()
