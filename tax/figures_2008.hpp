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
  cents standard_deduction;      // Form 1040 line 40, the basic amount
  cents per_box;                 // each box on line 39a
  cents real_estate_limit;       // the standard deduction's real estate taxes, at most
  cents benefits_base;           // Social Security Benefits Worksheet line 8
  cents benefits_second;         // line 10: added to line 8, the second amount
  cents itemized_threshold;      // Itemized Deductions Worksheet line 6
  cents exemption_threshold;     // Deduction for Exemptions Worksheet line 4
  cents exemption_excess;        // past which each exemption is $2,333
  cents exemption_step;          // the worksheet's step: $2,500, or $1,250
  cents amt_exemption;           // Form 6251 line 30 before its phase-out
  cents amt_phase_out;           // from where it falls by 25%
  cents amt_bracket;             // 26% up to here, 28% above
  cents amt_subtraction;         // 28% less this
  cents capital_gain_band;       // the 0% band's top
  cents capital_loss_limit;      // the largest capital loss line 13 takes
  cents child_credit_threshold;  // the child tax credit falls from here
  cents eic_joint_extra;         // added to the EIC's phase-out start
  cents elderly_one;             // Schedule R line 10 with one 65 or older
  cents elderly_both;            // and with both
  cents elderly_income_base;     // Schedule R line 15
  cents rebate_most;             // the recovery rebate credit's $600, or $1,200
  cents rebate_floor;            // its $300, or $600
  cents rebate_phase_out;        // it falls by 5% from here
  cents gross_income_test;       // the basic standard deduction and the exemptions
};

// In the order of filing_status. Married filing separately is taken as
// living with the spouse, whose Social Security amounts are then $0 and who
// has no credit for the elderly and no earned income credit.
constexpr status_figures figures_2008[] = {
    // single
    {dollars(5450),
     dollars(1350),
     dollars(500),
     dollars(25000),
     dollars(9000),
     dollars(159950),
     dollars(159950),
     dollars(122500),
     dollars(2500),
     dollars(46200),
     dollars(112500),
     dollars(175000),
     dollars(3500),
     dollars(32550),
     dollars(3000),
     dollars(75000),
     0,
     dollars(5000),
     dollars(5000),
     dollars(7500),
     dollars(600),
     dollars(300),
     dollars(75000),
     dollars(8950)},
    // married filing jointly
    {dollars(10900),  dollars(1050),   dollars(1000),   dollars(32000), dollars(12000),
     dollars(159950), dollars(239950), dollars(122500), dollars(2500),  dollars(69950),
     dollars(150000), dollars(175000), dollars(3500),   dollars(65100), dollars(3000),
     dollars(110000), dollars(3000),   dollars(5000),   dollars(7500),  dollars(10000),
     dollars(1200),   dollars(600),    dollars(150000), dollars(17900)},
    // married filing separately
    {dollars(5450),
     dollars(1050),
     dollars(500),
     0,
     0,
     dollars(79975),
     dollars(119975),
     dollars(61250),
     dollars(1250),
     dollars(34975),
     dollars(75000),
     dollars(87500),
     dollars(1750),
     dollars(32550),
     dollars(1500),
     dollars(55000),
     0,
     0,
     0,
     dollars(5000),
     dollars(600),
     dollars(300),
     dollars(75000),
     dollars(8950)},
    // head of household
    {dollars(8000),
     dollars(1350),
     dollars(500),
     dollars(25000),
     dollars(9000),
     dollars(159950),
     dollars(199950),
     dollars(122500),
     dollars(2500),
     dollars(46200),
     dollars(112500),
     dollars(175000),
     dollars(3500),
     dollars(43650),
     dollars(3000),
     dollars(75000),
     0,
     dollars(5000),
     dollars(5000),
     dollars(7500),
     dollars(600),
     dollars(300),
     dollars(75000),
     dollars(11500)},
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

// Form 2441: the expenses taken for one qualifying person and for more, and
// the rate, 35% less a point for each $2,000 or part over $15,000, to 20%.
constexpr cents care_limit_one = dollars(3000);
constexpr cents care_limit_more = dollars(6000);
constexpr cents care_rate_from = dollars(15000);
constexpr cents care_rate_step = dollars(2000);

// The child tax credit, and Form 8812's additional one.
constexpr cents child_credit = dollars(1000);
constexpr cents child_credit_step = dollars(1000);  // 5% of each $1,000 or part over
constexpr cents additional_child_credit_from = dollars(8500);

// The earned income credit, by the number of children (none, one, two or
// more): the rates in basis points and the amounts in whole dollars, from
// which the EIC Table's rows are worked out.
struct eic_figures {
  long long rate_in;
  long long earned_amount;  // where the credit reaches its most
  long long rate_out;
  long long phase_out;      // where it starts to fall, $3,000 more jointly
  long long worksheet_agi;  // from here the worksheet looks up the AGI too
};
constexpr eic_figures eic_2008[] = {
    {765, 5720, 765, 7160, 7200},
    {3400, 8580, 1598, 15740, 15750},
    {4000, 12060, 2106, 15740, 15750},
};
constexpr cents eic_investment_limit = dollars(2950);

// The recovery rebate credit: the qualifying income that earns its floor,
// and each child's $300.
constexpr cents rebate_qualifying_income = dollars(3000);
constexpr cents rebate_per_child = dollars(300);

// Social security and Medicare taxes on wages, each for the employee and
// the employer, in tenths of a per cent.
constexpr long long social_security_rate = 62;
constexpr long long medicare_rate = 145;  // in hundredths of a per cent

}  // namespace tax

#endif  // TAX_FIGURES_2008_HPP
