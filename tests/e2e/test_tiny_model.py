import re
import resource
import signal
import subprocess
from pathlib import Path

from program import QUORIN, TIMEOUT_SECONDS, check_ending, run

TEMPORARY_MODEL = Path("tmp/tmpTinyModel.bin.gz")


def test_the_check_passes_without_following_a_link_and_leaves_nothing():
    Path("tmp").mkdir()
    Path("precious").write_text("untouched")
    TEMPORARY_MODEL.symlink_to("../precious")
    log = run("runtinynntests", "tmp").stdout
    assert log.startswith(": Running tiny net to sanity-check that GPU is working\n")
    assert log.endswith("\n: Tiny net sanity check complete\n")
    assert Path("precious").read_text() == "untouched"
    assert not any(Path("tmp").iterdir())


def test_it_needs_a_directory_that_exists():
    assert f"Could not create file {TEMPORARY_MODEL}: " in run("runtinynntests", "tmp", status=1).stderr


def test_a_write_that_fails_is_reported_and_its_file_removed():
    def limit_file_size():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (1000, 1000))

    Path("tmp").mkdir()
    words = [QUORIN, "runtinynntests", "tmp"]
    result = subprocess.run(words, preexec_fn=limit_file_size, capture_output=True, text=True, timeout=TIMEOUT_SECONDS)
    check_ending(result.returncode, 1, result.stdout, result.stderr)
    assert f"Could not write file {TEMPORARY_MODEL}: " in result.stderr
    assert not any(Path("tmp").iterdir())


def test_gtp_plays_with_no_flag_at_all():
    replies = run("gtp", stdin="boardsize 9\ngenmove b\n").stdout
    assert re.fullmatch(r"= \n\n= [A-HJ][1-9]\n\n", replies)
