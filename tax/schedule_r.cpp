// SPDX-License-Identifier: MIT
// Schedule R (2008), the credit for the elderly: 15% of an initial amount
// ($5,000, or $7,500 where both spouses are 65 or older) less the
// nontaxable Social Security and half the AGI over $7,500 ($10,000 joint);
// no more than the tax left after the care credit. Married filing
// separately, taken as living together, has none; a disabled filer under 65
// is not modelled.
#include <algorithm>

#include "figures_2008.hpp"
#include "money.hpp"
#include "worksheets.hpp"

namespace tax {

void schedule_r(const household& h, tax_return& r) {
  const status_figures f = figures_of(h.status);
  const bool joint = h.status == filing_status::married_filing_jointly;
  const int old = (h.age >= 65 ? 1 : 0) + (joint && h.spouse_age >= 65 ? 1 : 0);
  if (old == 0 || h.status == filing_status::married_filing_separately) {
    return;
  }
  r[line::er_10] = old == 2 ? f.of(elderly_both) : f.of(elderly_one);
  r[line::er_13a] = r[line::f1040_20a] - r[line::f1040_20b];
  r[line::er_14] = r[line::f1040_37];
  r[line::er_15] = f.of(elderly_income_base);
  r[line::er_16] = at_least_zero(r[line::er_14] - r[line::er_15]);
  r[line::er_17] = times(r[line::er_16], 1, 2);
  r[line::er_18] = r[line::er_13a] + r[line::er_17];
  r[line::er_19] = r[line::er_10] - r[line::er_18];
  if (r[line::er_19] <= 0) {
    return;  // no credit
  }
  r[line::er_20] = times(r[line::er_19], 15, 100);
  r[line::er_23] = at_least_zero(r[line::f1040_46] - r[line::f1040_48]);
  r[line::er_24] = std::min(r[line::er_20], r[line::er_23]);
  r[line::f1040_49] = r[line::er_24];
}

}  // namespace tax
