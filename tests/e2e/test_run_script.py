"""scripts/run as a GUI starts it: without a terminal, reading nothing, its own messages on standard error."""

import os
import shutil
import subprocess

from program import BUILD, ROOT, TIMEOUT_SECONDS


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
