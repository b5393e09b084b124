// SPDX-License-Identifier: MIT
// Social security and Medicare taxes (2008): 6.2% of each worker's wages up
// to $102,000 and 1.45% of all, withheld from the employee and paid again by
// the employer, each rounded as a W-2 states it; and Schedule SE's tax on
// self-employment, Form 1040 line 57.
#include <algorithm>

#include "figures_2008.hpp"
#include "money.hpp"
#include "worksheets.hpp"

namespace tax {

payroll_taxes payroll_taxes_of(const household& h, const tax_return& r) {
  payroll_taxes p{0, 0, r[line::f1040_57]};
  for (const cents wages : {h.wages, h.spouse_wages}) {
    const cents taxed = std::min(wages, social_security_wage_base);
    p.employee += times(taxed, social_security_rate, 1000) + times(wages, medicare_rate, 10000);
  }
  p.employer = p.employee;
  return p;
}

}  // namespace tax
