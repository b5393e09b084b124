// SPDX-License-Identifier: MIT
// Form 6251 (2008), the alternative minimum tax: the taxable income with
// the taxes deducted on Schedule A added back, less an exemption that falls
// by 25% of the excess over a threshold, taxed at 26% and 28%, and Part III
// for qualified dividends and a net capital gain, at the regular rates.
#include <algorithm>

#include "figures_2008.hpp"
#include "money.hpp"
#include "worksheets.hpp"

namespace tax {
namespace {

// 26% of `amount`, or 28% less $3,500 ($1,750 separately) above $175,000
// ($87,500).
cents at_amt_rates(cents amount, const status_figures& f) {
  return amount <= f.of(amt_bracket) ? times(amount, 26, 100)
                                     : times(amount, 28, 100) - f.of(amt_subtraction);
}

}  // namespace

void form_6251(const household& h, tax_return& r) {
  const status_figures f = figures_of(h.status);
  const bool itemizing = r.deduction == deduction::itemized;
  r[line::f6251_1] = itemizing ? r[line::f1040_41] : r[line::f1040_37];
  cents income = r[line::f6251_1];
  if (itemizing) {
    r[line::f6251_3] = r[line::sa_9];
    income += r[line::f6251_3];
    if (r.has(line::id_11)) {
      r[line::f6251_6] = -r[line::id_11];
      income += r[line::f6251_6];
    }
  }
  // Married filing separately, a quarter of the excess over $214,900 comes
  // back, at most the exemption: the joint return's phase-out, halved.
  if (h.status == filing_status::married_filing_separately && income > amt_separate_add_back_from) {
    income += std::min(times(income - amt_separate_add_back_from, 25, 100), f.of(amt_exemption));
  }
  r[line::f6251_29] = income;
  r[line::f6251_30] = at_least_zero(f.of(amt_exemption) -
                                    times(at_least_zero(income - f.of(amt_phase_out)), 25, 100));
  r[line::f6251_31] = at_least_zero(r[line::f6251_29] - r[line::f6251_30]);
  const cents gains = r[line::f1040_9b] + r[line::cg_3];
  if (r[line::f6251_31] == 0) {
    r[line::f6251_32] = 0;
  } else if (gains == 0) {
    r[line::f6251_32] = at_amt_rates(r[line::f6251_31], f);
  } else {
    r[line::f6251_37] = r[line::f6251_31];
    r[line::f6251_38] = gains;
    r[line::f6251_41] = std::min(r[line::f6251_37], r[line::f6251_38]);
    r[line::f6251_42] = r[line::f6251_37] - r[line::f6251_41];
    r[line::f6251_43] = at_amt_rates(r[line::f6251_42], f);
    r[line::f6251_44] = f.of(capital_gain_band);
    r[line::f6251_45] = at_least_zero(r[line::f1040_43] - gains);
    r[line::f6251_46] = at_least_zero(r[line::f6251_44] - r[line::f6251_45]);
    r[line::f6251_47] = std::min(r[line::f6251_37], r[line::f6251_38]);
    r[line::f6251_48] = std::min(r[line::f6251_46], r[line::f6251_47]);
    r[line::f6251_49] = r[line::f6251_47] - r[line::f6251_48];
    r[line::f6251_50] = times(r[line::f6251_49], 15, 100);
    r[line::f6251_53] = r[line::f6251_43] + r[line::f6251_50];
    r[line::f6251_54] = at_amt_rates(r[line::f6251_37], f);
    r[line::f6251_55] = std::min(r[line::f6251_53], r[line::f6251_54]);
    r[line::f6251_32] = r[line::f6251_55];
  }
  r[line::f6251_34] = r[line::f6251_32];
  r[line::f6251_35] = r[line::f1040_44];
  r[line::f6251_36] = at_least_zero(r[line::f6251_34] - r[line::f6251_35]);
  r[line::f1040_45] = r[line::f6251_36];
}

}  // namespace tax
