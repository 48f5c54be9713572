"""A driver that cannot go on says why and fails. A failing thread pauses for seconds, so the cases run side by side."""

import re
import subprocess
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import pytest

from drivers import GATEKEEPER_DIRS, add_model, write_config
from program import QUORIN, TIMEOUT_SECONDS, check_ending, run

WORDS = {
    "selfplay": ["-models-dir", "models", "-output-dir", "games"],
    "gatekeeper": GATEKEEPER_DIRS,
    "match": ["-sgf-output-dir", "games"],
    "matchauto": ["-results-dir", "games"],
}


@pytest.mark.parametrize("driver", WORDS)
def test_output_directory_cannot_be_made(driver):
    Path("games").write_text("in the way")
    assert "games" in run(driver, "-config", write_config(driver), *WORDS[driver], status=1).stderr


@pytest.mark.parametrize("driver", WORDS)
def test_more_game_threads_than_the_system_allows(driver):
    config = write_config(driver, numGameThreads=300)
    result = run(driver, "-config", config, *WORDS[driver], status=1, under=["prlimit", "--nproc=200"])
    assert "numGameThreads = 300 needs 300 threads, but this system allows at most 200" in result.stderr
    # Nothing but the log that says so.
    assert [path.suffix for path in Path(".").glob("games/**/*")] in ([], [".log"])


def fail_on_a_full_disk(driver):
    # The limit leaves room for the copy of the configuration. Python ignores the signal that comes with a write beyond
    # it, and the driver inherits that.
    command = ["prlimit", "--fsize=2000", QUORIN, driver, "-config", write_config(driver), *WORDS[driver]]
    result = subprocess.run(command, capture_output=True, text=True, restore_signals=False, timeout=TIMEOUT_SECONDS)
    check_ending(result.returncode, 1, result.stdout, result.stderr)
    return result.stderr


def test_disk_fills_up():
    add_model("new", "net", time=1000)
    failing_files = {
        "selfplay": r"games/random/sgfs/\w+\.sgfs",
        "gatekeeper": r"games/net/\w+\.sgfs",
        "match": r"games/\w+\.sgfs",
        "matchauto": r"games/\w+\.results\.csv",
    }
    with ThreadPoolExecutor(len(failing_files)) as pool:
        for file, errors in zip(failing_files.values(), pool.map(fail_on_a_full_disk, failing_files)):
            assert re.search("Could not write file " + file, errors)
    assert Path("new/net").exists()


def test_error_on_a_game_thread_stops_matchauto():
    config = write_config("matchauto", nnModelFile1="absent.bin.gz")
    result = run("matchauto", "-config", config, *WORDS["matchauto"], status=1)
    assert "loop thread failed: " in result.stdout and "absent.bin.gz" in result.stderr
