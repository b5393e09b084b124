// SPDX-License-Identifier: MIT
// The marginal rates a researcher asks for: how much more income tax after
// credits, and payroll tax, the household pays when the filer's wages rise
// by $100. A cent, as some programs add, says nothing on a return that reads
// the Tax Table and the EIC Table in $50 rows; $100 crosses two rows of
// each, so a bracket's rate comes out whole (25.00 in the 25% bracket).
#include <tax/form1040.hpp>

namespace tax {

marginal_rates marginal_rates_of(const household& h, const tax_return& r) {
  household more = h;
  more.wages += marginal_step;
  const tax_return after = fill_return(more);
  const payroll_taxes before_payroll = payroll_taxes_of(h, r);
  const payroll_taxes after_payroll = payroll_taxes_of(more, after);
  const auto total = [](const payroll_taxes& p) {
    return p.employee + p.employer + p.self_employment;
  };
  return {after.tax_after_credits() - r.tax_after_credits(),
          total(after_payroll) - total(before_payroll)};
}

}  // namespace tax
