// SPDX-License-Identifier: MIT
// Who is in a household: its dependents, by their ages; and what marriage
// changes: a joint household as two unmarried people would
// file. Each keeps his or her own wages, business and age; what the
// household gives as one sum (interest, dividends, gains, property income,
// pensions, Social Security, unemployment, other income and adjustments,
// the taxes and other itemized deductions) is split in half, the odd cent to
// the filer; the children, and the child care paid for them, go with the
// filer, who files as head of household where there are any.
#include <tax/form1040.hpp>

namespace tax {
namespace {

// `amount` in two, the odd cent to the first.
std::pair<cents, cents> halves(cents amount) {
  const cents second = amount / 2;
  return {amount - second, second};
}

}  // namespace

void add_dependent(household& h, int age) {
  ++h.dependents;
  h.children_under_13 += age < 13 ? 1 : 0;
  h.children_under_17 += age < 17 ? 1 : 0;
  h.eic_children += age < 19 ? 1 : 0;
}

std::pair<household, household> unmarried(const household& h) {
  household filer = h;
  household spouse;
  filer.status = h.dependents > 0 ? filing_status::head_of_household : filing_status::single;
  spouse.status = filing_status::single;
  spouse.age = h.spouse_age;
  filer.spouse_age = 0;
  spouse.wages = h.spouse_wages;
  spouse.self_employment = h.spouse_self_employment;
  filer.spouse_wages = filer.spouse_self_employment = 0;
  spouse.choice = h.choice;
  for (cents household::*shared :
       {&household::interest, &household::qualified_dividends, &household::other_property_income,
        &household::short_term_gain, &household::long_term_gain, &household::pensions,
        &household::social_security, &household::unemployment, &household::other_income,
        &household::adjustments, &household::real_estate_taxes, &household::state_income_taxes,
        &household::other_itemized, &household::stimulus_payment}) {
    const auto [first, second] = halves(h.*shared);
    filer.*shared = first;
    spouse.*shared = second;
  }
  return {filer, spouse};
}

}  // namespace tax
