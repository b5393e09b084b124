// SPDX-License-Identifier: MIT
// The return from a household's income to line 46: households worked by
// hand, line by line, and what every return must hold.
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tax/form1040.hpp>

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
    EXPECT_GE(r[line::f1040_40], r[line::sd_10]);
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

}  // namespace
