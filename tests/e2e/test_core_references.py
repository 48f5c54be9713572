"""The texts that the core self-checks expect, recomputed by a second implementation written from the definitions.

The self-checks compare the program with these texts, so a text taken from the program's own output must be shown
right some other way: here the generator is rebuilt from its definition on Python's digests, and the Student-t
distribution is integrated numerically instead of through the continued fraction.
"""

import hashlib
import math
import re
import struct
import sys

from program import ROOT

MASK64 = (1 << 64) - 1
MASK32 = (1 << 32) - 1
STORED = (ROOT / "src/diagnostics/core/core_data.h").read_text()


def stored_text(name):
    return re.search(name + r' = R"\((.*?)\)"', STORED, re.S).group(1).strip()


def stored_first_draws():
    words = re.search(r"FIRST_DRAWS = \{(.*?)\};", STORED, re.S).group(1)
    return [int(word, 16) for word in re.findall(r"0x([0-9A-F]{8})", words)]


class Rand:
    def __init__(self, seed):
        md5_word = struct.unpack("<I", hashlib.md5(seed.encode()).digest()[:4])[0]
        base = f"|{md5_word}|{seed}"
        words, counter = [], 0
        while len(words) < 17:
            digest = hashlib.sha256((str(counter) + base).encode()).digest()
            words += [word for word in struct.unpack(">4Q", digest) if word != 0]
            counter += 37
        self.xor_state, self.xor_idx, self.pcg_state = words[:16], 0, words[16]
        self.stored_gaussian = None

    def next_uint(self):
        self.pcg_state = (self.pcg_state * 6364136223846793005 + 1442695040888963407) & MASK64
        s = self.pcg_state
        x, rotation = (((s >> 18) ^ s) >> 27) & MASK32, s >> 59
        pcg = ((x >> rotation) | (x << ((32 - rotation) & 31))) & MASK32
        s0 = self.xor_state[self.xor_idx]
        self.xor_idx = (self.xor_idx + 1) % 16
        s1 = self.xor_state[self.xor_idx]
        s1 ^= (s1 << 31) & MASK64
        self.xor_state[self.xor_idx] = s1 ^ s0 ^ (s1 >> 11) ^ (s0 >> 30)
        return (pcg + (((self.xor_state[self.xor_idx] * 1181783497276652981) & MASK64) >> 32)) & MASK32

    @staticmethod
    def below(n, draw, largest):
        while True:
            x = draw()
            if x - x % n + (n - 1) <= largest:
                return x % n

    def next_uint_below(self, n):
        return self.below(n, self.next_uint, MASK32)

    def next_uint64(self):
        low = self.next_uint()
        return self.next_uint() << 32 | low

    def next_uint64_below(self, n):
        return self.below(n, self.next_uint64, MASK64)

    def next_int(self):
        value = self.next_uint()
        return value - (1 << 32) if value >= 1 << 31 else value

    def next_double(self):
        return (self.next_uint64() & ((1 << 53) - 1)) * 2.0**-53

    def next_gaussian(self):
        if self.stored_gaussian is not None:
            value, self.stored_gaussian = self.stored_gaussian, None
            return value
        while True:
            v1 = 2 * self.next_double() - 1
            v2 = 2 * self.next_double() - 1
            s = v1 * v1 + v2 * v2
            if 0 < s < 1:
                multiplier = math.sqrt(math.log(s) * -2 / s)
                self.stored_gaussian = multiplier * v2
                return multiplier * v1

    def next_logistic(self):
        while not 0 < (u := self.next_double()) < 1:
            pass
        return math.log(u / (1 - u))

    def next_exponential(self):
        while (u := self.next_double()) <= 1e-17:
            pass
        return -math.log(u)

    def next_gamma(self, a):
        if a <= 1:
            larger = self.next_gamma(a + 1)
            u = self.next_double()
            return (0.0 if math.isinf(1 / a) else u ** (1 / a)) * larger
        d = a - 1 / 3
        c = (1 / 3) / math.sqrt(d)
        while True:
            x = self.next_gaussian()
            v = x * c + 1
            if v <= 0:
                continue
            v = v * v * v
            u = self.next_double()
            xx = x * x
            if u < 1 - xx * 0.0331 * xx or u == 0 or math.log(u) < (math.log(v) + 1 - v) * d + 0.5 * xx:
                return v * d


def stream_form(value):
    """What a C++ stream writes by default."""
    if isinstance(value, float):
        return ("inf" if value > 0 else "-inf") if math.isinf(value) else f"{value:g}"
    return str(value)


def draw_lines(heading, draw, count=16):
    return [heading] + [stream_form(draw()) for _ in range(count)]


def test_the_first_draws():
    rand = Rand("abc")
    assert [rand.next_uint() for _ in range(24)] == stored_first_draws()


