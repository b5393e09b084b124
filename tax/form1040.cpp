// SPDX-License-Identifier: MIT
// The 2008 Form 1040 from income to line 46, in the order a person fills
// it; each worksheet in a file of its own (worksheets.hpp).
#include <algorithm>
#include <initializer_list>

#include <tax/form1040.hpp>

#include "figures_2008.hpp"
#include "money.hpp"
#include "worksheets.hpp"

namespace tax {
namespace {

constexpr std::string_view form_names[] = {
#define TAX2008_FORM_NAME(id, name) name,
    TAX2008_FORMS(TAX2008_FORM_NAME)
#undef TAX2008_FORM_NAME
};

constexpr line_info lines[] = {
#define TAX2008_LINE_INFO(id, f, number, u, words) {form::f, unit::u, number, words},
    TAX2008_LINES(TAX2008_LINE_INFO)
#undef TAX2008_LINE_INFO
};

// What is wrong with `h`, if anything.
return_problem check(const household& h) {
  const std::initializer_list<cents> all = {
      h.wages,
      h.spouse_wages,
      h.self_employment,
      h.spouse_self_employment,
      h.interest,
      h.qualified_dividends,
      h.other_property_income,
      h.short_term_gain,
      h.long_term_gain,
      h.pensions,
      h.social_security,
      h.unemployment,
      h.other_income,
      h.adjustments,
      h.real_estate_taxes,
      h.state_income_taxes,
      h.other_itemized,
      h.child_care,
      h.stimulus_payment,  //
  };
  // Only a business, property or a sale can lose money.
  const std::initializer_list<cents> never_negative = {
      h.wages,       h.spouse_wages,      h.interest,           h.qualified_dividends,
      h.pensions,    h.social_security,   h.unemployment,       h.other_income,
      h.adjustments, h.real_estate_taxes, h.state_income_taxes, h.other_itemized,
      h.child_care,  h.stimulus_payment,  //
  };
  if (std::any_of(all.begin(), all.end(),
                  [](cents c) { return c > max_household_cents || c < -max_household_cents; })) {
    return return_problem::out_of_range;
  }
  if (std::any_of(never_negative.begin(), never_negative.end(), [](cents c) { return c < 0; })) {
    return return_problem::negative;
  }
  if (h.age < 0 || h.age > 150 || h.spouse_age < 0 || h.spouse_age > 150) {
    return return_problem::bad_age;
  }
  const auto bad_count = [](int n) { return n < 0 || n > 99; };
  if (bad_count(h.dependents) || bad_count(h.children_under_13) || bad_count(h.children_under_17) ||
      bad_count(h.eic_children)) {
    return return_problem::bad_count;
  }
  return return_problem::none;
}

// Enters `amount` on `l` where it is not 0: a line the household has.
void enter(tax_return& r, line l, cents amount) {
  if (amount != 0) {
    r[l] = amount;
  }
}

}  // namespace

std::string_view name_of(form f) { return form_names[static_cast<std::size_t>(f)]; }

const line_info& info_of(line l) { return lines[static_cast<std::size_t>(l)]; }

std::string_view words(return_problem p) {
  switch (p) {
    case return_problem::none:
      break;
    case return_problem::out_of_range:
      return "an amount is over $1,000,000,000,000";
    case return_problem::negative:
      return "an amount is negative where the return has no loss";
    case return_problem::bad_age:
      return "an age is below 0 or over 150";
    case return_problem::bad_count:
      return "the dependents are fewer than 0 or more than 99";
  }
  return "";
}

cents tax_return::tax_after_credits() const {
  return (*this)[line::f1040_56] - (*this)[line::f1040_64a] - (*this)[line::f1040_66] -
         (*this)[line::f1040_70];
}

namespace {

// The return with the deduction `taken`, or the larger where there is none.
tax_return fill(const household& h, const deduction* taken) {
  tax_return r;
  r.problem = check(h);
  if (r.problem != return_problem::none) {
    return r;
  }
  const status_figures f = figures_of(h.status);

  // Income.
  enter(r, line::f1040_7, h.wages + h.spouse_wages);
  enter(r, line::f1040_8a, h.interest);
  enter(r, line::f1040_9a, h.qualified_dividends);
  enter(r, line::f1040_9b, h.qualified_dividends);
  schedule_se(h, false, r);
  schedule_se(h, true, r);
  enter(r, line::f1040_12, h.self_employment + h.spouse_self_employment);
  const cents net_gain = h.short_term_gain + h.long_term_gain;
  enter(r, line::f1040_13, std::max(net_gain, -f.of(capital_loss_limit)));
  enter(r, line::f1040_16b, h.pensions);
  enter(r, line::f1040_17, h.other_property_income);
  enter(r, line::f1040_19, h.unemployment);
  enter(r, line::f1040_20a, h.social_security);
  enter(r, line::f1040_21, h.other_income);

  // Adjustments, then the taxable benefits, which depend on them.
  enter(r, line::f1040_27, r[line::se_13] + r[line::se_spouse_13]);
  r[line::f1040_36] = r[line::f1040_27] + h.adjustments;
  social_security_worksheet(h, r);
  r[line::f1040_22] = r[line::f1040_7] + r[line::f1040_8a] + r[line::f1040_9a] + r[line::f1040_12] +
                      r[line::f1040_13] + r[line::f1040_16b] + r[line::f1040_17] +
                      r[line::f1040_19] + r[line::f1040_20b] + r[line::f1040_21];
  r[line::f1040_37] = r[line::f1040_22] - r[line::f1040_36];

  // Deductions and exemptions: the larger deduction, the standard one on a
  // tie, unless one is elected.
  standard_deduction_worksheet(h, r);
  schedule_a(h, r);
  r.deduction = taken != nullptr                  ? *taken
                : r[line::sa_29] > r[line::sd_10] ? deduction::itemized
                                                  : deduction::standard;
  r[line::f1040_40] = r.deduction == deduction::itemized ? r[line::sa_29] : r[line::sd_10];
  r[line::f1040_41] = r[line::f1040_37] - r[line::f1040_40];
  exemptions_worksheet(h, r);
  r[line::f1040_43] = at_least_zero(r[line::f1040_41] - r[line::f1040_42]);

  // Tax: the net capital gain is the smaller of Schedule D lines 15 and 16.
  enter(r, line::cg_3, at_least_zero(std::min(h.long_term_gain, net_gain)));
  r.line_44 = filing_figure(r[line::f1040_43], h.status, h.qualified_dividends, r[line::cg_3]);
  r[line::f1040_44] = r.line_44.tax;
  form_6251(h, r);
  r[line::f1040_46] = r[line::f1040_44] + r[line::f1040_45];

  // Credits and other taxes, then the refundable credits.
  form_2441(h, r);
  schedule_r(h, r);
  child_tax_credit_worksheet(h, r);
  r[line::f1040_55] = r[line::f1040_48] + r[line::f1040_49] + r[line::f1040_52];
  r[line::f1040_56] = at_least_zero(r[line::f1040_46] - r[line::f1040_55]);
  enter(r, line::f1040_57, r[line::se_12] + r[line::se_spouse_12]);
  r[line::f1040_61] = r[line::f1040_56] + r[line::f1040_57];
  earned_income_credit_worksheet(h, r);
  form_8812(h, r);
  recovery_rebate_worksheet(h, r);
  r[line::f1040_71] = r[line::f1040_64a] + r[line::f1040_66] + r[line::f1040_70];
  if (r[line::f1040_71] > r[line::f1040_61]) {
    r[line::f1040_72] = r[line::f1040_71] - r[line::f1040_61];
  } else {
    r[line::f1040_75] = r[line::f1040_61] - r[line::f1040_71];
  }
  return r;
}

}  // namespace

tax_return fill_return(const household& h) {
  if (h.choice == deduction_choice::standard || h.choice == deduction_choice::itemized) {
    const deduction elected =
        h.choice == deduction_choice::standard ? deduction::standard : deduction::itemized;
    tax_return r = fill(h, &elected);
    r.why = deduction_reason::elected;
    return r;
  }
  tax_return r = fill(h, nullptr);
  if (h.choice == deduction_choice::larger || r.problem != return_problem::none ||
      r[line::sa_29] == 0) {
    return r;  // no Schedule A to weigh
  }
  // The smaller deduction can give a lower tax after the credits, which
  // depend on the tax before them: worked both ways, the lower taken.
  const deduction other =
      r.deduction == deduction::itemized ? deduction::standard : deduction::itemized;
  tax_return smaller = fill(h, &other);
  if (smaller.tax_after_credits() < r.tax_after_credits()) {
    smaller.why = deduction_reason::lower_tax;
    return smaller;
  }
  return r;
}

}  // namespace tax
