#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The expected results, worked out apart from the library, into the
directory named on the command line (the build does it when the tests are
built): golden.txt (incomes of every status with the tax they must give),
tax_table.txt (every row of the Tax Table) and decimal_incomes.txt (decimal
incomes with the double they must read as).

Everything is exact rational arithmetic, each operation of the rule rounded
once to the nearest binary64 (ties to even), so nothing depends on this
machine's floating-point unit or on any compiler's choices. Deterministic.
"""
import math
import os
import random
import struct
import sys
from fractions import Fraction

# Each status's schedule, by the name the files give it: lower bound, upper
# bound (inclusive), rate, base tax. The rates are the same in every one.
RATES = [0.10, 0.15, 0.25, 0.28, 0.33, 0.35]


def schedule(bounds, bases):
    lows = [0.0] + bounds
    highs = bounds + [math.inf]
    return list(zip(lows, highs, RATES, [0.0] + bases))


SCHEDULES = {
    "single": schedule([8025.0, 32550.0, 78850.0, 164550.0, 357700.0],
                       [802.5, 4481.25, 16056.25, 40052.25, 103791.75]),
    "married-jointly": schedule([16050.0, 65100.0, 131450.0, 200300.0, 357700.0],
                                [1605.0, 8962.5, 25550.0, 44828.0, 96770.0]),
    "married-separately": schedule([8025.0, 32550.0, 65725.0, 100150.0, 178850.0],
                                   [802.5, 4481.25, 12775.0, 22414.0, 48385.0]),
    "head-of-household": schedule([11450.0, 43650.0, 112650.0, 182400.0, 357700.0],
                                  [1145.0, 5975.0, 23225.0, 42755.0, 100604.0]),
}


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def nearest(q):
    """The binary64 nearest to q, ties to even: int / int true division is
    correctly rounded."""
    return Fraction(q.numerator / q.denominator)


def significand(n, d, width):
    """The positive n / d as q / 2**shift, q a whole number of `width` bits
    rounded to nearest, ties to even; and the remainder before rounding."""
    shift = width - (n.bit_length() - d.bit_length())
    while True:
        num, den = (n << shift, d) if shift >= 0 else (n, d << -shift)
        if num >= den << width:
            shift -= 1
        elif num < den << (width - 1):
            shift += 1
        else:
            break
    q, r = divmod(num, den)
    if 2 * r > den or (2 * r == den and q & 1):
        q += 1
    return q, shift, r


def x87(q):
    """q rounded to the 64-bit significand of x87's registers (whose exponent
    range is wide enough for every amount here)."""
    if q == 0:
        return q
    m, shift, _ = significand(abs(q.numerator), q.denominator, 64)
    return (1 if q > 0 else -1) * Fraction(m) * Fraction(2) ** -shift


def tax(x, brackets, arithmetic="binary64"):
    """The rule: an income is taxed in the lowest bracket whose upper bound it
    does not pass, at (income - lower bound) * rate + base tax, each of the
    three operations rounded to binary64; no tax on nothing or less, NaN for
    NaN, and the top bracket's rate on an infinite income. "fused" rounds the
    multiply-add once, as a contracting compiler does; "x87" rounds each
    operation to 64 bits and the result to 53, as x87 registers do."""
    if math.isnan(x):
        return math.nan
    if x <= 0:
        return 0.0
    if math.isinf(x):
        return math.inf
    lower, _, rate, base = next(r for r in brackets if x <= r[1])
    step = x87 if arithmetic == "x87" else nearest
    above = step(Fraction(x) - Fraction(lower))
    if arithmetic == "fused":
        return float(nearest(above * Fraction(rate) + Fraction(base)))
    return float(nearest(step(step(above * Fraction(rate)) + Fraction(base))))


def cents(lo, hi, rng):
    return float(nearest(Fraction(rng.randint(round(lo * 100), round(hi * 100)), 100)))


def incomes(brackets, seed):
    """The worked examples and special values; every bound with the 16
    doubles either side; cents in each bracket, which also hold the rows a
    fused multiply-add or x87 changes; negatives; any bit pattern; positive
    doubles of every exponent."""
    rng = random.Random(seed)
    yield from [-1000.0, 0.0, -0.0, 0.01, 12.0, 8025.0, 8025.01, 10000.0,
                32550.0, 50000.0, 78850.0, 100000.0, 164550.0, 200000.0,
                357700.0, 1e6, 1e9, 32551.5, 11439.70, -5000.0, 5.0]
    yield from [math.inf, -math.inf, math.nan, -math.nan,
                5e-324, -5e-324, 2.2250738585072014e-308, sys.float_info.max,
                -sys.float_info.max]
    for edge in sorted({b for row in brackets[:5] for b in row[:2]}):
        x = edge
        for _ in range(16):
            x = math.nextafter(x, -math.inf)
        for _ in range(33):
            yield x
            x = math.nextafter(x, math.inf)
    for lower, upper, _, _ in brackets:
        for _ in range(400):
            yield cents(lower, 10_000_000.0 if math.isinf(upper) else upper, rng)
    for _ in range(50):
        yield -cents(0, 1_000_000, rng)
    for _ in range(400):
        yield from_bits(rng.getrandbits(64))
    for _ in range(200):
        yield math.ldexp(rng.random() + 0.5, rng.randint(-1074, 1023))


def golden_rows():
    """golden.txt's lines, and how many results a fused multiply-add and x87
    arithmetic would change."""
    lines = ["# status income-bits result-bits printed; made by tests/make_golden.py"]
    changed = {"fused": 0, "x87": 0}
    for seed, (status, rows) in enumerate(SCHEDULES.items(), 2008):
        for x in incomes(rows, seed):
            t = tax(x, rows)
            lines.append("%s %016x %016x %.2f" % (status, bits(x), bits(t), t))
            for other in changed:
                changed[other] += not math.isnan(t) and tax(x, rows, other) != t
    return lines, changed


def table_rows(brackets):
    """The Tax Table: at least, but less than, and the schedule's tax at the
    row's midpoint with the rates as exact decimals, rounded to whole dollars,
    halves up."""
    edges = [0, 5, 15] + list(range(25, 3000, 25)) + list(range(3000, 100001, 50))
    for low, high in zip(edges, edges[1:]):
        mid = Fraction(low + high, 2)
        lower, _, rate, base = next(r for r in brackets if mid <= r[1])
        exact = (mid - Fraction(lower)) * Fraction(str(rate)) + Fraction(base)
        yield low, high, math.floor(exact + Fraction(1, 2))


def decimal_incomes(count=300):
    """Incomes with 6 to 9 decimals and at most 15 significant digits (what a
    conversion may take a fast path for), half of them chosen so that x87's
    rounding to 64 bits lands on a midpoint between two doubles, where
    rounding again to 53 may pick the wrong one. Returns (text, whether
    rounding twice misreads it)."""
    rng = random.Random(2009)
    hard, plain = [], []
    while len(hard) < count or len(plain) < count:
        draw = rng.getrandbits(64)  # one draw a sample: most are thrown away
        places = 6 + draw % 4
        n = 1 + (draw >> 8) % (10 ** (places + 1 + (draw >> 2) % (15 - places)) - 1)
        q, shift, r = significand(n, 10 ** places, 64)
        kept = hard if q & 0x7FF == 0x400 and r != 0 else plain
        if len(kept) < count:
            text = "%d.%0*d" % (n // 10 ** places, places, n % 10 ** places)
            twice = (q >> 11) + (q & 0x7FF > 0x400 or q & 0xFFF == 0xC00)
            kept.append((text, math.ldexp(twice, 11 - shift) != float(text)))
    return hard + plain


def main():
    out = sys.argv[1]
    # The worked examples the schedule is known by, and the schedules meeting
    # at every bound, where each stored base amount is the one below plus that
    # bracket's width at its rate in exact decimals.
    single = SCHEDULES["single"]
    for x, want in [(0.01, 0.001), (12.0, 1.2000000000000002),
                    (8025.01, 802.5015000000001), (10000.0, 1098.75),
                    (50000.0, 8843.75), (1e9, 349978596.75), (32551.5, 4481.625)]:
        assert tax(x, single) == want, (x, tax(x, single), want)
    for rows in SCHEDULES.values():
        for below, above in zip(rows, rows[1:]):
            width = Fraction(below[1]) - Fraction(below[0])
            assert Fraction(above[3]) == Fraction(below[3]) + width * Fraction(str(below[2]))
            assert tax(below[1], rows) == above[3]

    golden, changed = golden_rows()
    print("golden.txt: %d rows; a fused multiply-add would change %d results, x87 arithmetic %d"
          % (len(golden) - 1, changed["fused"], changed["x87"]))
    # Rows that catch those two faults, or the test data has lost its point.
    assert min(changed.values()) >= 400, changed
    table = ["# status at-least but-less-than tax; made by tests/make_golden.py"]
    table += ["%s %d %d %d" % ((status,) + row)
              for status, rows in SCHEDULES.items() for row in table_rows(rows)]
    chosen = decimal_incomes()
    decimals = ["# decimal income, bits of the double it reads as; made by tests/make_golden.py"]
    decimals += ["%s %016x" % (text, bits(float(text))) for text, _ in chosen]
    print("decimal_incomes.txt: %d rows; rounding twice (x87) would misread %d"
          % (len(chosen), sum(misread for _, misread in chosen)))
    for name, lines in [("golden.txt", golden), ("tax_table.txt", table),
                        ("decimal_incomes.txt", decimals)]:
        with open(os.path.join(out, name), "w", newline="\n") as file:
            file.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
