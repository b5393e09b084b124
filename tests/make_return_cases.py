#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The whole return up to line 46, worked out apart from the library, as a
researcher's TAXSIM 35 file and the columns it must give: writes
taxsim_cases.csv and taxsim_cases.expected.csv into the directory named on
the command line (the build does it when the tests are built).

The households: the worked ones first, then each rule's edges a cent either
side, then a seeded sample. Each is filled in as a person fills the 2008
paper forms, in exact fractions: every line holds whole cents, a line that
multiplies or divides is rounded to the cent (halves away from zero) where it
is written and later lines use what was written; the Tax Table is whole
dollars as printed. Deterministic.
"""
import bisect
import math
import os
import random
import sys
from fractions import Fraction as F

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_golden import SCHEDULES, table_rows  # noqa: E402

INPUTS = ("taxsimid,year,state,mstat,page,sage,depx,age1,age2,age3,pwages,swages,psemp,ssemp,"
          "dividends,intrec,stcg,ltcg,otherprop,nonprop,pensions,gssi,pui,sui,transfers,"
          "rentpaid,proptax,otheritem,childcare,mortgage,idtl").split(",")
AMOUNTS = INPUTS[10:-1]
OUTPUTS = "v10 v11 v12 v13 v14 v15 v16 v17 v18 v19 v26 v27 v28".split()

# The 2008 figures of each status: standard deduction (basic, each 39a box,
# real estate taxes at most), where the itemized limitation and the exemption
# phase-out start, the phase-out's step and where $2,333 an exemption takes
# over, the capital loss allowed, the Social Security base and second amounts
# (None: lived with the spouse, 85% of everything), Form 6251's exemption,
# where it starts to shrink and where 28% starts, and the top of the 15%
# bracket, below which dividends and gains pay 0%.
FIGURES = {
    "single": dict(basic=5450, box=1350, realty=500, itemized=159950, exempt=159950,
                   step=2500, last=122500, loss=3000, ss=(25000, 9000),
                   amt_exemption=46200, amt_floor=112500, amt_26=175000, top=32550),
    "married-jointly": dict(basic=10900, box=1050, realty=1000, itemized=159950,
                            exempt=239950, step=2500, last=122500, loss=3000,
                            ss=(32000, 12000), amt_exemption=69950, amt_floor=150000,
                            amt_26=175000, top=65100),
    "married-separately": dict(basic=5450, box=1050, realty=500, itemized=79975,
                               exempt=119975, step=1250, last=61250, loss=1500, ss=None,
                               amt_exemption=34975, amt_floor=75000, amt_26=87500,
                               top=32550),
    "head-of-household": dict(basic=8000, box=1350, realty=500, itemized=159950,
                              exempt=199950, step=2500, last=122500, loss=3000,
                              ss=(25000, 9000), amt_exemption=46200, amt_floor=112500,
                              amt_26=175000, top=43650),
}
TABLE = {s: list(table_rows(rows)) for s, rows in SCHEDULES.items()}
LOWS = {s: [low for low, _, _ in rows] for s, rows in TABLE.items()}
ZERO = F(0)


def cents(q):
    """q rounded to the cent, halves away from zero."""
    whole = math.floor(abs(q) * 100 + F(1, 2))
    return F(whole if q >= 0 else -whole, 100)


def pct(amount, percent):
    return cents(amount * F(str(percent)) / 100)


def usual_tax(x, status):
    """The Tax Table under $100,000; from there on the Tax Computation
    Worksheet: income times the rate, rounded, less the subtraction amount
    (lower bound times rate less the base tax, whole cents in every row)."""
    if x <= 0:
        return ZERO
    if x < 100000:
        return F(TABLE[status][bisect.bisect_right(LOWS[status], x) - 1][2])
    lower, _, rate, base = next(r for r in SCHEDULES[status] if x <= r[1])
    rate = F(str(rate))
    return cents(x * rate) - (F(lower) * rate - F(base))


def status_of(h):
    if h["mstat"] == 2:
        return "married-jointly"
    if h["mstat"] == 6:
        return "married-separately"
    return "head-of-household" if h["mstat"] == 1 and h["depx"] > 0 else "single"


def schedule_se(profit, wages):
    """One spouse's self-employment tax: line 4 is 92.35% of the profit, none
    under $400; the short Section A (15.3%) while wages and line 4 stay
    within the $102,000 wage base, so its line for more than $102,000 is
    never reached; else the long Section B's 12.4% on what is left of the
    base and 2.9% on all of line 4, each rounded."""
    line4 = pct(profit, "92.35") if profit > 0 else ZERO
    if line4 < 400:
        return ZERO
    if wages + line4 <= 102000:
        return pct(line4, "15.3")
    room = max(ZERO, 102000 - wages)
    return pct(min(line4, room), "12.4") + pct(line4, "2.9")


def taxable_social_security(h, fig, other_income, adjustments):
    """The Social Security Benefits Worksheet, Form 1040's 18 lines."""
    l1 = h["gssi"]
    if l1 <= 0:
        return ZERO
    l2 = pct(l1, 50)
    l5 = l2 + other_income          # lines 3 and 4 (no tax-exempt interest)
    if adjustments >= l5:           # line 6 is the adjustments, line 36
        return ZERO
    l7 = l5 - adjustments
    if fig["ss"] is None:           # lived with the spouse: skip 8 to 15
        l16 = pct(l7, 85)
    else:
        l8, l10 = fig["ss"]
        if l8 >= l7:
            return ZERO
        l9 = l7 - l8
        l11 = max(ZERO, l9 - l10)
        l13 = pct(min(l9, l10), 50)
        l16 = min(l2, l13) + pct(l11, 85)
    return min(l16, pct(l1, 85))    # lines 17 and 18


