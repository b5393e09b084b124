// SPDX-License-Identifier: MIT
// Form 2441 (2008), the credit for child and dependent care expenses: the
// expenses, at most $3,000 for one child under 13 and $6,000 for more, and
// at most the smaller earner's earned income, at 35% less a point for each
// $2,000 or part of AGI over $15,000, down to 20%; no more than the tax.
// Married filing separately, taken as living together, has none.
#include <algorithm>

#include "figures_2008.hpp"
#include "money.hpp"
#include "worksheets.hpp"

namespace tax {

cents earned_income(const household& h, bool spouse, const tax_return& r) {
  return spouse ? h.spouse_wages + h.spouse_self_employment - r[line::se_spouse_13]
                : h.wages + h.self_employment - r[line::se_13];
}

void form_2441(const household& h, tax_return& r) {
  if (h.children_under_13 == 0 || h.child_care == 0 ||
      h.status == filing_status::married_filing_separately) {
    return;
  }
  const bool joint = h.status == filing_status::married_filing_jointly;
  const cents limit = h.children_under_13 > 1 ? care_limit_more : care_limit_one;
  r[line::cc_3] = std::min(h.child_care, limit);
  r[line::cc_4] = at_least_zero(earned_income(h, false, r));
  r[line::cc_5] = joint ? at_least_zero(earned_income(h, true, r)) : r[line::cc_4];
  r[line::cc_6] = std::min({r[line::cc_3], r[line::cc_4], r[line::cc_5]});
  r[line::cc_7] = r[line::f1040_37];
  const cents over = at_least_zero(r[line::cc_7] - care_rate_from);
  r[line::cc_8] = std::max<cents>(20, 35 - (over + care_rate_step - 1) / care_rate_step);
  r[line::cc_9] = times(r[line::cc_6], r[line::cc_8], 100);
  r[line::cc_10] = r[line::f1040_46];
  r[line::cc_11] = std::min(r[line::cc_9], r[line::cc_10]);
  r[line::f1040_48] = r[line::cc_11];
}

}  // namespace tax
