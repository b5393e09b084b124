// SPDX-License-Identifier: MIT
#ifndef TAX_FORM1040_HPP
#define TAX_FORM1040_HPP

#include <array>
#include <bitset>
#include <cstddef>
#include <string_view>
#include <utility>

#include <tax/filing_figure.hpp>
#include <tax/tax_schedule.hpp>

namespace tax {

// Which deduction a return takes on line 40: the larger, as the
// instructions say, unless the other gives a lower tax after credits; the
// larger alone; or the one named, which a filer may elect even where it is
// smaller (IRC section 63(e)): the itemized one can lower the tax after
// credits, and the AMT's add-backs can make the standard one the better.
enum class deduction_choice { lower_tax, larger, standard, itemized };

// A household as a 2008 return needs it. Amounts are whole cents, each at
// most max_household_cents either way; a loss or an adjustment where the
// name says so.
struct household {
  filing_status status = filing_status::single;
  bool dependent = false;  // someone can claim the filer as a dependent
  int age = 0;             // the filer's at the end of 2008; 65 or more checks line 39a
  int spouse_age = 0;      // on a joint return
  int dependents = 0;      // exemptions for dependents, line 6c

  cents wages = 0;  // line 7, the filer's
  cents spouse_wages = 0;
  cents self_employment = 0;  // Schedule C profit (or loss), the filer's
  cents spouse_self_employment = 0;
  cents interest = 0;               // taxable, line 8a
  cents qualified_dividends = 0;    // line 9b, and part of 9a
  cents other_property_income = 0;  // rents, royalties and the like, line 17
  cents short_term_gain = 0;        // net, Schedule D line 7 (a loss below 0)
  cents long_term_gain = 0;         // net, Schedule D line 15
  cents pensions = 0;               // taxable, line 16b
  cents social_security = 0;        // gross benefits, line 20a
  cents unemployment = 0;           // both spouses', line 19
  cents other_income = 0;           // line 21
  cents adjustments = 0;            // other than one-half of the self-employment tax

  // What Schedule A takes: taxes the AMT adds back, real estate and the
  // state and local income (or sales) taxes; and the interest, gifts and
  // other deductions it keeps.
  cents real_estate_taxes = 0;
  cents state_income_taxes = 0;
  cents other_itemized = 0;

  // For the credits: the dependents who are qualifying children for each,
  // the child care paid, and the economic stimulus payment received in 2008.
  int children_under_13 = 0;  // Form 2441
  int children_under_17 = 0;  // the child tax credit and the rebate
  int eic_children = 0;       // the earned income credit: under 19
  cents child_care = 0;
  cents stimulus_payment = 0;