def capital_gain_worksheet(taxable, gains, status):
    """The Qualified Dividends and Capital Gain Tax Worksheet: line 44 and
    its line 7 (the ordinary income Form 6251 measures the 0% band with)."""
    full = usual_tax(taxable, status)
    l7 = max(ZERO, taxable - gains)
    if gains <= 0:
        return full, l7
    l9 = min(taxable, FIGURES[status]["top"])
    l11 = l9 - min(l7, l9)                          # taxed at 0%
    l14 = min(taxable, gains) - l11                 # taxed at 15%
    return min(pct(l14, 15) + usual_tax(l7, status), full), l7


def amt_rates(x, fig):
    """26% up to $175,000 ($87,500 separately), 28% less $3,500 ($1,750)."""
    if x <= fig["amt_26"]:
        return pct(x, 26)
    return pct(x, 28) - fig["amt_26"] * F(2, 100)


def form_6251(line1, taxes, limitation, gains, ordinary, line44, status):
    """Form 6251: AMTI (line 29), the exemption, the tentative minimum tax
    (lines 37 to 55 where there are dividends or gains) and the AMT.
    Returns AMTI and AMT."""
    fig = FIGURES[status]
    amti = line1 + taxes - limitation
    if status == "married-separately" and amti > 214900:
        amti += min(pct(amti - 214900, 25), F(34975))
    exemption = max(ZERO, fig["amt_exemption"] - pct(max(ZERO, amti - fig["amt_floor"]), 25))
    l31 = max(ZERO, amti - exemption)
    l32 = amt_rates(l31, fig)
    if gains > 0:
        l41 = min(l31, gains)
        l43 = amt_rates(l31 - l41, fig)
        l46 = max(ZERO, fig["top"] - ordinary)      # 0% room left by line 7
        l47 = min(l31, gains)
        l48 = min(l46, l47)
        l32 = min(l43 + pct(l47 - l48, 15), l32)    # lines 53 to 55
    return amti, max(ZERO, l32 - line44)


