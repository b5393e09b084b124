#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The whole return to the tax after credits, worked out apart from the
library, as a researcher's TAXSIM 35 file and the columns it must give: writes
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
OUTPUTS = ("fiitax fica frate ficar tfica v10 v11 v12 v13 v14 v15 v16 v17 v18 v19 v22 v23 v24 "
           "v25 v26 v27 v28 v29").split()

# The 2008 figures of each status: standard deduction (basic, each 39a box,
# real estate taxes at most), where the itemized limitation and the exemption
# phase-out start, the phase-out's step and where $2,333 an exemption takes
# over, the capital loss allowed, the Social Security base and second amounts
# (None: lived with the spouse, 85% of everything), Form 6251's exemption,
# where it starts to shrink and where 28% starts, the top of the 15%
# bracket, below which dividends and gains pay 0%; where the child tax credit
# and the recovery rebate start to shrink, and the total income over which a
# filer with some liability gets the rebate's floor.
FIGURES = {
    "single": dict(basic=5450, box=1350, realty=500, itemized=159950, exempt=159950,
                   step=2500, last=122500, loss=3000, ss=(25000, 9000),
                   amt_exemption=46200, amt_floor=112500, amt_26=175000, top=32550,
                   ctc=75000, rebate=75000, gross=8950),
    "married-jointly": dict(basic=10900, box=1050, realty=1000, itemized=159950,
                            exempt=239950, step=2500, last=122500, loss=3000,
                            ss=(32000, 12000), amt_exemption=69950, amt_floor=150000,
                            amt_26=175000, top=65100, ctc=110000, rebate=150000, gross=17900),
    "married-separately": dict(basic=5450, box=1050, realty=500, itemized=79975,
                               exempt=119975, step=1250, last=61250, loss=1500, ss=None,
                               amt_exemption=34975, amt_floor=75000, amt_26=87500,
                               top=32550, ctc=55000, rebate=75000, gross=8950),
    "head-of-household": dict(basic=8000, box=1350, realty=500, itemized=159950,
                              exempt=199950, step=2500, last=122500, loss=3000,
                              ss=(25000, 9000), amt_exemption=46200, amt_floor=112500,
                              amt_26=175000, top=43650, ctc=75000, rebate=75000, gross=11500),
}
# The earned income credit's columns (no child, one, two or more): the rate
# it rises at and the earned income where it stops rising, the rate it falls
# at and where it starts to fall ($3,000 later on a joint return), and the
# AGI from which the worksheet also looks AGI up ($3,000 more jointly).
EIC = [(F("0.0765"), 5720, F("0.0765"), 7160, 7200),
       (F("0.34"), 8580, F("0.1598"), 15740, 15750),
       (F("0.40"), 12060, F("0.2106"), 15740, 15750)]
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


def children(h):
    """Each dependent's age: age1 to age3 for the first three, 12 where it
    is not given (0), as a TAXSIM file means it."""
    given = [h["age1"], h["age2"], h["age3"]]
    return [given[i] if i < 3 and given[i] > 0 else 12 for i in range(h["depx"])]


def fica(wages):
    """One side's social security and Medicare on one earner's wages: 6.2% of
    the first $102,000 and 1.45% of all, each rounded."""
    return pct(min(wages, F(102000)), "6.2") + pct(wages, "1.45")


def form_2441(young, expenses, earner, spouse, agi, l46):
    """Line 48, Form 2441 Part II: young is how many children are under 13;
    earner and spouse are lines 4 and 5 (the filer's twice unless joint)."""
    l3 = min(expenses, F(3000 if young == 1 else 6000))
    l6 = min(l3, earner, spouse)                    # lines 4 and 5
    steps = math.ceil(max(ZERO, agi - 15000) / 2000)  # each $2,000 or part
    l8 = max(20, 35 - steps)
    return min(pct(l6, l8), l46)                    # line 9, line 46 the limit


def schedule_r(aged, joint, nontaxable, agi, limit):
    """Line 49, Part III: aged is how many of the filers are 65 or older."""
    l10 = F(7500 if aged == 2 else 5000)
    l17 = pct(max(ZERO, agi - (10000 if joint else 7500)), 50)
    l19 = l10 - (nontaxable + l17)
    if l19 <= 0:
        return ZERO
    return min(pct(l19, 15), limit)


