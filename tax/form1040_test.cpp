// SPDX-License-Identifier: MIT
// The return from a household's income to line 46: households worked by
// hand, line by line, and what every return must hold.
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <tax/form1040.hpp>

#include "worksheets.hpp"

namespace {

using tax::cents;
using tax::filing_status;
using tax::household;
using tax::line;

constexpr cents dollars(double d) { return static_cast<cents>(d * 100 + (d < 0 ? -0.5 : 0.5)); }

// Households worked by hand, and the lines that show each rule.
TEST(Form1040, HandWorkedHouseholds) {
  household single_wages;  // the Tax Table at 51,075
  single_wages.age = 40;
  single_wages.wages = dollars(60000);

  household retired_couple;  // benefits taxed on the second tier; real estate on top of the boxes
  retired_couple.status = filing_status::married_filing_jointly;
  retired_couple.age = 70;
  retired_couple.spouse_age = 68;
  retired_couple.qualified_dividends = dollars(5000);
  retired_couple.interest = dollars(10000);
  retired_couple.pensions = dollars(30000);
  retired_couple.social_security = dollars(25000);
  retired_couple.real_estate_taxes = dollars(2000);

  household parent = single_wages;
  parent.status = filing_status::head_of_household;
  parent.age = 30;
  parent.dependents = 1;

  // Itemized and limited, exemptions at $2,333, and the AMT through Part III.
  household high;
  high.status = filing_status::married_filing_jointly;
  high.age = high.spouse_age = 45;
  high.dependents = 2;
  high.wages = dollars(300000);
  high.spouse_wages = dollars(200000);
  high.qualified_dividends = dollars(20000);
  high.interest = dollars(5000);
  high.long_term_gain = dollars(50000);
  high.real_estate_taxes = dollars(15000);
  high.state_income_taxes = dollars(40000);
  high.other_itemized = dollars(30000);

  household loss = single_wages;  // a capital loss counts $3,000
  loss.short_term_gain = dollars(-10000);
  loss.long_term_gain = dollars(2000);

  household dependent;  // the larger of $900 and earned income + $300
  dependent.dependent = true;
  dependent.wages = dollars(3000);

  household step = single_wages;  // one cent over the exemptions' threshold: one step
  step.wages = dollars(159950.01);

  household elected = single_wages;  // a smaller itemized deduction, elected
  elected.real_estate_taxes = dollars(3000);
  elected.choice = tax::deduction_choice::itemized;
  household standard = single_wages;  // a larger itemized one not taken
  standard.state_income_taxes = dollars(45000);
  standard.choice = tax::deduction_choice::standard;

  household business;  // Schedule SE, Section A
  business.self_employment = dollars(50000);

  const struct {
    const char* name;
    household h;
    std::vector<std::pair<line, cents>> lines;
  } cases[] = {
      {"single wages",
       single_wages,
       {{line::f1040_37, dollars(60000)},
        {line::sd_10, dollars(5450)},
        {line::f1040_42, dollars(3500)},
        {line::f1040_43, dollars(51050)},
        {line::f1040_44, dollars(9113)},
        {line::f1040_45, 0},
        {line::f1040_46, dollars(9113)}}},
      {"retired couple",
       retired_couple,
       {{line::ss_7, dollars(57500)},
        {line::ss_9, dollars(25500)},
        {line::ss_11, dollars(13500)},
        {line::ss_14, dollars(6000)},
        {line::ss_15, dollars(11475)},
        {line::f1040_20b, dollars(17475)},
        {line::f1040_37, dollars(62475)},
        {line::sd_5, dollars(2100)},
        {line::sd_9, dollars(1000)},
        {line::f1040_40, dollars(14000)},
        {line::f1040_42, dollars(7000)},
        {line::f1040_43, dollars(41475)},
        {line::f1040_44, dollars(4669)},
        {line::f1040_45, 0}}},
      {"head of household",
       parent,
       {{line::f1040_40, dollars(8000)},
        {line::f1040_42, dollars(7000)},
        {line::f1040_43, dollars(45000)},
        {line::f1040_44, dollars(6319)}}},
      {"high earners",
       high,
       {{line::f1040_37, dollars(575000)},
        {line::id_8, dollars(12451.50)},
        {line::id_10, dollars(8301)},
        {line::id_11, dollars(4150.50)},
        {line::f1040_40, dollars(80849.50)},
        {line::f1040_42, dollars(9332)},
        {line::f1040_43, dollars(484818.50)},
        {line::f1040_44, dollars(127261.48)},
        {line::f6251_29, dollars(545000)},
        {line::f6251_30, 0},
        {line::f6251_43, dollars(129500)},
        {line::f6251_50, dollars(10500)},
        {line::f6251_54, dollars(149100)},
        {line::f6251_34, dollars(140000)},
        {line::f1040_45, dollars(12738.52)},
        {line::f1040_46, dollars(140000)}}},
      {"capital loss",
       loss,
       {{line::f1040_13, dollars(-3000)},
        {line::f1040_37, dollars(57000)},
        {line::f1040_43, dollars(48050)},
        {line::f1040_44, dollars(8363)}}},
      {"dependent",
       dependent,
       {{line::sd_3, dollars(3300)},
        {line::f1040_40, dollars(3300)},
        {line::f1040_42, 0},
        {line::f1040_43, 0},
        {line::f1040_44, 0}}},
      {"one step",
       step,
       {{line::ex_5, 1},
        {line::ex_6, 1},
        {line::ex_7, 2},
        {line::ex_8, dollars(70)},
        {line::ex_9, dollars(23.33)},
        {line::f1040_42, dollars(3476.67)}}},
      {"itemizing by election",
       elected,
       {{line::sd_10, dollars(5950)},
        {line::sa_29, dollars(3000)},
        {line::f1040_40, dollars(3000)},
        {line::f1040_43, dollars(53500)},
        {line::f6251_1, dollars(57000)},
        {line::f6251_3, dollars(3000)},
        {line::f6251_29, dollars(60000)}}},
      {"standard by election",
       standard,
       {{line::sa_29, dollars(45000)},
        {line::f1040_40, dollars(5450)},
        {line::f6251_1, dollars(60000)},
        {line::f6251_29, dollars(60000)}}},
      {"self-employed",
       business,
       {{line::se_4, dollars(46175)},
        {line::se_12, dollars(7064.78)},
        {line::se_13, dollars(3532.39)},
        {line::f1040_27, dollars(3532.39)},
        {line::f1040_37, dollars(46467.61)}}},
  };
  for (const auto& c : cases) {
    const tax::tax_return r = tax::fill_return(c.h);
    ASSERT_EQ(r.problem, tax::return_problem::none) << c.name;
    for (const auto& [l, amount] : c.lines) {
      EXPECT_TRUE(r.has(l)) << c.name << ": line " << tax::info_of(l).number;
      EXPECT_EQ(r[l], amount) << c.name << ": " << tax::name_of(tax::info_of(l).form) << " line "
                              << tax::info_of(l).number;
    }
  }
}

// What every return holds, over households drawn at random.
TEST(Form1040, Properties) {
  std::mt19937_64 random(2008);
  const auto amount = [&](cents top) {
    return static_cast<cents>(random() % static_cast<std::uint64_t>(top));
  };
  int amt_payers = 0;
  for (int i = 0; i < 20000; ++i) {
    household h;
    h.status = static_cast<filing_status>(random() % 4);
    h.dependent = random() % 10 == 0;
    h.age = static_cast<int>(random() % 90);
    h.spouse_age = static_cast<int>(random() % 90);
    h.dependents = static_cast<int>(random() % 4);
    const cents scale = random() % 5 == 0 ? dollars(2000000) : dollars(150000);
    h.wages = amount(scale);
    h.spouse_wages = random() % 2 ? amount(scale) : 0;
    h.interest = random() % 3 ? 0 : amount(scale / 10);
    h.qualified_dividends = random() % 3 ? 0 : amount(scale / 5);
    h.long_term_gain = random() % 3 ? 0 : amount(scale) - scale / 3;
    h.short_term_gain = random() % 4 ? 0 : amount(scale / 5) - scale / 10;
    h.self_employment = random() % 4 ? 0 : amount(scale) - scale / 10;
    h.social_security = random() % 4 ? 0 : amount(dollars(40000));
    h.real_estate_taxes = random() % 2 ? 0 : amount(dollars(20000));
    h.state_income_taxes = random() % 2 ? 0 : amount(scale / 10);
    h.other_itemized = random() % 2 ? 0 : amount(scale / 5);
    const tax::tax_return r = tax::fill_return(h);
    ASSERT_EQ(r.problem, tax::return_problem::none);
    EXPECT_GE(r[line::f1040_43], 0);
    EXPECT_LE(r[line::f1040_43], std::max<cents>(r[line::f1040_37], 0));
    EXPECT_GE(r[line::f1040_46], r[line::f1040_44]);
    EXPECT_LE(r[line::f1040_20b], r[line::f1040_20a] * 85 / 100 + 1);
    EXPECT_EQ(r[line::f1040_40],
              r.deduction == tax::deduction::itemized ? r[line::sa_29] : r[line::sd_10]);
    // The smaller deduction only where it lowers the tax after credits.
    household larger = h;
    larger.choice = tax::deduction_choice::larger;
    const tax::tax_return plain = tax::fill_return(larger);
    EXPECT_LE(r.tax_after_credits(), plain.tax_after_credits());
    EXPECT_EQ(r.why == tax::deduction_reason::lower_tax, r[line::f1040_40] < plain[line::f1040_40]);
    // A wage earner with the standard deduction and at most two dependents,
    // not filing separately: more exemptions, taxes deducted, or the separate
    // return's smaller AMT exemption can bring the AMT under $100,000.
    const bool ordinary =
        h.status != filing_status::married_filing_separately && h.self_employment == 0 &&
        h.qualified_dividends == 0 && h.long_term_gain <= 0 && h.dependents <= 2 &&
        r.deduction == tax::deduction::standard && r[line::f1040_37] < dollars(100000);
    if (ordinary) {
      EXPECT_EQ(r[line::f1040_45], 0)
          << "an ordinary return under $100,000 owes no AMT: status " << static_cast<int>(h.status)
          << ", " << h.dependents << " dependents, AGI " << r[line::f1040_37];
    }
    amt_payers += r[line::f1040_45] > 0 ? 1 : 0;
  }
  EXPECT_GT(amt_payers, 100);  // the sample reaches the AMT
}

TEST(Form1040, Refusals) {
  household too_much;
  too_much.wages = tax::max_household_cents + 1;
  household negative;
  negative.pensions = -1;
  household old;
  old.age = 151;
  household many;
  many.dependents = -1;
  const std::pair<household, tax::return_problem> cases[] = {
      {too_much, tax::return_problem::out_of_range},
      {negative, tax::return_problem::negative},
      {old, tax::return_problem::bad_age},
      {many, tax::return_problem::bad_count},
  };
  for (const auto& [h, problem] : cases) {
    EXPECT_EQ(tax::fill_return(h).problem, problem);
    EXPECT_FALSE(tax::words(problem).empty());
  }
  EXPECT_TRUE(tax::words(tax::return_problem::none).empty());
}

// Every line is named as its form names it, once.
TEST(Form1040, LinesNamedOnce) {
  std::set<std::pair<std::string_view, std::string_view>> seen;
  for (std::size_t i = 0; i < tax::line_count; ++i) {
    const tax::line_info& info = tax::info_of(static_cast<line>(i));
    EXPECT_FALSE(tax::name_of(info.form).empty());
    EXPECT_FALSE(info.words.empty());
    EXPECT_TRUE(seen.emplace(tax::name_of(info.form), info.number).second)
        << tax::name_of(info.form) << " line " << info.number;
  }
  EXPECT_EQ(tax::name_of(tax::info_of(line::f1040_43).form), "Form 1040");
  EXPECT_EQ(tax::info_of(line::f1040_43).words, "Taxable income");
  EXPECT_EQ(tax::info_of(line::ex_7).unit, tax::unit::percent);
}

// The credits, worked by hand on households that show each one's rules.
TEST(Form1040, Credits) {
  household earner;  // the EIC without a child, the rebate above the tax
  earner.age = 30;
  earner.wages = dollars(12000);

  household one_child = earner;  // the EIC's row $30,000-$30,050, $300 more rebate
  one_child.status = filing_status::head_of_household;
  one_child.dependents = one_child.children_under_13 = one_child.children_under_17 =
      one_child.eic_children = 1;
  one_child.wages = dollars(30000);

  household two_children = one_child;  // the additional credit; the rebate's floor
  two_children.dependents = two_children.children_under_13 = two_children.children_under_17 =
      two_children.eic_children = 2;
  two_children.wages = dollars(15000);
  two_children.child_care = dollars(3000);

  household retired;  // Schedule R: 15% of what is left of $5,000, up to the tax
  retired.age = 70;
  retired.pensions = dollars(12000);

  household over = earner;  // the rebate's phase-out and the payment received
  over.wages = dollars(80000);
  over.stimulus_payment = dollars(300);

  // Three children and no EIC (its investment income is over $2,950): the
  // taxes withheld beat 15% of the earned income over $8,500.
  household three = one_child;
  three.dependents = three.children_under_13 = three.children_under_17 = three.eic_children = 3;
  three.wages = dollars(12000);
  three.interest = dollars(3000);

  household child = earner;  // a dependent filer: no rebate, no EIC
  child.dependent = true;
  child.wages = dollars(9500);

  household apart = two_children;  // married filing separately: no care credit, no EIC
  apart.status = filing_status::married_filing_separately;

  household first_row = one_child;  // the one row of the 2008 EIC Table seen in print
  first_row.wages = dollars(2455);

  const struct {
    const char* name;
    household h;
    std::vector<std::pair<line, cents>> lines;
    cents after_credits;
  } cases[] = {
      {"earner",
       earner,
       {{line::f1040_44, dollars(308)},
        {line::f1040_64a, dollars(65)},
        {line::rr_4, dollars(308)},
        {line::f1040_70, dollars(308)}},
       dollars(-65)},
      {"one child",
       one_child,
       {{line::f1040_44, dollars(1681)},
        {line::f1040_52, dollars(1000)},
        {line::f1040_66, 0},
        {line::f1040_64a, dollars(634)},
        {line::rr_7, dollars(300)},
        {line::f1040_70, dollars(900)}},
       dollars(-853)},
      {"two children",
       two_children,
       {{line::f1040_44, 0},
        {line::cc_9, dollars(1050)},
        {line::f1040_48, 0},
        {line::f1040_52, 0},
        {line::ac_6, dollars(975)},
        {line::f1040_66, dollars(975)},
        {line::f1040_64a, dollars(4824)},
        {line::rr_6, dollars(300)},
        {line::f1040_70, dollars(900)}},
       dollars(-6699)},
      {"retired",
       retired,
       {{line::f1040_44, dollars(171)},
        {line::er_17, dollars(2250)},
        {line::er_19, dollars(2750)},
        {line::er_20, dollars(412.50)},
        {line::f1040_49, dollars(171)},
        {line::f1040_56, 0},
        {line::f1040_70, 0}},
       0},
      {"over the rebate's threshold",
       over,
       {{line::rr_4, dollars(600)},
        {line::rr_9, dollars(250)},
        {line::rr_10, dollars(350)},
        {line::f1040_70, dollars(50)}},
       0},
      {"three children",
       three,
       {{line::ac_6, dollars(525)},
        {line::ac_7, dollars(918)},
        {line::ac_12, dollars(918)},
        {line::f1040_66, dollars(918)},
        {line::f1040_64a, 0}},
       0},
      {"the EIC Table", first_row, {{line::f1040_64a, dollars(842)}}, 0},
      {"a dependent",
       child,
       {{line::f1040_40, dollars(5450)},
        {line::f1040_44, dollars(408)},
        {line::f1040_64a, 0},
        {line::f1040_70, 0}},
       dollars(408)},
      {"married filing separately",
       apart,
       {{line::f1040_48, 0}, {line::f1040_64a, 0}, {line::f1040_66, dollars(975)}},
       0},
  };
  for (const auto& c : cases) {
    const tax::tax_return r = tax::fill_return(c.h);
    for (const auto& [l, amount] : c.lines) {
      EXPECT_EQ(r[l], amount) << c.name << ": " << tax::name_of(tax::info_of(l).form) << " line "
                              << tax::info_of(l).number;
    }
    if (c.after_credits != 0 || c.name == std::string("retired")) {
      EXPECT_EQ(r.tax_after_credits(), c.after_credits) << c.name;
    }
  }
  EXPECT_EQ(tax::fill_return(over).tax_after_credits(),
            tax::fill_return(over)[line::f1040_44] - dollars(50));
}

// Payroll taxes stop at the wage base for each worker; the marginal rate of
// a wage earner in the 25% bracket is 25.00%.
TEST(Form1040, PayrollAndMarginalRates) {
  household two;
  two.status = filing_status::married_filing_jointly;
  two.wages = dollars(150000);
  two.spouse_wages = dollars(50000);
  const tax::tax_return r = tax::fill_return(two);
  const tax::payroll_taxes p = tax::payroll_taxes_of(two, r);
  EXPECT_EQ(p.employee, dollars(6324 + 2175 + 3825));
  EXPECT_EQ(p.employer, p.employee);
  household single;
  single.age = 40;
  single.wages = dollars(60000);
  const tax::marginal_rates m = tax::marginal_rates_of(single, tax::fill_return(single));
  EXPECT_EQ(m.income_tax, 2500);
  EXPECT_EQ(m.payroll, 1530);
}

// Publication 17's Amy Brown (2008), on the lines as printed: two children,
// line 46 of 1,334 and a care credit of 225 leave 1,109 of the child tax
// credit, and 891 of it is additional at earned income of 30,350.
TEST(Form1040, AmyBrown) {
  household brown;
  brown.status = filing_status::married_filing_jointly;
  brown.children_under_17 = 2;
  brown.wages = dollars(30350);
  tax::tax_return r;
  r[line::f1040_37] = dollars(30350);
  r[line::f1040_46] = dollars(1334);
  r[line::f1040_48] = dollars(225);
  tax::child_tax_credit_worksheet(brown, r);
  tax::form_8812(brown, r);
  EXPECT_EQ(r[line::ct_1], dollars(2000));
  EXPECT_EQ(r[line::ct_9], dollars(1109));
  EXPECT_EQ(r[line::f1040_52], dollars(1109));
  EXPECT_EQ(r[line::ac_3], dollars(891));
  EXPECT_EQ(r[line::ac_5], dollars(21850));
  EXPECT_EQ(r[line::ac_6], dollars(3277.50));  // the form's whole dollars: 3,278
  EXPECT_EQ(r[line::f1040_66], dollars(891));
}

// Two unmarried people's returns from a married household: each keeps his
// or her earnings, the rest is halved, the children go with the filer.
TEST(Form1040, Unmarried) {
  household couple;
  couple.status = filing_status::married_filing_jointly;
  couple.age = 35;
  couple.spouse_age = 33;
  couple.dependents = couple.children_under_13 = couple.children_under_17 = couple.eic_children = 2;
  couple.wages = dollars(40000);
  couple.spouse_wages = dollars(25000);
  couple.interest = 101;
  couple.child_care = dollars(2000);
  household counted;  // each credit's age test: under 13, 17 and 19
  for (const int age : {12, 13, 16, 17, 18, 19}) {
    tax::add_dependent(counted, age);
  }
  EXPECT_EQ(std::make_tuple(counted.dependents, counted.children_under_13,
                            counted.children_under_17, counted.eic_children),
            std::make_tuple(6, 1, 3, 5));
  const auto [filer, spouse] = tax::unmarried(couple);
  EXPECT_EQ(filer.status, filing_status::head_of_household);
  EXPECT_EQ(spouse.status, filing_status::single);
  EXPECT_EQ(std::make_tuple(filer.wages, filer.spouse_wages, filer.age, filer.dependents),
            std::make_tuple(dollars(40000), 0, 35, 2));
  EXPECT_EQ(std::make_tuple(spouse.wages, spouse.age, spouse.dependents, spouse.child_care),
            std::make_tuple(dollars(25000), 33, 0, 0));
  EXPECT_EQ(std::make_pair(filer.interest, spouse.interest), std::make_pair(cents{51}, cents{50}));
  // Joint: 5,216 of tax, a care credit of 20% of 2,000, 2,000 of child tax
  // credit, a rebate of 1,200 and 600. Apart: the head of household's 2,656
  // less 22% of 2,000, 2,000 and 1,200; the single filer's 2,010 less 600.
  // Marriage costs them 590.
  EXPECT_EQ(tax::fill_return(couple).tax_after_credits(), dollars(1016));
  EXPECT_EQ(tax::fill_return(filer).tax_after_credits(), dollars(-984));
  EXPECT_EQ(tax::fill_return(spouse).tax_after_credits(), dollars(1410));
}

}  // namespace