def form_1040(h):
    """Lines 7 to 46 of one household; returns the output columns."""
    status = status_of(h)
    fig = FIGURES[status]
    joint = h["mstat"] == 2
    dependent = h["mstat"] == 8
    net_gain = h["stcg"] + h["ltcg"]
    l13 = max(net_gain, F(-fig["loss"]))
    l19 = h["pui"] + h["sui"]
    # Line 22 but for 20b: the Social Security worksheet's line 3.
    other_income = (h["pwages"] + h["swages"] + h["intrec"] + h["dividends"] + h["psemp"]
                    + h["ssemp"] + l13 + h["pensions"] + h["otherprop"] + l19
                    + max(ZERO, h["nonprop"]))
    # Each spouse's own Schedule SE; line 27 adds the halves as rounded.
    l27 = pct(schedule_se(h["psemp"], h["pwages"]), 50) + pct(schedule_se(h["ssemp"], h["swages"]), 50)
    l36 = l27 + max(ZERO, -h["nonprop"])
    l20b = taxable_social_security(h, fig, other_income, l36)
    agi = other_income + l20b - l36

    # Standard Deduction Worksheet: a dependent's basic amount, the boxes,
    # then real estate taxes up to $500 ($1,000 jointly).
    standard = F(fig["basic"])
    if dependent:
        earned = max(ZERO, h["pwages"] + h["psemp"] - l27)
        standard = min(standard, earned + 300 if earned > 600 else F(900))
    boxes = (h["page"] >= 65) + (joint and h["sage"] >= 65)
    standard += boxes * fig["box"] + min(h["proptax"], F(fig["realty"]))

    # Itemized Deductions Worksheet: nothing here is medical, investment
    # interest or a casualty loss, so line 3 is the whole total.
    total = h["proptax"] + h["otheritem"] + h["mortgage"]
    l11 = ZERO
    if total > 0 and agi > fig["itemized"]:
        l9 = min(pct(total, 80), pct(agi - fig["itemized"], 3))
        l11 = l9 - cents(l9 / F(3, 2))
    itemized = total - l11
    itemizing = itemized > standard                 # a tie keeps the standard one
    l40 = itemized if itemizing else standard
    l41 = agi - l40

    # Deduction for Exemptions Worksheet.
    count = (0 if dependent else 1) + joint + h["depx"]
    full = 3500 * count
    l42 = F(full)
    if agi > fig["exempt"]:
        over = agi - fig["exempt"]
        if over > fig["last"]:
            l42 = F(2333 * count)
        else:
            steps = math.ceil(over / fig["step"])
            l42 = full - cents(F(full * 2 * steps, 100) / 3)
    l43 = max(ZERO, l41 - l42)

    gains = h["dividends"] + max(ZERO, min(h["ltcg"], net_gain))
    l44, ordinary = capital_gain_worksheet(l43, gains, status)
    amti, amt = form_6251(l41 if itemizing else agi,
                          h["proptax"] + h["otheritem"] if itemizing else ZERO,
                          l11 if itemizing else ZERO, gains, ordinary, l44, status)
    return dict(v10=agi, v11=l19, v12=l20b, v13=ZERO if itemizing else standard, v14=l42,
                v15=full - l42, v16=l11 if itemizing else ZERO, v17=itemized if itemizing else ZERO,
                v18=l43, v19=usual_tax(l43, status), v26=amti, v27=amt, v28=l44)


def household(mstat, page=40, sage=0, depx=0, ages=(), **amounts):
    """A household in dollars (numbers or strings), every amount not named 0."""
    h = dict(mstat=mstat, page=page, sage=sage, depx=depx)
    h.update(("age%d" % (i + 1), (list(ages) + [0, 0, 0])[i]) for i in range(3))
    for name in AMOUNTS:
        h[name] = F(str(amounts.pop(name, 0)))
    assert not amounts, amounts
    return h


def worked():
    """The households the issue works out, with what it says they give."""
    return [
        (household(1, 40, pwages=60000),
         dict(v10="60000.00", v13="5450.00", v14="3500.00", v17="0.00", v18="51050.00",
              v28="9113.00", v27="0.00")),
        (household(2, 70, 68, dividends=5000, intrec=10000, pensions=30000, gssi=25000, proptax=2000),
         dict(v10="62475.00", v13="14000.00", v14="7000.00", v17="0.00", v18="41475.00",
              v28="4669.00", v27="0.00")),
        (household(1, 30, depx=1, ages=[3], pwages=60000),
         dict(v10="60000.00", v13="8000.00", v14="7000.00", v17="0.00", v18="45000.00",
              v28="6319.00", v27="0.00")),
        (household(2, 45, 45, 2, [10, 12], pwages=300000, swages=200000, dividends=20000,
                   intrec=5000, ltcg=50000, proptax=15000, otheritem=40000, mortgage=30000),
         dict(v16="4150.50", v14="9332.00")),
    ]