def child_tax_credit(kids, agi, status, limit):
    """Line 52: $1,000 a child less $50 for each $1,000 or part of AGI over
    the status's start. Returns the credit before the limit (Form 8812's
    line 1) and line 52."""
    credit = F(1000 * kids)
    over = agi - FIGURES[status]["ctc"]
    if over > 0:
        credit = max(ZERO, credit - 50 * math.ceil(over / 1000))
    return credit, min(credit, limit)


def form_8812(l1, l2, earned, kids, withheld, l27, eic):
    """Line 66: what line 52 could not use, up to 15% of earned income over
    $8,500; with three children or more, up to the social security and
    Medicare taxes paid less the EIC where that is larger (Part II)."""
    l3 = l1 - l2
    if l3 <= 0:
        return ZERO
    l6 = pct(max(ZERO, earned - 8500), 15)
    if kids < 3 or l6 >= l3:
        return min(l3, l6)
    l11 = max(ZERO, withheld + l27 - eic)           # lines 7 to 11
    return min(l3, max(l6, l11))


def eic_table(x, column, joint):
    """The 2008 EIC Table's amount for x: rows $50 wide, each the credit at
    its midpoint from the unrounded maximum, rounded to the dollar (halves
    up); the rows holding a kink print the maximum, the last row stops at the
    dollar where the credit ends, as the instructions print it, and under $1
    there is none."""
    rate, top, fall, start, _ = EIC[column]
    start += 3000 * joint
    most = rate * top
    end = math.floor(start + most / fall + F(1, 2))  # as published: $33,995, $38,646
    if x < 1 or x >= end:
        return ZERO
    low = math.floor(x / 50) * 50
    if low <= top < low + 50 or low <= start < low + 50:
        return F(math.floor(most + F(1, 2)))
    mid = F(low + min(low + 50, end)) / 2
    credit = min(rate * mid, most) if mid <= start else most - fall * (mid - start)
    return F(math.floor(max(ZERO, credit) + F(1, 2)))


def earned_income_credit(h, status, kids, earned, agi, investment):
    """Line 64a, Worksheet B: the Table's amount for earned income, and for
    AGI too where AGI is past the worksheet's point and differs."""
    joint = status == "married-jointly"
    if status == "married-separately" or h["mstat"] == 8 or investment > 2950:
        return ZERO
    ages = [h["page"] or 40] + ([h["sage"] or 40] if joint else [])
    if kids == 0 and not any(25 <= age <= 64 for age in ages):
        return ZERO
    column = min(kids, 2)
    credit = eic_table(earned, column, joint)
    if credit > 0 and agi >= EIC[column][4] + 3000 * joint and agi != earned:
        credit = min(credit, eic_table(agi, column, joint))
    return credit


def recovery_rebate(status, liability, qualifying, l22, kids, agi):
    """Line 70: the net income tax liability up to $600 ($1,200 jointly); at
    least $300 ($600) and $300 a child where qualifying income reaches $3,000
    or there is liability and total income over the filing threshold; less 5%
    of AGI over the start. No payment received is in the file."""
    fig = FIGURES[status]
    joint = status == "married-jointly"
    credit = min(liability, F(1200 if joint else 600))
    if qualifying >= 3000 or (liability > 0 and l22 > fig["gross"]):
        credit = max(credit, F(600 if joint else 300)) + 300 * kids
    return max(ZERO, credit - pct(max(ZERO, agi - fig["rebate"]), 5))