def test_the_draws_of_every_kind():
    rand = Rand("abc")
    lines = []
    for heading, draw in [
        ("rand.nextUInt()", rand.next_uint),
        ("rand.nextUInt(27)", lambda: rand.next_uint_below(27)),
        ("rand.nextInt()", rand.next_int),
        ("rand.nextInt(-8,8)", lambda: -8 + rand.next_uint_below(17)),
        ("rand.nextUInt64()", rand.next_uint64),
        ("rand.nextUInt64(0xFFffffFFFFULL)", lambda: f"{rand.next_uint64_below(0xFFFFFFFFFF):016X}"),
        ("rand.nextDouble()", rand.next_double),
        ("rand.nextDouble(12)", lambda: rand.next_double() * 12),
        ("rand.nextDouble(-100,100)", lambda: rand.next_double() * 200 + -100),
        ("rand.nextGaussian()", rand.next_gaussian),
        ("rand.nextLogistic()", rand.next_logistic),
    ]:
        lines += draw_lines(heading, draw)
    assert "\n".join(lines) == stored_text("DRAWS")


def test_the_gamma_draws():
    rand = Rand("def")
    tiny, smallest_normal, largest = 5e-324, sys.float_info.min, sys.float_info.max
    lines = [
        "pow(0.5,1e300) 0",
        f"tinySubnormal {tiny:.10g}",
        f"tinyNormal {smallest_normal:.10g}",
        f"maxDouble {largest:.10g}",
        f"log(tinySubnormal) {math.log(tiny):.10g}",
        f"log(tinyNormal) {math.log(smallest_normal):.10g}",
    ]
    shapes = [("tinySubnormal", tiny), ("tinyNormal", smallest_normal)]
    shapes += [(text, float(text)) for text in ["0.001", "0.1", "1", "1.0000000000001", "4", "100"]]
    for name, shape in shapes + [("1e308", 1e308), ("maxDouble", largest)]:
        lines += draw_lines(f"rand.nextGamma({name})", lambda: rand.next_gamma(shape), 8 if shape >= 1e308 else 16)
    assert "\n".join(lines) == stored_text("GAMMA_DRAWS")


def moments(draw, count=200000):
    sums = [0.0] * 4
    for _ in range(count):
        x = draw()
        sums = [sums[0] + x, sums[1] + x * x, sums[2] + x * x * x, sums[3] + x * x * x * x]
    m, m2, m3, m4 = (total / count for total in sums)
    v = m2 - m * m
    return m, v, (m3 - 3 * m * v - m * m * m) / math.sqrt(v * v * v), (
        m4 - 4 * m * m3 + 6 * m * m * m2 - 3 * m * m * m * m
    ) / (v * v) - 3


def test_the_moments():
    rand = Rand("test")
    distributions = [
        ("Uniform", rand.next_double, (0.5, 1 / 12, 0, -1.2)),
        ("Gaussian", rand.next_gaussian, (0, 1, 0, 0)),
        ("Logistic", rand.next_logistic, (0, math.pi * math.pi / 3, 0, 1.2)),
        ("Exponential", rand.next_exponential, (1, 1, 2, 6)),
    ]
    for name, a in [("Gamma(0.05)", 0.05), ("Gamma(0,5)", 0.5), ("Gamma(1.01)", 1.01), ("Gamma(4.0)", 4.0)]:
        distributions.append((name, lambda a=a: rand.next_gamma(a), (a, a, 2 / math.sqrt(a), 6 / a)))
    line = "{} {}: Mean {:f} Variance {:f} Skew {:f} ExcessKurt {:f}"
    lines = []
    for name, draw, expected in distributions:
        lines += [line.format(name, "sample", *moments(draw)), line.format(name, "expected", *expected)]
    assert "\n".join(lines) == stored_text("MOMENTS")


def t_density(t, n):
    return math.exp(math.lgamma((n + 1) / 2) - math.lgamma(n / 2)) / math.sqrt(n * math.pi) * (1 + t * t / n) ** (
        -(n + 1) / 2
    )


def t_distribution(t, n, intervals=4000):
    """0.5 plus Simpson's rule from 0 to t."""
    h = t / intervals
    inner = sum((4 if i % 2 else 2) * t_density(i * h, n) for i in range(1, intervals))
    return 0.5 + h / 3 * (t_density(0, n) + inner + t_density(t, n))


def ten_decimals(value):
    """The texts that the value may print as, given the error of the integration."""
    return {f"{value + error:.10f}" for error in [-2e-12, 0, 2e-12]}


def test_the_student_t_table():
    rows = iter(stored_text("T_DISTRIBUTION").splitlines())
    for degrees in [1, 2, 3.4, 12.3]:
        assert next(rows) == f"{degrees} degrees of freedom"
        for i in range(41):
            t = -6.0 + 0.3 * i
            density, distribution = next(rows).split()
            assert density in ten_decimals(t_density(t, degrees)), (degrees, t)
            assert distribution in ten_decimals(t_distribution(t, degrees)), (degrees, t)
    assert next(rows, None) is None
