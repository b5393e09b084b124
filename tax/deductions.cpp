// SPDX-License-Identifier: MIT
// Form 1040 line 40's two candidates (2008): the Standard Deduction
// Worksheet, with a dependent's limit, the boxes of line 39a and the real
// estate taxes that 2008 adds; and Schedule A with its Itemized Deductions
// Worksheet, which gives back two thirds of the old limitation.
#include <algorithm>

#include "figures_2008.hpp"
#include "money.hpp"
#include "worksheets.hpp"

namespace tax {

void standard_deduction_worksheet(const household& h, tax_return& r) {
  const status_figures f = figures_of(h.status);
  r[line::sd_1] = f.of(standard_deduction);
  if (h.dependent) {
    // Earned income: wages and the net earnings from self-employment.
    const cents earned = at_least_zero(r[line::f1040_7] + r[line::f1040_12] - r[line::f1040_27]);
    r[line::sd_3] = std::max(dependent_minimum, earned + dependent_earned_extra);
    r[line::sd_4] = std::min(r[line::sd_1], r[line::sd_3]);
  } else {
    r[line::sd_4] = r[line::sd_1];
  }
  const bool joint = h.status == filing_status::married_filing_jointly;
  const int boxes = (h.age >= 65 ? 1 : 0) + (joint && h.spouse_age >= 65 ? 1 : 0);
  if (boxes > 0) {
    r[line::sd_5] = boxes * f.of(per_box);
  }
  r[line::sd_6] = r[line::sd_4] + r[line::sd_5];
  if (h.real_estate_taxes > 0) {
    r[line::sd_7] = h.real_estate_taxes;
    r[line::sd_8] = f.of(real_estate_limit);
    r[line::sd_9] = std::min(r[line::sd_7], r[line::sd_8]);
  }
  r[line::sd_10] = r[line::sd_6] + r[line::sd_9];
}

void schedule_a(const household& h, tax_return& r) {
  const status_figures f = figures_of(h.status);
  r[line::sa_5] = h.state_income_taxes;
  r[line::sa_6] = h.real_estate_taxes;
  r[line::sa_9] = r[line::sa_5] + r[line::sa_6];
  r[line::sa_28] = h.other_itemized;
  const cents total = r[line::sa_9] + r[line::sa_28];
  r[line::sa_29] = total;
  if (total == 0 || r[line::f1040_37] <= f.of(itemized_threshold)) {
    return;  // not limited
  }
  r[line::id_1] = total;
  r[line::id_2] = 0;  // no medical expenses, investment interest or casualty losses
  r[line::id_3] = r[line::id_1] - r[line::id_2];
  r[line::id_4] = times(r[line::id_3], 80, 100);
  r[line::id_5] = r[line::f1040_37];
  r[line::id_6] = f.of(itemized_threshold);
  r[line::id_7] = r[line::id_5] - r[line::id_6];
  r[line::id_8] = times(r[line::id_7], 3, 100);
  r[line::id_9] = std::min(r[line::id_4], r[line::id_8]);
  r[line::id_10] = times(r[line::id_9], 2, 3);
  r[line::id_11] = r[line::id_9] - r[line::id_10];
  r[line::id_12] = r[line::id_1] - r[line::id_11];
  r[line::sa_29] = r[line::id_12];
}

}  // namespace tax