def form_1040(h):
    """Every line of one household's return; returns the output columns but
    the marginal rates."""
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
    se = [schedule_se(h["psemp"], h["pwages"]), schedule_se(h["ssemp"], h["swages"])]
    half = [pct(tax, 50) for tax in se]
    l27 = half[0] + half[1]
    l36 = l27 + max(ZERO, -h["nonprop"])
    l20b = taxable_social_security(h, fig, other_income, l36)
    l22 = other_income + l20b
    agi = l22 - l36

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
    gains = h["dividends"] + max(ZERO, min(h["ltcg"], net_gain))

    # What does not hang on the deduction: earned income (each spouse's, and
    # the household's for the EIC, Form 8812 and the rebate), the children
    # each credit counts, the EIC, the payroll taxes.
    own = [h["pwages"] + h["psemp"] - half[0], h["swages"] + h["ssemp"] - half[1]]
    earned = max(ZERO, own[0] + own[1])
    ages = [] if dependent else children(h)
    young, under17 = sum(a <= 12 for a in ages), sum(a <= 16 for a in ages)
    investment = h["intrec"] + h["dividends"] + max(ZERO, l13) + max(ZERO, h["otherprop"])
    l64a = earned_income_credit(h, status, sum(a <= 18 for a in ages), earned, agi, investment)
    employee = fica(h["pwages"]) + fica(h["swages"])
    l57 = se[0] + se[1]
    aged = (h["page"] >= 65) + (joint and h["sage"] >= 65)

    def lines_40_on(itemizing):
        l40 = itemized if itemizing else standard
        l41 = agi - l40
        l43 = max(ZERO, l41 - l42)
        l44, ordinary = capital_gain_worksheet(l43, gains, status)
        amti, amt = form_6251(l41 if itemizing else agi,
                              h["proptax"] + h["otheritem"] if itemizing else ZERO,
                              l11 if itemizing else ZERO, gains, ordinary, l44, status)
        l46 = l44 + amt
        l48 = l49 = ZERO
        if young and h["childcare"] > 0 and status != "married-separately":
            l48 = form_2441(young, h["childcare"], max(ZERO, own[0]),
                            max(ZERO, own[1 if joint else 0]), agi, l46)
        if aged and status != "married-separately":
            l49 = schedule_r(aged, joint, h["gssi"] - l20b, agi, l46 - l48)
        ctc, l52 = child_tax_credit(under17, agi, status, l46 - l48 - l49)
        l56 = max(ZERO, l46 - (l48 + l49 + l52))
        l66 = form_8812(ctc, l52, earned, under17, employee, l27, l64a)
        l70 = ZERO if dependent else recovery_rebate(status, l46 - l48 - l49, earned + h["gssi"],
                                                     l22, under17, agi)
        return dict(fiitax=l56 - l64a - l66 - l70, fica=2 * employee + l57, tfica=employee + l57,
                    v10=agi, v11=l19, v12=l20b, v13=ZERO if itemizing else standard, v14=l42,
                    v15=full - l42, v16=l11 if itemizing else ZERO,
                    v17=itemized if itemizing else ZERO, v18=l43, v19=usual_tax(l43, status),
                    v22=l52, v23=l66, v24=l48, v25=l64a, v26=amti, v27=amt, v28=l44,
                    v29=2 * employee + l57, l49=l49, l70=l70, elected=False)

    # The larger deduction (a tie keeps the standard one), unless the other
    # gives less tax after credits: a filer may elect either.
    larger = itemized > standard
    chosen = lines_40_on(larger)
    if total > 0:
        other = lines_40_on(not larger)
        if other["fiitax"] < chosen["fiitax"]:
            chosen = dict(other, elected=True)
    return chosen


def columns(h):
    """The output columns, with the marginal rates: the change in fiitax and
    fica when the filer earns $100 more in wages, the return worked again,
    which in per cent is the change in dollars."""
    v = form_1040(h)
    more = form_1040(dict(h, pwages=h["pwages"] + 100))
    return dict(v, frate=more["fiitax"] - v["fiitax"], ficar=more["fica"] - v["fica"])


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
        # The tax after credits: the EIC from its Table's row, the rebate.
        (household(1, 30, pwages=12000),
         dict(v28="308.00", v25="65.00", fiitax="-65.00", v22="0.00", v23="0.00", v24="0.00")),
        (household(1, 30, depx=1, ages=[3], pwages=30000),
         dict(v28="1681.00", fiitax="-853.00", v22="1000.00", v23="0.00", v24="0.00",
              v25="634.00")),
        (household(1, 30, depx=2, ages=[5, 8], pwages=15000, childcare=3000),
         dict(v28="0.00", fiitax="-6699.00", v22="0.00", v23="975.00", v24="0.00",
              v25="4824.00")),
    ]


def published():
    """2008 examples worked on their line values: the EIC Table's own
    (single, one child, $2,455 gives $842) and Publication 17's Amy Brown
    (two children, line 46 $1,334, a care credit of $225, earned income
    $30,350: child tax credit $1,109 and additional $891; no Tax Table row
    of any status gives $1,334, so no household here can)."""
    faults = []
    if eic_table(F(2455), 1, False) != 842:
        faults.append("EIC Table: $2,455, one child gives %s, the Table says 842"
                      % eic_table(F(2455), 1, False))
    ctc, l52 = child_tax_credit(2, F(30350), "head-of-household", F(1334) - 225)
    l66 = form_8812(ctc, l52, F(30350), 2, fica(F(30350)), ZERO, ZERO)
    if (l52, l66) != (1109, 891):
        faults.append("Amy Brown: lines 52 and 66 are %s and %s, the example says 1109 and 891"
                      % (text(l52), text(l66)))
    return faults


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


