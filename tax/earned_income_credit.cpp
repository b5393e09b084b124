// SPDX-License-Identifier: MIT
// The earned income credit (2008 Form 1040 line 64a), read from the EIC
// Table as a return reads it. The Table's rows are $50 wide; each holds the
// credit at its midpoint, worked from the unrounded most (7.65% of $5,720 is
// $437.58), to the whole dollar, halves up, except that a row holding the
// point where the credit stops rising or starts to fall holds the most, and
// the last row ends where the credit does. The worksheet takes the Table's
// figure for the earned income and, from the AGI at which it says to look,
// the smaller of that and the figure for the AGI.
#include <algorithm>
#include <initializer_list>

#include "figures_2008.hpp"
#include "money.hpp"
#include "worksheets.hpp"

namespace tax {
namespace {

constexpr long long row_width = 50;

}  // namespace

cents eic_table(cents at, int children, bool joint) {
  const eic_figures& e = eic_2008[std::min(children, 2)];
  const long long phase_out =
      e.phase_out +
      (joint ? figures_of(filing_status::married_filing_jointly).of(eic_joint_extra) / 100 : 0);
  // In units of 1/20000 of a dollar: a rate in basis points times an amount
  // in half dollars.
  const long long most = e.rate_in * e.earned_amount * 2;
  const auto credit_at = [&](long long halves) {
    const long long rising = std::min(e.rate_in * halves, most);
    return std::max(0LL, rising - e.rate_out * std::max(0LL, halves - 2 * phase_out));
  };
  // Where the credit ends, to the nearest dollar as the Table's last row
  // says: the phase-out start plus the most over the rate.
  const long long end = phase_out + (most + e.rate_out) / (2 * e.rate_out);
  const long long whole = at / 100;
  if (at < 100 || whole >= end) {
    return 0;
  }
  const long long start = whole / row_width * row_width;
  const long long stop = std::min(start + row_width, end);
  const std::initializer_list<long long> kinks = {e.earned_amount, phase_out};
  const bool kinked = std::any_of(kinks.begin(), kinks.end(),
                                  [&](long long kink) { return start <= kink && kink < stop; });
  // The midpoint, in half dollars, or the most.
  const long long value = kinked ? most : credit_at(start + stop);
  return (value + 10000) / 20000 * 100;  // whole dollars, halves up
}

void earned_income_credit_worksheet(const household& h, tax_return& r) {
  const bool joint = h.status == filing_status::married_filing_jointly;
  const int children = h.eic_children;
  const bool working_age =
      (h.age >= 25 && h.age < 65) || (joint && h.spouse_age >= 25 && h.spouse_age < 65);
  const cents investment = h.interest + h.qualified_dividends + at_least_zero(r[line::f1040_13]) +
                           at_least_zero(h.other_property_income);
  const cents earned = earned_income(h, false, r) + earned_income(h, true, r);
  if (h.status == filing_status::married_filing_separately || h.dependent ||
      investment > eic_investment_limit || (children == 0 && !working_age) || earned <= 0) {
    return;
  }
  r[line::ei_1] = earned;
  r[line::ei_2] = eic_table(earned, children, joint);
  r[line::ei_6] = r[line::ei_2];
  if (r[line::ei_2] > 0) {
    const eic_figures& e = eic_2008[std::min(children, 2)];
    const cents look_from =
        dollars(e.worksheet_agi) + (joint ? figures_of(h.status).of(eic_joint_extra) : 0);
    if (r[line::f1040_37] != earned && r[line::f1040_37] >= look_from) {
      r[line::ei_3] = r[line::f1040_37];
      r[line::ei_5] = eic_table(r[line::ei_3], children, joint);
      r[line::ei_6] = std::min(r[line::ei_2], r[line::ei_5]);
    }
  }
  r[line::f1040_64a] = r[line::ei_6];
}

}  // namespace tax
