import random

import pytest

from harness import Comparison, figures_of, median_interval, verdict


# The ranks of the interval that published tables of the distribution-free interval of the median give at 95%.
@pytest.mark.parametrize("n, ranks", [(6, (1, 6)), (9, (2, 8)), (10, (2, 9)), (11, (2, 10)), (12, (3, 10)),
                                      (13, (3, 11)), (20, (6, 15)), (30, (10, 21))])
def test_the_interval_of_the_median_takes_the_ranks_of_the_tables(n, ranks):
    values = list(range(1, n + 1))
    random.Random(n).shuffle(values)
    assert median_interval(values) == ranks


def test_too_few_values_give_no_interval():
    with pytest.raises(ValueError, match="5 values give no 95% interval of their median"):
        median_interval([1, 2, 3, 4, 5])


def test_the_interval_holds_the_median_at_least_as_often_as_it_says():
    rand = random.Random(1)
    trials = 4000
    held = 0
    for _ in range(trials):
        low, high = median_interval([rand.lognormvariate(0, 0.05) for _ in range(11)])
        held += low <= 1 <= high
    assert held / trials >= 0.975


# Of 11 ratios, the interval runs from the second lowest to the second highest: one ratio on the other side of 1 is
# not enough to keep the verdict at "same", two are.
@pytest.mark.parametrize(
    "ratios, expected",
    [
        ([0.97] * 10 + [1.2], "slower"),
        ([0.97] * 9 + [1.01, 1.2], "same"),
        ([1.03] * 10 + [0.8], "faster"),
        ([1.03] * 9 + [0.99, 0.8], "same"),
        ([0.9] * 9 + [1.0, 1.0], "same"),
        ([1.0] * 11, "same"),
        ([0.95, 1.05] * 5 + [1.0], "same"),
    ],
)
def test_only_an_interval_wholly_on_one_side_of_one_is_a_difference(ratios, expected):
    assert verdict(*median_interval(ratios)) == expected


def test_a_comparison_row_gives_the_median_ratio_its_interval_and_the_verdict():
    ratios = figures_of([0.9, 0.92, 0.95, 0.96, 0.97, 0.98, 0.99, 0.995, 0.996, 0.999, 1.1])
    row = Comparison("Something against abc1234", ratios).row()
    assert row == ["Something against abc1234", "0.98x (0.92x to 0.999x)", "0.9x", "1.1x", "not slower", "slower"]


# A bound that three digits would round to 1 shows the side of 1 that it lies on, which its verdict depends on.
def test_a_bound_next_to_one_keeps_the_digits_that_tell_its_side():
    row = Comparison("Something against abc1234", figures_of([1.0004] * 2 + [1.1] * 9)).row()
    assert row[1:] == ["1.1x (1.0004x to 1.1x)", "1x", "1.1x", "not slower", "faster"]
    row = Comparison("Something against abc1234", figures_of([0.9] * 9 + [0.9996] * 2)).row()
    assert row[1:] == ["0.9x (0.9x to 0.9996x)", "0.9x", "1x", "not slower", "slower"]


def test_a_comparison_takes_at_least_ten_pairs():
    with pytest.raises(ValueError, match="Something: 9 pairs, not the 10 at least"):
        Comparison("Something", figures_of([1.0] * 9))