def credit_edges():
    """Each credit's edges: a cent either side, and a dollar at the steps of
    $1,000 or $2,000 or part."""
    H = household
    e = F(1, 100)
    near = (-1, -e, 0, e, 1)
    # Form 2441: the rate's steps with one child, two over $6,000 of care,
    # a spouse who earns less or nothing, dependents' ages (0 counts as 12).
    for agi in (15000, 17000, 29000, 43000):
        for d in near:
            yield H(1, 30, 0, 1, [4], pwages=agi + d, childcare=100)
    for d in near:
        yield H(1, 30, 0, 2, [4, 9], pwages=43000 + d, childcare=8000)
    yield H(2, 35, 35, 2, [2, 6], pwages=50000, swages=2500, childcare=7000)
    yield H(2, 35, 35, 2, [2, 6], pwages=50000, childcare=7000)
    yield H(2, 35, 35, 1, [6], pwages=50000, ssemp=-3000, swages=1000, childcare=2000)
    yield H(6, 35, 0, 1, [3], pwages=40000, childcare=3000)            # separately: none
    for ages in ([13, 0], [13, 14], [13, 14, 15]):
        yield H(1, 35, 0, len(ages) + (len(ages) == 3), ages, pwages=40000, childcare=5000)
    # Schedule R: line 19 about 0 (single, joint with one or two 65 or
    # older), nontaxable benefits, the tax as the limit, separately.
    for mstat, page, sage, end in [(1, 70, 0, 17500), (2, 70, 50, 20000), (2, 0, 66, 20000),
                                   (2, 70, 66, 25000)]:
        for d in (-1000, -e, 0, e):
            yield H(mstat, page, sage, pensions=end + d)
    for benefits in (1000, 3000):
        yield H(1, 70, pensions=12000, gssi=benefits)
    yield H(1, 66, pensions=13000)
    yield H(6, 70, pensions=12000)
    # The child tax credit's phase-out: its start, its first $1,000, its end.
    for mstat, depx, start in [(1, 2, 75000), (2, 2, 110000), (6, 1, 55000), (2, 1, 110000)]:
        for point in (start, start + 1000, start + 20000 * depx):
            for d in near:
                yield H(mstat, 40, 40 if mstat == 2 else 0, depx, [10] * depx, pwages=point + d)
    yield H(1, 40, 0, 2, [16, 17], pwages=40000)                        # one under 17
    # Form 8812 with three children: taxes paid beat line 6 where no EIC
    # takes them (investment income, separately), line 27 counted; and not.
    yield H(1, 35, 0, 3, [3, 6, 9], pwages=14000, intrec=3000)
    yield H(6, 35, 0, 3, [3, 6, 9], pwages=12000)
    yield H(6, 35, 0, 4, [3, 6, 9], pwages=12000, psemp=3000)
    yield H(2, 35, 35, 3, [1, 2, 16], pwages=9000, swages=9000, intrec=3000)
    yield H(1, 35, 0, 3, [3, 6, 9], pwages=25000)
    for wages in (8500, "8500.01", 8400):
        yield H(1, 35, 0, 2, [3, 6], pwages=wages)
    # The EIC Table: the rows about the end of the rise, the start of the
    # fall and the end, each column, single and joint.
    for column, (rate, top, fall, start, worksheet) in enumerate(EIC):
        for joint in (0, 1):
            begin = start + 3000 * joint
            end = cents(begin + rate * top / fall)
            points = set()
            for p in (top, begin, end):
                low = math.floor(p / 50) * 50
                points |= {x + d for x in (low, low + 50, p) for d in (-e, 0, e)}
            for x in sorted(points):
                yield H(2 if joint else 1, 30, 30 if joint else 0, column, [5, 9][:column], pwages=x)
            # Where the worksheet looks AGI up too.
            for d in (-e, 0):
                yield H(2 if joint else 1, 30, 30 if joint else 0, column, [5, 9][:column],
                        pwages=worksheet + 3000 * joint - 200, intrec=200 + d)
    yield H(1, 30, 0, 3, [5, 9, 0], pwages=20000)
    for d in (0, e):                                                   # investment income
        yield H(1, 30, 0, 1, [5], pwages=10000, intrec=2950 + d)
        yield H(1, 30, 0, 1, [5], pwages=10000, dividends=1000, ltcg=1950 + d, otherprop=-500)
    for mstat, page, sage in [(1, 24, 0), (1, 25, 0), (1, 64, 0), (1, 65, 0), (1, 0, 0),
                              (2, 24, 66), (2, 66, 64), (2, 70, 70), (2, 0, 0), (8, 30, 0)]:
        yield H(mstat, page, sage, pwages=6000)                         # no child: the ages
    yield H(1, 30, 0, 1, [5], pwages=20000, psemp=-25000)               # earned income below 0
    yield H(1, 30, 0, 2, [5, 9], psemp=10000)
    # The recovery rebate: qualifying income about $3,000 without liability,
    # the $300 floor, liability and total income about the filing threshold
    # (itemizing less to get there), the phase-out, a dependent.
    for d in (-e, 0, e):
        yield H(1, 70, pwages=3000 + d)
        yield H(2, 70, 70, gssi=3000 + d)
    yield H(1, 30, pwages=9500)
    yield H(2, 30, 30, 1, [4], pwages=20000)
    for d in (0, e):
        yield H(1, 30, pensions=8950 + d, otheritem=4000)
        yield H(1, 40, 0, 1, [5], pensions=11500 + d, otheritem=4000)
        yield H(2, 40, 40, pensions=17900 + d, otheritem=6000)
    yield H(1, 30, pensions=8960, otheritem=6000)                       # standard, the smaller
    for mstat, depx, start, end in [(1, 0, 75000, 87000), (2, 0, 150000, 174000),
                                    (1, 2, 75000, 99000)]:
        for point in (start, end):
            for d in (-e, 0, e, F("0.09"), F("0.10")):
                yield H(mstat, 40, 40 if mstat == 2 else 0, depx, [5] * depx, pwages=point + d)
    yield H(8, 20, pwages=20000)
    # FICA: each earner's wages about $102,000, two earners over it.
    for d in (-e, 0, e):
        yield H(1, pwages=102000 + d)
    yield H(2, 40, 40, pwages=150000, swages=120000)
    yield H(2, 40, 40, pwages="101999.99", swages="102000.01", psemp=5000, ssemp=5000)


