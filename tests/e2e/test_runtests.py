"""The built-in checks of the core, the board, the rules and SGF reading."""

from program import run


def test_every_group_runs_and_prints_only_its_banner():
    assert run("runtests", "ignored").stdout.splitlines() == [
        "Running rng and hash tests",
        "Running fancy math tests",
        "Running board IO tests",
        "Running board basic tests",
        "Running board area tests",
        "Running rules tests",
        "Running board undo test",
        "Running board handicap test",
        "Running board stress test",
        "Running sgf tests",
        "All tests passed",
    ]
