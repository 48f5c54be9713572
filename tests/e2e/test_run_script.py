"""scripts/run as a GUI starts it: without a terminal, reading nothing, its own messages on standard error."""

import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

from program import BUILD, ROOT, TIMEOUT_SECONDS

# sudo is asked for only by someone who is not root.
NOT_ROOT = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if os.geteuid() == 0 else []
FIRST_BUILD = "The first build takes about 9 minutes of processor time, shared among the cores; later ones are quick.\n"


def copy_of_the_scripts(destination):
    for name in ["CMakePresets.json", "scripts/run", "scripts/common.sh"]:
        (destination / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(ROOT / name, destination / name)


def start_as_a_gui(run_script, *under, path=None):
    """Runs `scripts/run version` with no terminal and nothing on standard input."""
    environment = dict(os.environ, PATH=path or os.environ["PATH"])
    return subprocess.run(
        [*under, run_script, "version"],
        env=environment,
        stdin=subprocess.DEVNULL,
        capture_output=True,
        text=True,
        timeout=TIMEOUT_SECONDS,
        start_new_session=True,
    )


def test_nothing_is_said_when_nothing_is_rebuilt(tmp_path):
    copy_of_the_scripts(tmp_path)
    (tmp_path / "build").symlink_to(BUILD, target_is_directory=True)
    result = start_as_a_gui(tmp_path / "scripts/run")
    assert result.returncode == 0 and result.stdout.startswith("Quorin v"), result.stderr
    assert result.stderr == ""


def fake_command(directory, name, script):
    (directory / name).write_text(f"#!/bin/sh\n{script}\n")
    (directory / name).chmod(0o755)


# Every package is missing, and the package manager fails if it is run at all.
@pytest.mark.parametrize(
    "sudo, expected",
    [
        (
            "exit 1",
            r"Installing g\+\+ [^\n]+ needs the password for sudo, and there is no terminal to ask for it on: "
            r"run (\S+)/scripts/run version in a terminal first\.\n",
        ),
        (
            '[ "$1" = -n ] && exit 0; exec "$@"',
            re.escape(FIRST_BUILD) + r"Installing from the Debian archive with sudo: g\+\+ [^\n]+\n"
            r"Could not install the packages\. The whole output is in (\S+)/build/install-packages\.log\n",
        ),
    ],
    ids=["sudo would need a password", "sudo needs none"],
)
def test_before_the_first_build_a_refusal_to_install_is_said_alone(sudo, expected):
    with tempfile.TemporaryDirectory() as name:
        directory = Path(name)
        directory.chmod(0o777)
        copy = directory / "checkout"
        copy_of_the_scripts(copy)
        copy.chmod(0o777)
        fakes = directory / "fakes"
        fakes.mkdir()
        fake_command(fakes, "sudo", sudo)
        fake_command(fakes, "dpkg-query", "echo not-installed")
        fake_command(fakes, "apt-get", "exit 1")
        result = start_as_a_gui(copy / "scripts/run", *NOT_ROOT, path=f"{fakes}:{os.environ['PATH']}")
        assert result.returncode == 1 and result.stdout == ""
        found = re.fullmatch(expected, result.stderr)
        assert found and found[1] == str(copy), result.stderr