def money(rng, top):
    """Cents up to top dollars, whole dollars half the time."""
    c = rng.randint(0, int(top * 100))
    return F(c // 100 if rng.random() < 0.5 else F(c, 100))


def sample(rng):
    """A varied household: every status, 0 to 4 dependents aged 0 to 20 (0:
    not given) with care expenses now and then, incomes from a few thousand
    to millions, itemizers with state taxes (the AMT payers)."""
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
                   rentpaid=pick(0.1, 20000), childcare=pick(0.3, 8000) if depx else ZERO)
    for name in ("psemp", "stcg", "ltcg", "nonprop"):                  # losses now and then
        if rng.random() < 0.3:
            amounts[name] = -amounts[name]
    if rng.random() < 0.45:
        amounts.update(proptax=pick(0.9, scale / 20), otheritem=pick(0.9, scale / 8),
                       mortgage=pick(0.8, scale / 6))
    ages = [rng.randint(0, 20) for _ in range(min(depx, 3))]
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
    homes = ([h for h, _ in given] + list(edges()) + list(credit_edges())
             + [sample(rng) for _ in range(3200)])
    rows, results = [",".join(INPUTS)], ["taxsimid," + ",".join(OUTPUTS)]
    faults = published()
    count = dict.fromkeys(["v27", "v17", "elected", "v22", "v23", "v24", "l49", "v25", "l70"], 0)
    for i, h in enumerate(homes, 1):
        v = columns(h)
        row = [i, 2008, 0, h["mstat"], h["page"], h["sage"], h["depx"], h["age1"], h["age2"], h["age3"]]
        rows.append(",".join([str(x) for x in row] + [text(h[a], True) for a in AMOUNTS] + ["2"]))
        results.append(",".join([str(i)] + [text(v[k]) for k in OUTPUTS]))
        for name in count:
            count[name] += v[name] > 0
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
    print("taxsim_cases.csv: %d households, %d pay AMT, %d itemize (%d the smaller deduction or "
          "the standard over a larger), %d child tax credits, %d additional, %d care credits, "
          "%d elderly, %d EIC, %d rebates"
          % ((len(homes),) + tuple(count.values())))


if __name__ == "__main__":
    main()
