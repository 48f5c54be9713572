import subprocess
from pathlib import Path

import pytest

from program import QUORIN, ROOT, TIMEOUT_SECONDS, check_ending, run

CONFIG = ROOT / "configs" / "demoplay_example.cfg"


def test_the_example_shows_its_first_position_at_once_and_ends_with_its_reader():
    words = [QUORIN, "demoplay", "-config", CONFIG, "-log-file", "demo.log"]
    with subprocess.Popen(words, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True) as demo:
        try:
            line = demo.stdout.readline()
            demo.stdout.close()
            status = demo.wait(TIMEOUT_SECONDS)
        finally:
            demo.kill()
        errors = demo.stderr.read()
    check_ending(status, 1, line, errors)
    assert errors == "Uncaught exception: Could not write the status line\n"

    size, board = int(line.split()[0]), line.split()[12]
    assert line == f"{size} {size} 100 100 7.5 - false 0 10100 0 0 0 {board} 0 {'0 ' * size**2}0 0 \n"
    assert len(board) == size**2 and board.replace(".", "") in ("", "x")
    log = Path("demo.log").read_text()
    assert ": Engine starting...\n" in log and log.endswith(": Loaded all config stuff, starting demo\n")


@pytest.mark.parametrize("key", ["resignThreshold", "resignScoreThreshold", "numEigenThreadsPerModel"])
def test_a_required_key_is_named(key):
    result = run("demoplay", "-config", CONFIG, "-override-config", f"allowResignation=false,{key}=", status=1)
    assert key in result.stderr and result.stdout == ""
