// SPDX-License-Identifier: MIT
// The 2008 figures of the return, by filing status, in one table to check
// against the forms: whole cents, and rates as the forms print them.
#ifndef TAX_FIGURES_2008_HPP
#define TAX_FIGURES_2008_HPP

#include <tax/filing_figure.hpp>
#include <tax/tax_schedule.hpp>

namespace tax {

constexpr cents dollars(long long d) { return d * 100; }

// Each figure by filing status, in the order of filing_status: single,
// married filing jointly, married filing separately, head of household.
// Married filing separately is taken as living with the spouse, whose Social
// Security amounts are then $0 and who has no credit for the elderly and no
// earned income credit.
using by_status = cents[4];

// clang-format off
//                                          single          jointly         separately      head of household
// Form 1040 line 40, the basic standard deduction, and each box on line 39a
constexpr by_status standard_deduction =   {dollars(5450),  dollars(10900), dollars(5450),  dollars(8000)};
constexpr by_status per_box =              {dollars(1350),  dollars(1050),  dollars(1050),  dollars(1350)};
// the standard deduction's real estate taxes, at most
constexpr by_status real_estate_limit =    {dollars(500),   dollars(1000),  dollars(500),   dollars(500)};
// Social Security Benefits Worksheet lines 8 and 10
constexpr by_status benefits_base =        {dollars(25000), dollars(32000), 0,              dollars(25000)};
constexpr by_status benefits_second =      {dollars(9000),  dollars(12000), 0,              dollars(9000)};
// Itemized Deductions Worksheet line 6
constexpr by_status itemized_threshold =   {dollars(159950), dollars(159950), dollars(79975), dollars(159950)};
// Deduction for Exemptions Worksheet: line 4, past which each is $2,333, its step
constexpr by_status exemption_threshold =  {dollars(159950), dollars(239950), dollars(119975), dollars(199950)};
constexpr by_status exemption_excess =     {dollars(122500), dollars(122500), dollars(61250),  dollars(122500)};
constexpr by_status exemption_step =       {dollars(2500),  dollars(2500),  dollars(1250),  dollars(2500)};
// Form 6251: the exemption, where it falls by 25% from, 26% up to, 28% less
constexpr by_status amt_exemption =        {dollars(46200), dollars(69950), dollars(34975), dollars(46200)};
constexpr by_status amt_phase_out =        {dollars(112500), dollars(150000), dollars(75000), dollars(112500)};
constexpr by_status amt_bracket =          {dollars(175000), dollars(175000), dollars(87500), dollars(175000)};
constexpr by_status amt_subtraction =      {dollars(3500),  dollars(3500),  dollars(1750),  dollars(3500)};
// the capital-gain worksheet's 0% band top; the largest capital loss line 13 takes
constexpr by_status capital_gain_band =    {dollars(32550), dollars(65100), dollars(32550), dollars(43650)};
constexpr by_status capital_loss_limit =   {dollars(3000),  dollars(3000),  dollars(1500),  dollars(3000)};
// the child tax credit falls from; the EIC's phase-out starts later by
constexpr by_status child_credit_threshold = {dollars(75000), dollars(110000), dollars(55000), dollars(75000)};
constexpr by_status eic_joint_extra =      {0,              dollars(3000),  0,              0};
// Schedule R line 10 with one 65 or older and with both, line 15
constexpr by_status elderly_one =          {dollars(5000),  dollars(5000),  0,              dollars(5000)};
constexpr by_status elderly_both =         {dollars(5000),  dollars(7500),  0,              dollars(5000)};
constexpr by_status elderly_income_base =  {dollars(7500),  dollars(10000), dollars(5000),  dollars(7500)};
// the recovery rebate credit: most, floor, falls by 5% from; the gross income test
constexpr by_status rebate_most =          {dollars(600),   dollars(1200),  dollars(600),   dollars(600)};
constexpr by_status rebate_floor =         {dollars(300),   dollars(600),   dollars(300),   dollars(300)};
constexpr by_status rebate_phase_out =     {dollars(75000), dollars(150000), dollars(75000), dollars(75000)};
constexpr by_status gross_income_test =    {dollars(8950),  dollars(17900), dollars(8950),  dollars(11500)};
// clang-format on

// A status's column of the table: figures_of(status).of(standard_deduction).
struct status_figures {
  filing_status status;
  [[nodiscard]] constexpr cents of(const by_status& figure) const {
    return figure[static_cast<int>(status)];
  }
};
constexpr status_figures figures_of(filing_status s) { return {s}; }

// The same for every status.
constexpr cents exemption_amount = dollars(3500);
constexpr cents exemption_floor = dollars(2333);        // each, past the excess
constexpr cents dependent_minimum = dollars(900);       // a dependent's standard deduction
constexpr cents dependent_earned_extra = dollars(300);  // added to earned income
constexpr cents social_security_wage_base = dollars(102000);
constexpr cents schedule_se_minimum = dollars(400);            // less net earnings owe no tax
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
