"""Small networks with seeded weights."""

import struct
import subprocess
from pathlib import Path

from program import BUILD


def write_seeded_model(path, **shape):
    """The shape takes the settings of the write_seeded_model tool."""
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    settings = [f"{key}={value}" for key, value in shape.items()]
    subprocess.run([BUILD / "tests" / "write_seeded_model", path, *settings], check=True)
    return path


def write_model_that_fails_under_territory_scoring():
    channels, territory_input = 8, 9
    path = Path(write_seeded_model("overflowing.bin", channels=channels))
    data = bytearray(path.read_bytes())
    # The second block of floats holds the weights of the global inputs.
    start = data.index(b"@BIN@", data.index(b"@BIN@") + 1) + len(b"@BIN@")
    struct.pack_into(f"<{channels}f", data, start + 4 * channels * territory_input, *[3e38] * channels)
    path.write_bytes(data)
    return path
