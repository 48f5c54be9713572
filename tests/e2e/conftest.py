import pytest

pytest.register_assert_rewrite("program")


@pytest.fixture(autouse=True)
def in_temporary_directory(tmp_path, monkeypatch):
    """Keeps logs and other stray output away from the checkout."""
    monkeypatch.chdir(tmp_path)