def edges():
    """Each rule's edges, a cent either side where a cent matters."""
    H = household
    e = F(1, 100)
    # Social Security: provisional income at each base and second amount.
    for mstat, depx, half, amounts in [(1, 0, 5000, (25000, 34000)), (1, 1, 5000, (25000, 34000)),
                                       (2, 0, 10000, (32000, 44000))]:
        for point in amounts:
            for d in (-e, 0, e):
                yield H(mstat, 66, 66 if mstat == 2 else 0, depx, [5] * depx,
                        gssi=2 * half, pensions=point - half + d)
    for d in (-e, 0, e):      # separately: any provisional income over $0
        yield H(6, 66, gssi=1000, nonprop=-500 + d)
    yield H(6, 66, gssi=1000, pensions=30000)
    yield H(1, 70, gssi=40000, pensions=100000)                         # 85% of benefits caps
    # Real estate taxes on the standard deduction.
    for mstat, cap in [(1, 500), (2, 1000), (6, 500), (8, 500)]:
        for tax in (cap - e, cap, cap + e):
            yield H(mstat, 40, 40 if mstat == 2 else 0, pwages=40000, proptax=tax)
    # A dependent's standard deduction: earned income about $600, the basic.
    for wages in ("599.99", "600", "600.01", "5149.99", "5150", "5150.01", "20000"):
        yield H(8, 17, pwages=wages)
    yield H(8, 17, intrec=3000)
    yield H(8, 19, psemp=3000, intrec=200)
    yield H(8, 70, pensions=8000)                                      # a box on $900
    for mstat in (1, 2, 6):                                            # one box each
        yield H(mstat, 65, 64 if mstat == 2 else 0, pwages=30000)
    # The itemized limitation just over its threshold, and its 80% cap.
    for mstat, floor in [(1, 159950), (6, 79975)]:
        for d in (0, e, 2 * e, 50):
            yield H(mstat, pwages=floor + d, otheritem=15000, mortgage=8000)
    yield H(1, pwages=1000000, mortgage=10000)
    yield H(1, pwages=40000, proptax=2000, otheritem=3950)             # itemized equals standard
    # Each branch of the exemption phase-out.
    for mstat, depx, floor, step, last in [(1, 0, 159950, 2500, 122500), (2, 2, 239950, 2500, 122500),
                                           (6, 1, 119975, 1250, 61250), (1, 3, 199950, 2500, 122500)]:
        for over in (0, e, step, step + e, last, last + e):
            yield H(mstat, 40, 40 if mstat == 2 else 0, depx, [8] * depx, pwages=floor + over)
    # Taxable income at the Tax Table's end.
    for wages in ("108949.99", "108950", "108950.01"):
        yield H(1, pwages=wages)
    # Form 6251: the exemption's phase-out start, its end, the 26%/28% step.
    for mstat, start, gone, step in [(1, 112500, 297300, 199460), (2, 150000, 429800, 225960),
                                     (6, 75000, 214900, 112980)]:
        for point in (start, gone, step):
            for d in (-e, 0, e, 2 * e):
                yield H(mstat, 40, 40 if mstat == 2 else 0, pwages=point + d + 8000,
                        proptax=3000, otheritem=40000, mortgage=8000)
    for wages in (214900, "214900.01", "214900.04", 300000, 400000):   # separately, the add-back
        yield H(6, pwages=wages)
    yield H(1, pwages=150000, dividends=40000, ltcg=60000, otheritem=30000)
    yield H(2, 50, 50, pwages=20000, dividends=100000, ltcg=200000, otheritem=10000)
    # Capital losses over the limit, and the net capital gain's two lines.
    for mstat, stcg, ltcg in [(1, -5000, 0), (1, 0, -10000), (1, -1000, "-2000.01"), (1, -1000, -2000),
                              (1, 5000, -9000), (6, 0, -1500), (6, 0, "-1500.01"), (6, -4000, 0),
                              (1, 10000, -2000), (1, -2000, 10000), (2, -20000, 15000)]:
        yield H(mstat, 40, 40 if mstat == 2 else 0, pwages=50000, dividends=1000, stcg=stcg, ltcg=ltcg)
    # Self-employment: line 4 either side of $400, over $102,000 with wages.
    for profit in ("433.12", "433.13", "433.14", "-5000", "10000", "120000", "60000"):
        for wages in (0, 50000, 92765, 110000):
            yield H(1, pwages=wages, psemp=profit)
    yield H(2, 45, 45, pwages=90000, ssemp=50000)
    yield H(2, 45, 45, pwages=150000, psemp=30000, swages=20000, ssemp=120000)
    yield H(1, psemp=-50000, intrec=1000, nonprop=-2000)               # AGI below zero
    yield H(1, pwages=30000, nonprop=-2000, otherprop=5000, pui=4000)


