// SPDX-License-Identifier: MIT
// The 2008 figures of the return, by filing status, in one table to check
// against the forms: whole cents, and rates as the forms print them.
#ifndef TAX_FIGURES_2008_HPP
#define TAX_FIGURES_2008_HPP

#include <tax/filing_figure.hpp>
#include <tax/tax_schedule.hpp>

namespace tax {

constexpr cents dollars(long long d) { return d * 100; }

struct status_figures {
  cents standard_deduction;   // Form 1040 line 40, the basic amount
  cents per_box;              // each box on line 39a
  cents real_estate_limit;    // the standard deduction's real estate taxes, at most
  cents benefits_base;        // Social Security Benefits Worksheet line 8
  cents benefits_second;      // line 10: added to line 8, the second amount
  cents itemized_threshold;   // Itemized Deductions Worksheet line 6
  cents exemption_threshold;  // Deduction for Exemptions Worksheet line 4
  cents exemption_excess;     // past which each exemption is $2,333
  cents exemption_step;       // the worksheet's step: $2,500, or $1,250
  cents amt_exemption;        // Form 6251 line 30 before its phase-out
  cents amt_phase_out;        // from where it falls by 25%
  cents amt_bracket;          // 26% up to here, 28% above
  cents amt_subtraction;      // 28% less this
  cents capital_gain_band;    // the 0% band's top
  cents capital_loss_limit;   // the largest capital loss line 13 takes
};

// In the order of filing_status. Married filing separately is taken as
// living with the spouse, whose Social Security amounts are then $0.
constexpr status_figures figures_2008[] = {
    // single
    {dollars(5450), dollars(1350), dollars(500), dollars(25000), dollars(9000), dollars(159950),
     dollars(159950), dollars(122500), dollars(2500), dollars(46200), dollars(112500),
     dollars(175000), dollars(3500), dollars(32550), dollars(3000)},
    // married filing jointly
    {dollars(10900), dollars(1050), dollars(1000), dollars(32000), dollars(12000), dollars(159950),
     dollars(239950), dollars(122500), dollars(2500), dollars(69950), dollars(150000),
     dollars(175000), dollars(3500), dollars(65100), dollars(3000)},
    // married filing separately
    {dollars(5450), dollars(1050), dollars(500), 0, 0, dollars(79975), dollars(119975),
     dollars(61250), dollars(1250), dollars(34975), dollars(75000), dollars(87500), dollars(1750),
     dollars(32550), dollars(1500)},
    // head of household
    {dollars(8000), dollars(1350), dollars(500), dollars(25000), dollars(9000), dollars(159950),
     dollars(199950), dollars(122500), dollars(2500), dollars(46200), dollars(112500),
     dollars(175000), dollars(3500), dollars(43650), dollars(3000)},
};

inline const status_figures& figures_of(filing_status s) {
  return figures_2008[static_cast<int>(s)];
}

// The same for every status.
constexpr cents exemption_amount = dollars(3500);
constexpr cents exemption_floor = dollars(2333);        // each, past the excess
constexpr cents dependent_minimum = dollars(900);       // a dependent's standard deduction
constexpr cents dependent_earned_extra = dollars(300);  // added to earned income
constexpr cents social_security_wage_base = dollars(102000);
constexpr cents schedule_se_minimum = dollars(400);            // less net earnings owe no tax
constexpr cents schedule_se_short_addition = dollars(12648);   // Section A line 5, above the base
constexpr cents amt_separate_add_back_from = dollars(214900);  // married filing separately

}  // namespace tax

#endif  // TAX_FIGURES_2008_HPP
