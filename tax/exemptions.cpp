// SPDX-License-Identifier: MIT
// The Deduction for Exemptions Worksheet (2008 Form 1040, line 42): $3,500
// an exemption, less 2% for each $2,500 ($1,250 separately) or part of it
// over the threshold, of which 2008 takes one third; and $2,333 each far
// past the threshold.
#include "figures_2008.hpp"
#include "money.hpp"
#include "worksheets.hpp"

namespace tax {

void exemptions_worksheet(const household& h, tax_return& r) {
  const status_figures f = figures_of(h.status);
  const bool joint = h.status == filing_status::married_filing_jointly;
  const cents count = (h.dependent ? 0 : 1) + (joint ? 1 : 0) + h.dependents;
  const cents full = exemption_amount * count;
  if (r[line::f1040_37] <= f.of(exemption_threshold) || count == 0) {
    r[line::f1040_42] = full;
    return;
  }
  r[line::ex_2] = full;
  r[line::ex_3] = r[line::f1040_37];
  r[line::ex_4] = f.of(exemption_threshold);
  r[line::ex_5] = r[line::ex_3] - r[line::ex_4];
  if (r[line::ex_5] > f.of(exemption_excess)) {
    r[line::f1040_42] = exemption_floor * count;
    return;
  }
  r[line::ex_6] = (r[line::ex_5] + f.of(exemption_step) - 1) / f.of(exemption_step);
  r[line::ex_7] = 2 * r[line::ex_6];
  r[line::ex_8] = times(r[line::ex_2], r[line::ex_7], 100);
  r[line::ex_9] = times(r[line::ex_8], 1, 3);
  r[line::ex_10] = r[line::ex_2] - r[line::ex_9];
  r[line::f1040_42] = r[line::ex_10];
}

}  // namespace tax