def money(rng, top):
    """Cents up to top dollars, whole dollars half the time."""
    c = rng.randint(0, int(top * 100))
    return F(c // 100 if rng.random() < 0.5 else F(c, 100))


def sample(rng):
    """A varied household: every status, 0 to 4 dependents, incomes from a
    few thousand to millions, itemizers with state taxes (the AMT payers)."""
    mstat = rng.choice([1, 1, 2, 2, 6, 8])
    joint = mstat == 2
    depx = 0 if mstat == 8 else rng.choice([0, 0, 1, 2, 3, 4])
    page = rng.randint(15, 23) if mstat == 8 and rng.random() < 0.8 else rng.randint(18, 90)
    sage = rng.randint(18, 90) if joint else 0
    scale = rng.choice([15000, 40000, 80000, 150000, 300000, 600000] + [3000000] * (rng.random() < 0.1))
    if mstat == 8:
        scale = rng.choice([5000, 15000, 40000])
    pick = lambda p, top: money(rng, top) if rng.random() < p else ZERO  # noqa: E731
    amounts = dict(pwages=pick(0.8, scale), swages=pick(0.6, scale) if joint else ZERO,
                   psemp=pick(0.15, scale), ssemp=pick(0.1, scale) if joint else ZERO,
                   dividends=pick(0.3, scale / 5), intrec=pick(0.4, scale / 10),
                   stcg=pick(0.15, scale / 2), ltcg=pick(0.2, scale / 2),
                   otherprop=pick(0.15, scale / 5), nonprop=pick(0.15, scale / 10),
                   pensions=pick(0.6 if page >= 60 else 0.1, 60000),
                   gssi=pick(0.8 if page >= 62 else 0.05, 40000), pui=pick(0.08, 15000),
                   sui=pick(0.08, 15000) if joint else ZERO, transfers=pick(0.1, 10000),
                   rentpaid=pick(0.1, 20000), childcare=pick(0.1, 8000) if depx else ZERO)
    for name in ("psemp", "stcg", "ltcg", "nonprop"):                  # losses now and then
        if rng.random() < 0.3:
            amounts[name] = -amounts[name]
    if rng.random() < 0.45:
        amounts.update(proptax=pick(0.9, scale / 20), otheritem=pick(0.9, scale / 8),
                       mortgage=pick(0.8, scale / 6))
    ages = [rng.randint(1, 18) for _ in range(min(depx, 3))]
    h = household(mstat, page, sage, depx, ages)
    h.update(amounts)
    return h


def text(q, short=False):
    """Whole cents as a plain decimal with two places; short drops them from
    whole dollars (the inputs)."""
    c = q * 100
    assert c.denominator == 1, q
    sign, c = "-" if c < 0 else "", abs(int(c))
    if short and c % 100 == 0:
        return "%s%d" % (sign, c // 100)
    return "%s%d.%02d" % (sign, c // 100, c % 100)


def main():
    out = sys.argv[1]
    given = worked()
    rng = random.Random(2008)
    homes = [h for h, _ in given] + list(edges()) + [sample(rng) for _ in range(3200)]
    rows, results = [",".join(INPUTS)], ["taxsimid," + ",".join(OUTPUTS)]
    faults, amt, itemizers = [], 0, 0
    for i, h in enumerate(homes, 1):
        v = form_1040(h)
        row = [i, 2008, 0, h["mstat"], h["page"], h["sage"], h["depx"], h["age1"], h["age2"], h["age3"]]
        rows.append(",".join([str(x) for x in row] + [text(h[a], True) for a in AMOUNTS] + ["2"]))
        results.append(",".join([str(i)] + [text(v[k]) for k in OUTPUTS]))
        amt += v["v27"] > 0
        itemizers += v["v17"] > 0
        if i <= len(given):
            faults += ["household %d: %s is %s, the issue says %s" % (i, k, text(v[k]), want)
                       for k, want in given[i - 1][1].items() if text(v[k]) != want]
    if form_1040(given[3][0])["v27"] <= 0:
        faults.append("household 4: no AMT, the issue says it pays some")
    if faults:
        sys.exit("\n".join(faults))
    for name, lines in [("taxsim_cases.csv", rows), ("taxsim_cases.expected.csv", results)]:
        with open(os.path.join(out, name), "w", newline="\n") as file:
            file.write("\n".join(lines) + "\n")
    print("taxsim_cases.csv: %d households, %d pay AMT, %d itemize" % (len(homes), amt, itemizers))


if __name__ == "__main__":
    main()
