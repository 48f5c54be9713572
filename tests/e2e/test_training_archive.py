"""NumPy reads the archive of tests/support/sample_game.cpp. The expected values are worked out by hand."""

import re
import subprocess

import numpy as np
import pytest
from numpy.testing import assert_allclose, assert_array_equal
from program import BUILD, TIMEOUT_SECONDS

# The three turns come first. Black is to move at the second turn and in the side position.
FIRST_TURN, SECOND_TURN, LAST_TURN, SIDE_POSITION = range(4)
KEEP_FLAGS = slice(36, 41)


def write_archive(directory, inputs_version):
    tool = BUILD / "tests" / "write_sample_archive"
    subprocess.run([tool, directory, str(inputs_version)], check=True, timeout=TIMEOUT_SECONDS)
    [path] = directory.iterdir()
    assert re.fullmatch(r"[0-9A-F]{16}\.npz", path.name)
    with np.load(path) as archive:
        return dict(archive)


@pytest.fixture
def arrays(tmp_path):
    return write_archive(tmp_path, 7)


def padded(top, bottom):
    """The 3 x 2 board on the 4 x 3 grid."""
    return [top + [0], bottom + [0], [0, 0, 0, 0]]


def sparse(size, entries):
    values = np.zeros(size)
    for index, value in entries.items():
        values[index] = value
    return values


@pytest.mark.parametrize(
    "version, spatial, whole_board", [(3, 22, 14), (4, 22, 14), (5, 13, 12), (6, 22, 16), (7, 22, 19)]
)
def test_members_have_their_order_types_and_shapes(tmp_path, version, spatial, whole_board):
    assert [(name, array.dtype.str, array.shape) for name, array in write_archive(tmp_path, version).items()] == [
        ("binaryInputNCHWPacked", "|u1", (4, spatial, 2)),
        ("globalInputNC", "<f4", (4, whole_board)),
        ("policyTargetsNCMove", "<i2", (4, 2, 13)),
        ("globalTargetsNC", "<f4", (4, 64)),
        ("scoreDistrN", "|i1", (4, 144)),
        ("valueTargetsNCHW", "|i1", (4, 5, 3, 4)),
    ]


def test_inputs_are_packed_with_the_first_point_in_the_top_bit(arrays):
    on_board, own_stones, other_stones = arrays["binaryInputNCHWPacked"][SECOND_TURN, :3]
    assert_array_equal(on_board, [0b1110_1110, 0])
    assert_array_equal(own_stones, [0b1000_0000, 0])
    assert_array_equal(other_stones, [0b0000_0010, 0])

    komi, advantage = 5, 16
    assert_allclose(arrays["globalInputNC"][:, komi], [0.125, -0.125, 0.125, -0.125])
    assert_allclose(arrays["globalInputNC"][:, advantage], [0.75, -0.75, 0.75, 0])


def test_policy_targets_hold_this_turn_and_the_next(arrays):
    absent, second, last, side = np.ones(13), sparse(13, {1: 30000, 5: 12}), sparse(13, {12: 7}), sparse(13, {4: 5})
    expected = [[absent, second], [second, last], [last, absent], [side, absent]]
    assert_array_equal(arrays["policyTargetsNCMove"], expected)
    assert_array_equal(arrays["globalTargetsNC"][:, [26, 28]], [[0, 1], [1, 1], [1, 0], [1, 0]])


def test_global_targets_of_a_turn(arrays):
    now, then, outcome = np.array([[0.75, 0.25, 0, 1], [0.5, 0.5, 0, 0], [1, 0, 0, 2.25]])
    expected = sparse(64, {20: 2.25, 21: 3, 22: 1 * 0.5**2 + 2 * 1**2})
    for group, share in enumerate([0, 1 / (1 + 6 * 0.176), 1 / (1 + 6 * 0.056), 1 / (1 + 6 * 0.016), 1]):
        expected[4 * group : 4 * group + 4] = share * now + (1 - share) * share * then + (1 - share) ** 2 * outcome
    expected[[25, 26, 27, 28, 29, 33, 34]] = 1
    expected[41:47] = [1, 2, 3, 2**22 - 1, 2**22 - 1, 2**20 - 1]
    expected[47:64] = [-2.5, 1, 1, 1, 2, 1, 1, 4, 7, 7, 0.5, -6, 1.25, 600, 0, 0, 1]

    row = arrays["globalTargetsNC"][SECOND_TURN]
    flags = row[KEEP_FLAGS]
    assert set(flags) <= {0, 1} and list(flags) == sorted(flags, reverse=True)
    expected[KEEP_FLAGS] = flags
    assert_allclose(row, expected, rtol=1e-7)
    assert not np.signbit(row[61])


def test_score_and_board_targets_are_from_the_side_of_the_player_to_move(arrays):
    # Bin 72 stands for a score of 0.5. Black wins by 2.25.
    assert_array_equal(arrays["scoreDistrN"][SECOND_TURN], sparse(144, {73: 25, 74: 75}))
    assert_array_equal(arrays["scoreDistrN"][FIRST_TURN], sparse(144, {69: 75, 70: 25}))

    planes = arrays["valueTargetsNCHW"][SECOND_TURN]
    rounded_at_random = planes[4, 1, 1]
    assert rounded_at_random in (-8, -7)
    final_stones = padded([1, 1, 0], [0, 0, -1])
    scoring = padded([120, 60, 0], [0, rounded_at_random, -120])
    assert_array_equal(planes, [final_stones, padded([0, 0, -1], [1, 0, 0]), final_stones, final_stones, scoring])
    assert_array_equal(arrays["valueTargetsNCHW"][LAST_TURN, :4], -planes[:4])


def test_a_side_position_has_no_share_in_the_outcome(arrays):
    row = arrays["globalTargetsNC"][SIDE_POSITION]
    assert_array_equal(row[:20], [0.875, 0.125, 0, 4] * 5)
    assert not row[[20, 21, 22, 27, 29, 33, 34]].any()
    assert_array_equal(row[[50, 51, 60]], [2, 2, 9])
    assert_array_equal(arrays["scoreDistrN"][SIDE_POSITION], sparse(144, {71: 50, 72: 50}))
    assert not arrays["valueTargetsNCHW"][SIDE_POSITION].any()
