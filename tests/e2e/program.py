"""Running the executable under test."""

import os
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("QUORIN_BUILD_DIR", ROOT / "build")).resolve()
QUORIN = BUILD / "quorin"

# Only there to end a hang: generous enough for a sanitized build on a busy machine.
TIMEOUT_SECONDS = 600


def run(*words, status=0, stdin="", cwd=None):
    """Runs a subcommand to its end, checks its exit status and returns the CompletedProcess."""
    result = subprocess.run(
        [QUORIN, *map(str, words)],
        input=stdin,
        cwd=cwd,
        capture_output=True,
        text=True,
        errors="replace",
        timeout=TIMEOUT_SECONDS,
    )
    assert result.returncode == status, result.stdout[-3000:] + result.stderr[-6000:]
    # A sanitizer's report can hide behind an expected status of 1.
    assert "Sanitizer" not in result.stderr and "runtime error:" not in result.stderr, result.stderr
    return result