  deduction_choice choice = deduction_choice::lower_tax;
};

// The largest amount a household holds, $1,000,000,000,000 either way, so
// that every line of the return stays exact in 64 bits.
constexpr cents max_household_cents = cents{100'000'000'000'000};

// The forms and worksheets a return's lines belong to.
#define TAX2008_FORMS(X)                                                          \
  X(form_1040, "Form 1040")                                                       \
  X(social_security_worksheet, "Social Security Benefits Worksheet")              \
  X(schedule_se, "Schedule SE, the filer's")                                      \
  X(schedule_se_spouse, "Schedule SE, the spouse's")                              \
  X(standard_deduction_worksheet, "Standard Deduction Worksheet")                 \
  X(schedule_a, "Schedule A")                                                     \
  X(itemized_deductions_worksheet, "Itemized Deductions Worksheet")               \
  X(exemptions_worksheet, "Deduction for Exemptions Worksheet")                   \
  X(form_2441, "Form 2441")                                                       \
  X(schedule_r, "Schedule R")                                                     \
  X(child_tax_credit_worksheet, "Child Tax Credit Worksheet")                     \
  X(form_8812, "Form 8812")                                                       \
  X(earned_income_credit_worksheet, "Earned Income Credit Worksheet")             \
  X(recovery_rebate_worksheet, "Recovery Rebate Credit Worksheet")                \
  X(capital_gain_worksheet, "Qualified Dividends and Capital Gain Tax Worksheet") \
  X(form_6251, "Form 6251")

enum class form {
#define TAX2008_FORM_ID(id, name) id,
  TAX2008_FORMS(TAX2008_FORM_ID)
#undef TAX2008_FORM_ID
};

std::string_view name_of(form f);

// Every line the return fills: its id, its form, its number there, what it
// holds and the form's words for it, shortened. In the order a person fills them.
#define TAX2008_LINES(X)                                                                           \
  X(f1040_7, form_1040, "7", money, "Wages, salaries, tips, etc.")                                 \
  X(f1040_8a, form_1040, "8a", money, "Taxable interest")                                          \
  X(f1040_9a, form_1040, "9a", money, "Ordinary dividends")                                        \
  X(f1040_9b, form_1040, "9b", money, "Qualified dividends")                                       \
  X(f1040_12, form_1040, "12", money, "Business income or (loss)")                                 \
  X(f1040_13, form_1040, "13", money, "Capital gain or (loss)")                                    \
  X(f1040_16b, form_1040, "16b", money, "Pensions and annuities, taxable amount")                  \
  X(f1040_17, form_1040, "17", money, "Rental real estate, royalties, partnerships, trusts, etc.") \
  X(f1040_19, form_1040, "19", money, "Unemployment compensation")                                 \
  X(f1040_20a, form_1040, "20a", money, "Social security benefits")                                \
  X(f1040_20b, form_1040, "20b", money, "Social security benefits, taxable amount")                \
  X(f1040_21, form_1040, "21", money, "Other income")                                              \
  X(f1040_22, form_1040, "22", money, "Total income")                                              \
  X(f1040_27, form_1040, "27", money, "One-half of self-employment tax")                           \
  X(f1040_36, form_1040, "36", money, "Total adjustments")                                         \
  X(f1040_37, form_1040, "37", money, "Adjusted gross income")                                     \
  X(f1040_40, form_1040, "40", money, "Itemized deductions or standard deduction")                 \
  X(f1040_41, form_1040, "41", money, "Line 38 less line 40")                                      \
  X(f1040_42, form_1040, "42", money, "Exemptions")                                                \
  X(f1040_43, form_1040, "43", money, "Taxable income")                                            \
  X(f1040_44, form_1040, "44", money, "Tax")                                                       \
  X(f1040_45, form_1040, "45", money, "Alternative minimum tax")                                   \
  X(f1040_46, form_1040, "46", money, "Line 44 plus line 45")                                      \
  X(f1040_48, form_1040, "48", money, "Credit for child and dependent care expenses")              \
  X(f1040_49, form_1040, "49", money, "Credit for the elderly or the disabled")                    \
  X(f1040_52, form_1040, "52", money, "Child tax credit")                                          \
  X(f1040_55, form_1040, "55", money, "Total credits")                                             \
  X(f1040_56, form_1040, "56", money, "Line 46 less line 55, not below 0")                         \
  X(f1040_57, form_1040, "57", money, "Self-employment tax")                                       \
  X(f1040_61, form_1040, "61", money, "Total tax")                                                 \
  X(f1040_64a, form_1040, "64a", money, "Earned income credit")                                    \
  X(f1040_66, form_1040, "66", money, "Additional child tax credit")                               \
  X(f1040_70, form_1040, "70", money, "Recovery rebate credit")                                    \
  X(f1040_71, form_1040, "71", money,                                                              \
    "Total payments: the refundable credits, without withholding")                                 \
  X(f1040_72, form_1040, "72", money, "Amount overpaid, before withholding")                       \
  X(f1040_75, form_1040, "75", money, "Amount you owe, before withholding")                        \
  X(ss_1, social_security_worksheet, "1", money, "Total benefits")                                 \
  X(ss_2, social_security_worksheet, "2", money, "One-half of line 1")                             \
  X(ss_3, social_security_worksheet, "3", money, "Other income: Form 1040 lines 7 to 19 and 21")   \
  X(ss_5, social_security_worksheet, "5", money, "Lines 2, 3 and 4 added")                         \
  X(ss_6, social_security_worksheet, "6", money, "Adjustments: Form 1040 lines 23 to 32 and 36")   \
  X(ss_7, social_security_worksheet, "7", money, "Line 5 less line 6")                             \
  X(ss_8, social_security_worksheet, "8", money, "Base amount")                                    \
  X(ss_9, social_security_worksheet, "9", money, "Line 7 less line 8")                             \
  X(ss_10, social_security_worksheet, "10", money, "$9,000, or $12,000 married filing jointly")    \
  X(ss_11, social_security_worksheet, "11", money, "Line 9 less line 10, not below 0")             \
  X(ss_12, social_security_worksheet, "12", money, "The smaller of line 9 or line 10")             \
  X(ss_13, social_security_worksheet, "13", money, "One-half of line 12")                          \
  X(ss_14, social_security_worksheet, "14", money, "The smaller of line 2 or line 13")             \
  X(ss_15, social_security_worksheet, "15", money, "85% of line 11")                               \
  X(ss_16, social_security_worksheet, "16", money, "Lines 14 and 15 added")                        \
  X(ss_17, social_security_worksheet, "17", money, "85% of line 1")                                \
  X(ss_18, social_security_worksheet, "18", money,                                                 \
    "Taxable benefits: the smaller of lines 16 and 17")                                            \
  TAX2008_SCHEDULE_SE(X, se, schedule_se)                                                          \
  TAX2008_SCHEDULE_SE(X, se_spouse, schedule_se_spouse)                                            \
  X(sd_1, standard_deduction_worksheet, "1", money, "Basic standard deduction")                    \
  X(sd_3, standard_deduction_worksheet, "3", money,                                                \
    "A dependent's: earned income plus $300, at least $900")                                       \
  X(sd_4, standard_deduction_worksheet, "4", money, "The smaller of line 1 or line 3")             \
  X(sd_5, standard_deduction_worksheet, "5", money, "Boxes on line 39a times $1,050 or $1,350")    \
  X(sd_6, standard_deduction_worksheet, "6", money, "Lines 4 and 5 added")                         \
  X(sd_7, standard_deduction_worksheet, "7", money, "Real estate taxes paid")                      \
  X(sd_8, standard_deduction_worksheet, "8", money, "$500, or $1,000 married filing jointly")      \
  X(sd_9, standard_deduction_worksheet, "9", money, "The smaller of line 7 or line 8")             \
  X(sd_10, standard_deduction_worksheet, "10", money, "Standard deduction: lines 6 and 9 added")   \
  X(sa_5, schedule_a, "5", money, "State and local income or sales taxes")                         \
  X(sa_6, schedule_a, "6", money, "Real estate taxes")                                             \
  X(sa_9, schedule_a, "9", money, "Taxes: lines 5 to 8 added")                                     \
  X(sa_28, schedule_a, "10-28", money, "Interest, gifts to charity and other deductions")          \
  X(sa_29, schedule_a, "29", money, "Total itemized deductions")                                   \
  X(id_1, itemized_deductions_worksheet, "1", money,                                               \
    "Schedule A, lines 4, 9, 15, 19, 20, 27 and 28")                                               \
  X(id_2, itemized_deductions_worksheet, "2", money,                                               \
    "Medical, investment interest, casualty and gambling losses")                                  \
  X(id_3, itemized_deductions_worksheet, "3", money, "Line 1 less line 2")                         \
  X(id_4, itemized_deductions_worksheet, "4", money, "80% of line 3")                              \
  X(id_5, itemized_deductions_worksheet, "5", money, "Form 1040, line 38")                         \
  X(id_6, itemized_deductions_worksheet, "6", money,                                               \
    "$159,950, or $79,975 married filing separately")                                              \
  X(id_7, itemized_deductions_worksheet, "7", money, "Line 5 less line 6")                         \
  X(id_8, itemized_deductions_worksheet, "8", money, "3% of line 7")                               \
  X(id_9, itemized_deductions_worksheet, "9", money, "The smaller of line 4 or line 8")            \
  X(id_10, itemized_deductions_worksheet, "10", money, "Line 9 divided by 1.5")                    \
  X(id_11, itemized_deductions_worksheet, "11", money, "Line 9 less line 10")                      \
  X(id_12, itemized_deductions_worksheet, "12", money,                                             \
    "Total itemized deductions: line 1 less line 11")                                              \
  X(ex_2, exemptions_worksheet, "2", money, "$3,500 times the exemptions on line 6d")              \
  X(ex_3, exemptions_worksheet, "3", money, "Form 1040, line 38")                                  \
  X(ex_4, exemptions_worksheet, "4", money, "The threshold for the filing status")                 \
  X(ex_5, exemptions_worksheet, "5", money, "Line 3 less line 4")                                  \
  X(ex_6, exemptions_worksheet, "6", count,                                                        \
    "Line 5 divided by $2,500 ($1,250), raised to a whole number")                                 \
  X(ex_7, exemptions_worksheet, "7", percent, "2% times line 6, in per cent")                      \
  X(ex_8, exemptions_worksheet, "8", money, "Line 2 times line 7")                                 \
  X(ex_9, exemptions_worksheet, "9", money, "Line 8 divided by 3")                                 \
  X(ex_10, exemptions_worksheet, "10", money, "Deduction for exemptions: line 2 less line 9")      \
  X(cg_3, capital_gain_worksheet, "3", money,                                                      \
    "Net capital gain: the smaller of Schedule D lines 15 and 16")                                 \
  X(f6251_1, form_6251, "1", money, "Form 1040, line 41 if itemizing, else line 38")               \
  X(f6251_3, form_6251, "3", money, "Taxes from Schedule A, line 9")                               \
  X(f6251_6, form_6251, "6", money, "The itemized deductions' limitation, as a negative amount")   \
  X(f6251_29, form_6251, "29", money, "Alternative minimum taxable income")                        \
  X(f6251_30, form_6251, "30", money, "Exemption")                                                 \
  X(f6251_31, form_6251, "31", money, "Line 29 less line 30, not below 0")                         \
  X(f6251_32, form_6251, "32", money, "26% and 28%, or Part III's line 55")                        \
  X(f6251_34, form_6251, "34", money, "Tentative minimum tax")                                     \
  X(f6251_35, form_6251, "35", money, "Tax from Form 1040, line 44")                               \
  X(f6251_36, form_6251, "36", money,                                                              \
    "Alternative minimum tax: line 34 less line 35, not below 0")                                  \
  X(f6251_37, form_6251, "37", money, "Part III: the amount from line 31")                         \
  X(f6251_38, form_6251, "38", money, "Qualified dividends and net capital gain")                  \
  X(f6251_41, form_6251, "41", money, "The smaller of line 37 or line 38")                         \
  X(f6251_42, form_6251, "42", money, "Line 37 less line 41")                                      \
  X(f6251_43, form_6251, "43", money, "26% of line 42, or 28% less $3,500 ($1,750)")               \
  X(f6251_44, form_6251, "44", money, "$32,550, $65,100 jointly, $43,650 head of household")       \
  X(f6251_45, form_6251, "45", money, "The capital-gain worksheet's line 7, not below 0")          \
  X(f6251_46, form_6251, "46", money, "Line 44 less line 45, not below 0")                         \
  X(f6251_47, form_6251, "47", money, "The smaller of line 37 or line 38")                         \
  X(f6251_48, form_6251, "48", money, "The smaller of line 46 or line 47: taxed at 0%")            \
  X(f6251_49, form_6251, "49", money, "Line 47 less line 48")                                      \
  X(f6251_50, form_6251, "50", money, "15% of line 49")                                            \
  X(f6251_53, form_6251, "53", money, "Lines 43 and 50 added")                                     \
  X(f6251_54, form_6251, "54", money, "26% of line 37, or 28% less $3,500 ($1,750)")               \
  X(f6251_55, form_6251, "55", money, "The smaller of line 53 or line 54")                         \
  X(cc_3, form_2441, "3", money, "Expenses, at most $3,000 for one person, $6,000 for more")       \
  X(cc_4, form_2441, "4", money, "Your earned income")                                             \
  X(cc_5, form_2441, "5", money, "Your spouse's earned income, if joint; else line 4")             \
  X(cc_6, form_2441, "6", money, "The smallest of lines 3, 4 and 5")                               \
  X(cc_7, form_2441, "7", money, "Form 1040, line 38")                                             \
  X(cc_8, form_2441, "8", percent, "The rate for line 7")                                          \
  X(cc_9, form_2441, "9", money, "Line 6 times line 8")                                            \
  X(cc_10, form_2441, "10", money, "Form 1040, line 46")                                           \
  X(cc_11, form_2441, "11", money, "Credit: the smaller of line 9 or line 10")                     \
  X(er_10, schedule_r, "10", money, "Initial amount")                                              \
  X(er_13a, schedule_r, "13a", money, "Nontaxable social security benefits")                       \
  X(er_14, schedule_r, "14", money, "Form 1040, line 38")                                          \
  X(er_15, schedule_r, "15", money, "$7,500, or $10,000 married filing jointly")                   \
  X(er_16, schedule_r, "16", money, "Line 14 less line 15, not below 0")                           \
  X(er_17, schedule_r, "17", money, "One-half of line 16")                                         \
  X(er_18, schedule_r, "18", money, "Lines 13c and 17 added")                                      \
  X(er_19, schedule_r, "19", money, "Line 12 less line 18")                                        \
  X(er_20, schedule_r, "20", money, "15% of line 19")                                              \
  X(er_23, schedule_r, "23", money, "Form 1040, line 46, less line 48")                            \
  X(er_24, schedule_r, "24", money, "Credit: the smaller of line 20 or line 23")                   \
  X(ct_1, child_tax_credit_worksheet, "1", money, "$1,000 for each qualifying child")              \
  X(ct_2, child_tax_credit_worksheet, "2", money, "Form 1040, line 38")                            \
  X(ct_3, child_tax_credit_worksheet, "3", money, "The threshold for the filing status")           \
  X(ct_4, child_tax_credit_worksheet, "4", money,                                                  \
    "Line 2 less line 3, raised to a multiple of $1,000")                                          \
  X(ct_5, child_tax_credit_worksheet, "5", money, "5% of line 4")                                  \
  X(ct_6, child_tax_credit_worksheet, "6", money, "Line 1 less line 5")                            \
  X(ct_7, child_tax_credit_worksheet, "7", money, "Form 1040, line 46")                            \
  X(ct_8, child_tax_credit_worksheet, "8", money, "Form 1040, lines 47 to 51")                     \
  X(ct_9, child_tax_credit_worksheet, "9", money, "Line 7 less line 8")                            \
  X(ct_10, child_tax_credit_worksheet, "10", money,                                                \
    "Child tax credit: the smaller of line 6 or line 9")                                           \
  X(ac_1, form_8812, "1", money, "The child tax credit after its phase-out")                       \
  X(ac_2, form_8812, "2", money, "Form 1040, line 52")                                             \
  X(ac_3, form_8812, "3", money, "Line 1 less line 2")                                             \
  X(ac_4a, form_8812, "4a", money, "Earned income")                                                \
  X(ac_5, form_8812, "5", money, "Line 4a less $8,500")                                            \
  X(ac_6, form_8812, "6", money, "15% of line 5")                                                  \
  X(ac_7, form_8812, "7", money, "Social security and Medicare taxes withheld")                    \
  X(ac_8, form_8812, "8", money, "Form 1040, lines 27 and 58")                                     \
  X(ac_9, form_8812, "9", money, "Lines 7 and 8 added")                                            \
  X(ac_10, form_8812, "10", money, "Form 1040, lines 64a and 65")                                  \
  X(ac_11, form_8812, "11", money, "Line 9 less line 10, not below 0")                             \
  X(ac_12, form_8812, "12", money, "The larger of line 6 or line 11")                              \
  X(ac_13, form_8812, "13", money, "Additional child tax credit")                                  \
  X(ei_1, earned_income_credit_worksheet, "1", money, "Earned income")                             \
  X(ei_2, earned_income_credit_worksheet, "2", money, "The EIC Table's credit for line 1")         \
  X(ei_3, earned_income_credit_worksheet, "3", money, "Form 1040, line 38")                        \
  X(ei_5, earned_income_credit_worksheet, "5", money, "The EIC Table's credit for line 3")         \
  X(ei_6, earned_income_credit_worksheet, "6", money, "Earned income credit")                      \
  X(rr_1, recovery_rebate_worksheet, "1", money, "Form 1040, line 46")                             \
  X(rr_2, recovery_rebate_worksheet, "2", money, "Credits other than the child tax credit")        \
  X(rr_3, recovery_rebate_worksheet, "3", money, "Net income tax liability")                       \
  X(rr_4, recovery_rebate_worksheet, "4", money, "The smaller of line 3 or $600 ($1,200 jointly)") \
  X(rr_5, recovery_rebate_worksheet, "5", money, "Qualifying income")                              \
  X(rr_6, recovery_rebate_worksheet, "6", money,                                                   \
    "$300 ($600 jointly) where line 5 or the tax qualifies")                                       \
  X(rr_7, recovery_rebate_worksheet, "7", money,                                                   \
    "$300 for each qualifying child, where it qualifies")                                          \
  X(rr_8, recovery_rebate_worksheet, "8", money, "The larger of line 4 or line 6, plus line 7")    \
  X(rr_9, recovery_rebate_worksheet, "9", money,                                                   \
    "5% of Form 1040, line 38, over $75,000 ($150,000)")                                           \
  X(rr_10, recovery_rebate_worksheet, "10", money, "Line 8 less line 9, not below 0")              \
  X(rr_11, recovery_rebate_worksheet, "11", money, "Economic stimulus payment received")           \
  X(rr_12, recovery_rebate_worksheet, "12", money, "Recovery rebate credit: line 10 less line 11")

// A spouse's Schedule SE: Section A where wages and earnings are $102,000
// or less, else Section B; one set of lines for either.
#define TAX2008_SCHEDULE_SE(X, p, f)                                             \
  X(p##_2, f, "2", money, "Net profit from Schedule C")                          \
  X(p##_4, f, "4", money, "92.35% of line 2: net earnings from self-employment") \
  X(p##_8a, f, "8a", money, "Wages subject to social security tax")              \
  X(p##_9, f, "9", money, "$102,000 less line 8a, not below 0")                  \
  X(p##_10, f, "10", money, "12.4% of the smaller of line 4 or line 9")          \
  X(p##_11, f, "11", money, "2.9% of line 4")                                    \
  X(p##_12, f, "12", money, "Self-employment tax")                               \
  X(p##_13, f, "13", money, "Deduction for one-half of self-employment tax")

enum class line : std::size_t {
#define TAX2008_LINE_ID(id, f, number, unit, words) id,
  TAX2008_LINES(TAX2008_LINE_ID)
#undef TAX2008_LINE_ID
      count
};

constexpr std::size_t line_count = static_cast<std::size_t>(line::count);

// What a line holds: most hold money in cents; a few a count or a per cent.
enum class unit { money, count, percent };

// What a line is: its form, its number there, what it holds and its words.
struct line_info {
  tax::form form;
  tax::unit unit;
  std::string_view number;
  std::string_view words;
};
const line_info& info_of(line l);

// Why a household has no return.
enum class return_problem {
  none,
  out_of_range,  // an amount past max_household_cents
  negative,      // a negative amount where the form has none
  bad_age,       // an age below 0 or above 150
  bad_count,     // dependents below 0 or above 99
};

// "an amount is over $1,000,000,000,000", ...
std::string_view words(return_problem p);

// The deduction taken on line 40, and why.
enum class deduction { standard, itemized };
enum class deduction_reason {
  larger,     // the larger, as the instructions say (the standard one on a tie)
  lower_tax,  // the smaller, which gives a lower tax after credits
  elected,    // the one the household named
};

// A 2008 return filled in: every line's amount in whole cents, which lines
// apply, the deduction chosen, and line 44's figure with its worksheet.
struct tax_return {
  std::array<cents, line_count> amounts{};
  std::bitset<line_count> filled;
  tax::deduction deduction = deduction::standard;
  deduction_reason why = deduction_reason::larger;
  figure line_44{};
  return_problem problem = return_problem::none;

  // The income tax after every credit, refundable ones too: line 56 less
  // lines 64a, 66 and 70. Below 0 where the credits are more than the tax.
  [[nodiscard]] cents tax_after_credits() const;

  [[nodiscard]] cents operator[](line l) const { return amounts[static_cast<std::size_t>(l)]; }
  [[nodiscard]] bool has(line l) const { return filled[static_cast<std::size_t>(l)]; }

  // A line as the worksheets fill it: read as its amount, and entered on the
  // return once something is written on it.
  class entry {
   public:
    entry(tax_return& r, line l) : r_(r), l_(static_cast<std::size_t>(l)) {}
    entry(const entry&) = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a line reads as its amount
    operator cents() const { return r_.amounts[l_]; }
    entry& operator=(cents amount) {
      r_.filled.set(l_);
      r_.amounts[l_] = amount;
      return *this;
    }
    entry& operator=(const entry& other) {
      if (&other != this) {
        *this = static_cast<cents>(other);
      }
      return *this;
    }

   private:
    tax_return& r_;
    std::size_t l_;
  };
  entry operator[](line l) { return {*this, l}; }
};

// The 2008 Form 1040 of `h`, from its income to line 75, as a person fills
// the paper: each line in whole cents, a product or quotient rounded to the
// cent (halves away from zero) where it is written, and later lines use that
// amount. The deduction is as the household's choice says.
tax_return fill_return(const household& h);

// Social security and Medicare taxes on a household's wages and
// self-employment: each worker's employee share (6.2% of wages up to
// $102,000 and 1.45% of all), the employer's the same, and Schedule SE's tax.
struct payroll_taxes {
  cents employee;
  cents employer;
  cents self_employment;
};
payroll_taxes payroll_taxes_of(const household& h, const tax_return& r);

// The rise in the tax after credits and in the payroll taxes when the
// filer's wages rise by marginal_step: in cents, which for a $100 step are
// the rates in hundredths of a per cent (2500 is 25.00%).
constexpr cents marginal_step = 10000;
struct marginal_rates {
  cents income_tax;
  cents payroll;
};
marginal_rates marginal_rates_of(const household& h, const tax_return& r);

// Adds a dependent of `age` at the end of 2008 to `h`: an exemption, and a
// qualifying child for each credit whose age test it meets (under 13 for the
// care credit, under 17 for the child tax credit and the rebate, under 19 for
// the earned income credit).
void add_dependent(household& h, int age);

// A married household as two unmarried people would file, to set their
// returns against the joint one: each keeps his or her own earnings and age,
// what they share is split in half (the odd cent to the filer), and the
// children go with the filer, then head of household.
std::pair<household, household> unmarried(const household& h);

}  // namespace tax

#endif  // TAX_FORM1040_HPP
