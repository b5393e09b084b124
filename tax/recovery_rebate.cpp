// SPDX-License-Identifier: MIT
// The recovery rebate credit (2008 Form 1040 line 70, IRC section 6428):
// the net income tax liability, at most $600 ($1,200 jointly); at least $300
// ($600), and $300 more for each child who qualifies for the child tax
// credit, for a filer with $3,000 of earned income and benefits, or with a
// tax and more gross income than the filing threshold; less 5% of AGI over
// $75,000 ($150,000), and less the economic stimulus payment already
// received. None for a filer someone can claim as a dependent.
#include <algorithm>

#include "figures_2008.hpp"
#include "money.hpp"
#include "worksheets.hpp"

namespace tax {

void recovery_rebate_worksheet(const household& h, tax_return& r) {
  if (h.dependent) {
    return;
  }
  const status_figures f = figures_of(h.status);
  r[line::rr_1] = r[line::f1040_46];
  r[line::rr_2] = r[line::f1040_48] + r[line::f1040_49];
  r[line::rr_3] = at_least_zero(r[line::rr_1] - r[line::rr_2]);
  r[line::rr_4] = std::min<cents>(r[line::rr_3], f.of(rebate_most));
  const cents earned = at_least_zero(earned_income(h, false, r) + earned_income(h, true, r));
  r[line::rr_5] = earned + h.social_security;
  const bool qualifies = r[line::rr_5] >= rebate_qualifying_income ||
                         (r[line::rr_3] > 0 && r[line::f1040_22] > f.of(gross_income_test));
  r[line::rr_6] = qualifies ? f.of(rebate_floor) : 0;
  r[line::rr_7] = qualifies ? rebate_per_child * h.children_under_17 : 0;
  r[line::rr_8] = std::max(r[line::rr_4], r[line::rr_6]) + r[line::rr_7];
  r[line::rr_9] = times(at_least_zero(r[line::f1040_37] - f.of(rebate_phase_out)), 5, 100);
  r[line::rr_10] = at_least_zero(r[line::rr_8] - r[line::rr_9]);
  r[line::rr_11] = h.stimulus_payment;
  r[line::rr_12] = at_least_zero(r[line::rr_10] - r[line::rr_11]);
  r[line::f1040_70] = r[line::rr_12];
}

}  // namespace tax
