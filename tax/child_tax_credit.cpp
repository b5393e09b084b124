// SPDX-License-Identifier: MIT
// The child tax credit (2008 Form 1040 line 52, with Publication 972's
// phase-out) and the additional child tax credit (Form 8812, line 66):
// $1,000 a child under 17, less $50 for each $1,000 or part of AGI over the
// threshold, no more than the tax; the rest refundable up to 15% of earned
// income over $8,500, or, with three children or more, the social security
// and Medicare taxes paid less the earned income credit where that is more.
#include <algorithm>

#include "figures_2008.hpp"
#include "money.hpp"
#include "worksheets.hpp"

namespace tax {

void child_tax_credit_worksheet(const household& h, tax_return& r) {
  if (h.children_under_17 == 0) {
    return;
  }
  const status_figures f = figures_of(h.status);
  r[line::ct_1] = child_credit * h.children_under_17;
  r[line::ct_2] = r[line::f1040_37];
  r[line::ct_3] = f.of(child_credit_threshold);
  const cents over = at_least_zero(r[line::ct_2] - r[line::ct_3]);
  r[line::ct_4] = (over + child_credit_step - 1) / child_credit_step * child_credit_step;
  r[line::ct_5] = times(r[line::ct_4], 5, 100);
  r[line::ct_6] = at_least_zero(r[line::ct_1] - r[line::ct_5]);
  r[line::ct_7] = r[line::f1040_46];
  r[line::ct_8] = r[line::f1040_48] + r[line::f1040_49];
  r[line::ct_9] = at_least_zero(r[line::ct_7] - r[line::ct_8]);
  r[line::ct_10] = std::min(r[line::ct_6], r[line::ct_9]);
  r[line::f1040_52] = r[line::ct_10];
}

void form_8812(const household& h, tax_return& r) {
  if (!r.has(line::ct_6) || r[line::ct_6] == r[line::f1040_52]) {
    return;  // no children, or the whole credit taken
  }
  r[line::ac_1] = r[line::ct_6];
  r[line::ac_2] = r[line::f1040_52];
  r[line::ac_3] = r[line::ac_1] - r[line::ac_2];
  r[line::ac_4a] = at_least_zero(earned_income(h, false, r) + earned_income(h, true, r));
  r[line::ac_5] = at_least_zero(r[line::ac_4a] - additional_child_credit_from);
  r[line::ac_6] = times(r[line::ac_5], 15, 100);
  if (h.children_under_17 < 3 || r[line::ac_6] >= r[line::ac_3]) {
    r[line::ac_13] = std::min(r[line::ac_3], r[line::ac_6]);
  } else {
    r[line::ac_7] = payroll_taxes_of(h, r).employee;
    r[line::ac_8] = r[line::f1040_27];
    r[line::ac_9] = r[line::ac_7] + r[line::ac_8];
    r[line::ac_10] = r[line::f1040_64a];
    r[line::ac_11] = at_least_zero(r[line::ac_9] - r[line::ac_10]);
    r[line::ac_12] = std::max(r[line::ac_6], r[line::ac_11]);
    r[line::ac_13] = std::min(r[line::ac_3], r[line::ac_12]);
  }
  r[line::f1040_66] = r[line::ac_13];
}

}  // namespace tax
