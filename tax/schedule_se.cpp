// SPDX-License-Identifier: MIT
// Schedule SE (2008): a spouse's self-employment tax on his or her own
// profit. Section A, the short one, where wages and net earnings come to
// $102,000 or less; Section B, which leaves out the wages already taxed,
// where they come to more.
#include "figures_2008.hpp"
#include "money.hpp"
#include "worksheets.hpp"

namespace tax {

void schedule_se(const household& h, bool spouse, tax_return& r) {
  const cents profit = spouse ? h.spouse_self_employment : h.self_employment;
  const cents wages = spouse ? h.spouse_wages : h.wages;
  const auto at = [spouse](line filer, line of_spouse) { return spouse ? of_spouse : filer; };
  if (profit == 0) {
    return;
  }
  r[at(line::se_2, line::se_spouse_2)] = profit;
  const cents earnings = at_least_zero(times(profit, 9235, 10000));
  r[at(line::se_4, line::se_spouse_4)] = earnings;
  cents tax = 0;
  if (earnings < schedule_se_minimum) {
    tax = 0;  // too little to owe the tax
  } else if (wages + earnings <= social_security_wage_base) {
    tax = times(earnings, 153, 1000);  // Section A, line 5
  } else {
    r[at(line::se_8a, line::se_spouse_8a)] = wages;
    const cents room = at_least_zero(social_security_wage_base - wages);
    r[at(line::se_9, line::se_spouse_9)] = room;
    const cents social_security = times(earnings < room ? earnings : room, 124, 1000);
    r[at(line::se_10, line::se_spouse_10)] = social_security;
    const cents medicare = times(earnings, 29, 1000);
    r[at(line::se_11, line::se_spouse_11)] = medicare;
    tax = social_security + medicare;
  }
  r[at(line::se_12, line::se_spouse_12)] = tax;
  r[at(line::se_13, line::se_spouse_13)] = times(tax, 1, 2);
}

}  // namespace tax
