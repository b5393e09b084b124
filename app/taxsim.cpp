// SPDX-License-Identifier: MIT
#include <algorithm>
#include <batch/taxsim.hpp>
#include <initializer_list>
#include <iterator>

#include <console/amount.hpp>

namespace batch::taxsim {
namespace {

constexpr std::string_view names[] = {
#define TAX2008_TAXSIM_NAME(name) #name,
    TAX2008_TAXSIM_INPUTS(TAX2008_TAXSIM_NAME)
#undef TAX2008_TAXSIM_NAME
};

bool whole(tax::cents c) { return c % 100 == 0; }

// A value as its column has it: "2007", or "2007.50" where it is not whole.
std::string text_of(tax::cents c) {
  return whole(c) ? std::to_string(c / 100) : console::cents_text(c);
}

}  // namespace

std::optional<input> input_named(std::string_view name) {
  const auto* found = std::find(std::begin(names), std::end(names), name);
  return found != std::end(names) ? std::optional<input>(static_cast<input>(found - names))
                                  : std::nullopt;
}

std::string household_of(const row& r, tax::household& h) {
  if (r[input::year] != 200800) {
    return "the year is " + text_of(r[input::year]) + "; only 2008 is worked out here";
  }
  const tax::cents mstat = r[input::mstat];
  const bool joint = mstat == 200;
  const auto name = [](input i) { return std::string(names[static_cast<std::size_t>(i)]); };
  const std::initializer_list<input> counts = {input::page,  input::sage,  input::depx,
                                               input::dep13, input::dep17, input::dep18,
                                               input::age1,  input::age2,  input::age3};
  const auto* count =
      std::find_if(counts.begin(), counts.end(), [&](input i) { return r[i] < 0 || !whole(r[i]); });
  if (count != counts.end()) {
    return name(*count) + " is not a whole number of 0 or more";
  }
  const tax::cents depx = r[input::depx] / 100;
  const int ages = (r[input::age1] > 0) + (r[input::age2] > 0) + (r[input::age3] > 0);
  if (ages > depx) {
    return "more dependents' ages than dependents (depx)";
  }
  const std::initializer_list<input> spouse = {input::sage, input::swages, input::ssemp,
                                               input::sui};
  const auto* given =
      std::find_if(spouse.begin(), spouse.end(), [&](input i) { return r[i] != 0; });
  if (!joint && given != spouse.end()) {
    return name(*given) + " is a spouse's, for a joint return (mstat 2)";
  }
  switch (mstat) {
    case 100:  // single, or head of household with dependents
      h.status = depx > 0 ? tax::filing_status::head_of_household : tax::filing_status::single;
      break;
    case 200:
      h.status = tax::filing_status::married_filing_jointly;
      break;
    case 600:
      h.status = tax::filing_status::married_filing_separately;
      break;
    case 800:  // a dependent, such as a child with a job
      h.status = tax::filing_status::single;
      h.dependent = true;
      break;
    default:
      return "mstat is " + text_of(mstat) + ", none of 1, 2, 6 and 8";
  }
  // An age of 0 is one not given, which TAXSIM takes as 40.
  const auto age = [](tax::cents given) {
    return given == 0 ? 40 : static_cast<int>(std::min<tax::cents>(given / 100, 999));
  };
  h.age = age(r[input::page]);
  h.spouse_age = joint ? age(r[input::sage]) : 0;
  // The children each credit counts: dep13, dep17 and dep18 where the file
  // gives them, else from the ages, a dependent of no age given being 12.
  const tax::cents counted = std::min<tax::cents>(depx, 999);
  if (r[input::dep13] + r[input::dep17] + r[input::dep18] > 0) {
    h.dependents = static_cast<int>(counted);
    h.children_under_13 = static_cast<int>(std::min<tax::cents>(r[input::dep13] / 100, 999));
    h.children_under_17 = static_cast<int>(std::min<tax::cents>(r[input::dep17] / 100, 999));
    h.eic_children = static_cast<int>(std::min<tax::cents>(r[input::dep18] / 100, 999));
  } else {
    const tax::cents ages_given[] = {r[input::age1], r[input::age2], r[input::age3]};
    for (tax::cents i = 0; i < counted; ++i) {
      const tax::cents years = i < 3 && ages_given[i] > 0 ? ages_given[i] / 100 : 12;
      tax::add_dependent(h, static_cast<int>(std::min<tax::cents>(years, 999)));
    }
  }
  h.child_care = r[input::childcare];
  h.wages = r[input::pwages];
  h.spouse_wages = r[input::swages];
  h.self_employment = r[input::psemp];
  h.spouse_self_employment = r[input::ssemp];
  h.qualified_dividends = r[input::dividends];
  h.interest = r[input::intrec];
  h.short_term_gain = r[input::stcg];
  h.long_term_gain = r[input::ltcg];
  h.other_property_income = r[input::otherprop] + r[input::scorp];
  const tax::cents nonprop = r[input::nonprop];
  (nonprop < 0 ? h.adjustments : h.other_income) = nonprop < 0 ? -nonprop : nonprop;
  h.pensions = r[input::pensions];
  h.social_security = r[input::gssi];
  h.unemployment = r[input::pui] + r[input::sui];
  h.real_estate_taxes = r[input::proptax];
  h.state_income_taxes = r[input::otheritem];
  h.other_itemized = r[input::mortgage];
  return "";
}

const std::string_view columns = "fiitax,siitax,fica,frate,srate,ficar,tfica";
const std::string_view full_columns =
    "v10,v11,v12,v13,v14,v15,v16,v17,v18,v19,v20,v21,v22,v23,v24,v25,v26,v27,v28,v29";

void write_columns(const tax::household& h, const tax::tax_return& r, bool full, std::string& out) {
  using tax::line;
  const auto write = [&out](tax::cents c) {
    char text[console::money_room];
    out += ',';
    out.append(text, static_cast<std::size_t>(console::write_cents(text, c) - text));
  };
  const tax::payroll_taxes payroll = tax::payroll_taxes_of(h, r);
  const tax::cents fica = payroll.employee + payroll.employer + payroll.self_employment;
  const tax::marginal_rates rates = tax::marginal_rates_of(h, r);
  write(r.tax_after_credits());
  out += ',';  // siitax: no state
  write(fica);
  write(rates.income_tax);  // cents a $100 are hundredths of a per cent
  out += ',';               // srate
  write(rates.payroll);
  write(payroll.employee + payroll.self_employment);
  if (!full) {
    return;
  }
  const bool itemized = r.deduction == tax::deduction::itemized;
  const tax::cents phase_out = r.has(line::ex_2) ? r[line::ex_2] - r[line::f1040_42] : 0;
  const tax::cents without_gains = r.line_44.method == tax::method::capital_gain_worksheet
                                       ? r.line_44.lines.tax_on_all
                                       : r[line::f1040_44];
  for (const tax::cents c : {r[line::f1040_37],
                             r[line::f1040_19],
                             r[line::f1040_20b],
                             itemized ? 0 : r[line::f1040_40],
                             r[line::f1040_42],
                             phase_out,
                             itemized ? r[line::id_11] : 0,
                             itemized ? r[line::f1040_40] : 0,
                             r[line::f1040_43],
                             without_gains,
                             tax::cents{0},
                             tax::cents{0},
                             r[line::f1040_52],
                             r[line::f1040_66],
                             r[line::f1040_48],
                             r[line::f1040_64a],
                             r[line::f6251_29],
                             r[line::f1040_45],
                             r[line::f1040_44],
                             fica}) {
    write(c);
  }
}

}  // namespace batch::taxsim
