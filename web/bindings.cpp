// SPDX-License-Identifier: MIT
// What the page calls: the console's own reader and result line on the text
// typed, for the filing status chosen, and the figures the page shows
// beside its answer.
#include <emscripten/bind.h>

#include <algorithm>
#include <batch/batch.hpp>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <console/console.hpp>
#include <tax/filing_figure.hpp>
#include <tax/form1040.hpp>
#include <tax/tax_schedule.hpp>
#include <tax/tax_table.hpp>

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();

struct answer {
  std::string result;       // the console's result line, or empty
  std::string error;        // the console's error line without "tax2008: ", or empty
  double income;            // as the reader read it, with a result
  std::string income_text;  // the same with two decimals, as the amount is printed
  double table_tax;         // the Tax Table's amount, NaN where it has none
  double table_at_least;    // and the bounds of its row
  double table_less_than;
  std::string figure;     // the figure to file in cents, "8350.00", or empty
  std::string method;     // how it was found: tax::name_of(method)
  std::string worksheet;  // with the capital-gain worksheet, its steps' amounts, spaced
  std::string taken_to;   // each amount to the cent, spaced: income, dividends, gain
  std::string whole;      // for each, "1" where that was the amount typed, else "0"
  std::string refused;    // the box with the error: "income", "qualified-dividends", ...
};

// Refuses the answer for what is in box `id`, named `name`, unless it was
// refused already.
void refuse(answer& a, const char* id, const char* name, const std::string& words) {
  if (a.refused.empty()) {
    a.error = name + (": " + words);
    a.refused = id;
  }
}

// An optional box: empty is 0.
console::reading read_box(const std::string& typed, const char* id, const char* name, answer& a) {
  console::reading r = console::read_amount(typed);
  if (r.problem == console::problem::no_income) {
    r = {0.0, console::problem::none};
  } else if (r.problem != console::problem::none) {
    refuse(a, id, name, console::refusal(r.problem, "amount"));
  }
  return r;
}

tax::filing_status status_named(const std::string& name) {
  return tax::filing_status_named(name).value_or(tax::filing_status::single);
}

// The console's reading of what was typed, as a line of its own (no stream:
// the page is smaller without the C++ library's), and for a number, the
// result line for `status`: for a single filer, the
// very line the program prints. Then the figure to file, with the qualified
// dividends and capital gain typed in their boxes.
answer answer_for(const std::string& typed, const std::string& status_name,
                  const std::string& dividends_typed, const std::string& gain_typed) {
  const console::reading r = console::read_amount(typed);
  answer a{"", "", r.income, "", none, none, none, "", "", "", "", "", ""};
  if (r.problem != console::problem::none) {
    a.error = console::refusal(r.problem);
    a.refused = "income";
    return a;
  }
  const console::reading dividends =
      read_box(dividends_typed, "qualified-dividends", "Qualified dividends", a);
  const console::reading gain = read_box(gain_typed, "capital-gain", "Net capital gain", a);
  if (!a.refused.empty()) {
    return a;
  }
  const tax::filing_status status = status_named(status_name);
  const tax::figure f = tax::filing_figure(r.cents, status, dividends.cents, gain.cents);
  if (f.problem == tax::figure_problem::negative_dividends) {
    refuse(a, "qualified-dividends", "Qualified dividends",
           "they are never below 0; type the amount on Form 1040, line 9b");
    return a;
  }
  if (f.problem == tax::figure_problem::none) {
    a.figure = console::cents_text(f.tax);
    a.method = tax::name_of(f.method);
  }
  for (const console::reading* amount : {&r, &dividends, &gain}) {
    a.taken_to += (a.taken_to.empty() ? "" : " ") + console::cents_text(amount->cents);
    a.whole += amount->whole_cents ? "1" : "0";
  }
  if (f.method == tax::method::capital_gain_worksheet) {
    const tax::worksheet_lines& w = f.lines;
    for (const tax::cents c :
         {w.taxable_income, w.qualified_dividends, w.capital_gain, w.both, w.rest, w.bracket_part,
          w.at_zero, w.at_fifteen, w.fifteen_percent, w.tax_on_rest, w.with_gains, w.tax_on_all}) {
      a.worksheet += console::cents_text(c) + " ";
    }
    a.worksheet += a.figure;
  }
  a.result = console::result_text(tax::compute_tax(r.income, status));
  char income[console::money_room];
  a.income_text.assign(income, console::write_money(income, r.income));
  if (const std::optional<tax::table_row> row = tax::table_row_of(r.income, status)) {
    a.table_tax = row->tax;
    a.table_at_least = row->at_least;
    a.table_less_than = row->less_than;
  }
  return a;
}

// The status's schedule as a plain array, which the page needs no handle to
// free.
emscripten::val schedule(const std::string& status_name) {
  emscripten::val rows = emscripten::val::array();
  for (const tax::bracket& row : tax::schedule_of(status_named(status_name))) {
    rows.call<void>("push", row);
  }
  return rows;
}

// The rate schedule's tax on an amount, for the chart.
double schedule_tax(double income, const std::string& status_name) {
  return tax::compute_tax(income, status_named(status_name));
}

// A status as a person writes it ("MFJ", "head of household"), by the name
// the page and its links use, or empty where it is none the library knows.
std::string status_read(const std::string& text) {
  const std::optional<tax::filing_status> status = tax::filing_status_read(text);
  return status ? std::string(tax::name_of(*status)) : std::string();
}

std::string known_status_names() { return std::string(tax::known_status_names); }

// One CSV file through the batch converter, in the page's worker: bytes in,
// bytes out, never decoded on the way. A worker converts one file, so the
// converter is the worker's one.
batch::converter& converter() {
  static batch::converter c;
  return c;
}
std::string converted;

void batch_start() { converter().start_file(); }
std::string batch_feed(const std::string& bytes) { return converter().feed(bytes, converted); }
std::string batch_finish() { return converter().finish(converted); }

// What is converted so far, taken.
emscripten::val batch_take() {
  const emscripten::val bytes =
      emscripten::val(emscripten::typed_memory_view(converted.size(), converted.data()))
          .call<emscripten::val>("slice");
  converted.clear();
  return bytes;
}

// {rows, refused, first: [{line, reason}, ...]}
emscripten::val batch_totals() {
  const batch::totals& t = converter().totals();
  emscripten::val result = emscripten::val::object();
  result.set("rows", static_cast<double>(t.rows));
  result.set("refused", static_cast<double>(t.refused));
  emscripten::val first = emscripten::val::array();
  for (const batch::refusal& r : t.first_refused) {
    emscripten::val row = emscripten::val::object();
    row.set("line", static_cast<double>(r.line));
    row.set("reason", r.reason);
    first.call<void>("push", row);
  }
  result.set("first", first);
  return result;
}

// The boxes of a household, from what was typed in them: every amount read
// by the console's reader, empty as 0, the ages as whole years.
struct household_boxes {
  tax::household h;
  std::string error;            // as a refusal says it, or empty
  std::string refused;          // the box it is about
  std::vector<int> dependents;  // their ages, as typed
};

// Each amount box: its id, its name in a refusal, the household's amount it
// fills, and whether it takes a loss.
struct amount_box {
  const char* id;
  const char* name;
  tax::cents tax::household::*amount;
  bool loss;
};
const amount_box amount_boxes[] = {
    {"wages", "Your wages", &tax::household::wages, false},
    {"spouse-wages", "Your spouse's wages", &tax::household::spouse_wages, false},
    {"interest", "Taxable interest", &tax::household::interest, false},
    {"dividends", "Qualified dividends", &tax::household::qualified_dividends, false},
    {"gain", "Capital gain or loss", &tax::household::long_term_gain, true},
    {"pensions", "Pensions", &tax::household::pensions, false},
    {"social-security", "Social Security benefits", &tax::household::social_security, false},
    {"unemployment", "Unemployment compensation", &tax::household::unemployment, false},
    {"real-estate-taxes", "Real estate taxes", &tax::household::real_estate_taxes, false},
    {"state-taxes", "State and local income taxes", &tax::household::state_income_taxes, false},
    {"other-itemized", "Other itemized deductions", &tax::household::other_itemized, false},
    {"child-care", "Child care expenses", &tax::household::child_care, false},
};

// Whole years, 0 to 150; `text` holds one age, or several apart where
// `several`: "5, 8" or "5 8".
bool read_ages(const std::string& text, bool several, std::vector<int>& ages) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (console::is_space(text[i]) || (several && text[i] == ',')) {
      ++i;
      continue;
    }
    int age = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
      if (digits == 3) {
        return false;
      }
      age = age * 10 + (text[i] - '0');
    }
    if (digits == 0 || age > 150 || (!several && !ages.empty())) {
      return false;
    }
    ages.push_back(age);
  }
  return true;
}

household_boxes household_read(const emscripten::val& typed) {
  household_boxes b;
  const auto text = [&](const char* id) {
    const emscripten::val v = typed[id];
    return v.isString() ? v.as<std::string>() : std::string();
  };
  const auto refuse_box = [&](const char* id, const std::string& words) {
    if (b.refused.empty()) {
      b.error = words;
      b.refused = id;
    }
  };
  b.h.status = status_named(text("status"));
  for (const amount_box& box : amount_boxes) {
    const console::reading r = console::read_amount(text(box.id));
    const std::string name = box.name;
    if (r.problem == console::problem::no_income) {
      continue;
    }
    if (r.problem != console::problem::none) {
      refuse_box(box.id, name + ": " + console::refusal(r.problem, "amount"));
    } else if (r.cents > tax::max_household_cents || -r.cents > tax::max_household_cents) {
      refuse_box(box.id, name + ": " + std::string(tax::words(tax::return_problem::out_of_range)));
    } else if (r.cents < 0 && !box.loss) {
      refuse_box(box.id, name + ": the amount is never below 0 here; type it without a minus sign");
    }
    b.h.*box.amount = r.cents;
  }
  const char* const age_boxes[][2] = {{"age", "Your age"}, {"spouse-age", "Your spouse's age"}};
  for (const auto& box : age_boxes) {
    std::vector<int> ages;
    if (!read_ages(text(box[0]), false, ages)) {
      refuse_box(box[0], std::string(box[1]) + ": type it in whole years, such as 40");
    }
    (box == age_boxes[0] ? b.h.age : b.h.spouse_age) = ages.empty() ? 0 : ages[0];
  }
  std::vector<int>& children = b.dependents;
  if (!read_ages(text("dependents"), true, children) || children.size() > 99) {
    refuse_box("dependents",
               "Ages of dependents: type each in whole years, with commas between, such as 5, 8");
  }
  for (const int age : children) {
    tax::add_dependent(b.h, age);
  }
  if (b.h.status != tax::filing_status::married_filing_jointly) {
    if (b.h.spouse_age != 0) {
      refuse_box("spouse-age",
                 "Your spouse's age: only a joint return has it; choose Married "
                 "filing jointly, or leave the box empty");
    }
    if (b.h.spouse_wages != 0) {
      refuse_box("spouse-wages",
                 "Your spouse's wages: only a joint return has them; choose "
                 "Married filing jointly, or leave the box empty");
    }
  }
  return b;
}

// What the page shows of a return: the tax after credits, lines 72 and 75,
// and every line filled, in the order a person fills them.
emscripten::val return_summary(const tax::household& h, const tax::tax_return& r, bool lines) {
  emscripten::val out = emscripten::val::object();
  out.set("status", std::string(tax::name_of(h.status)));
  out.set("after_credits", console::cents_text(r.tax_after_credits()));
  out.set("refund", console::cents_text(r[tax::line::f1040_72]));
  out.set("owed", console::cents_text(r[tax::line::f1040_75]));
  out.set("agi", console::cents_text(r[tax::line::f1040_37]));
  if (!lines) {
    return out;
  }
  out.set("deduction", r.deduction == tax::deduction::standard ? "standard" : "itemized");
  out.set("why", r.why == tax::deduction_reason::larger      ? "larger"
                 : r.why == tax::deduction_reason::lower_tax ? "lower-tax"
                                                             : "elected");
  out.set("method", std::string(tax::name_of(r.line_44.method)));
  emscripten::val all = emscripten::val::array();
  for (std::size_t i = 0; i < tax::line_count; ++i) {
    const auto l = static_cast<tax::line>(i);
    if (!r.has(l)) {
      continue;
    }
    const tax::line_info& info = tax::info_of(l);
    emscripten::val row = emscripten::val::object();
    row.set("form", std::string(tax::name_of(info.form)));
    row.set("number", std::string(info.number));
    row.set("words", std::string(info.words));
    row.set("amount", info.unit == tax::unit::money
                          ? console::cents_text(r[l])
                          : std::to_string(r[l]) + (info.unit == tax::unit::percent ? "%" : ""));
    row.set("money", info.unit == tax::unit::money);
    all.call<void>("push", row);
  }
  out.set("lines", all);
  const tax::marginal_rates m = tax::marginal_rates_of(h, r);
  out.set("marginal", static_cast<double>(m.income_tax) / 100);
  out.set("marginal_payroll", static_cast<double>(m.payroll) / 100);
  return out;
}

// The household's whole return from its boxes (texts by id), and what
// changes it: married or apart, a child more or fewer, and the tax after
// credits and marginal rate at wages from 0 to twice the filer's.
emscripten::val household_answer(const emscripten::val& typed) {
  const household_boxes b = household_read(typed);
  emscripten::val out = emscripten::val::object();
  out.set("error", b.error);
  out.set("refused", b.refused);
  if (!b.refused.empty()) {
    return out;
  }
  const tax::tax_return r = tax::fill_return(b.h);
  if (r.problem != tax::return_problem::none) {
    out.set("error", std::string(tax::words(r.problem)));
    out.set("refused", "wages");
    return out;
  }
  out.set("return", return_summary(b.h, r, true));
  if (b.h.status == tax::filing_status::married_filing_jointly) {
    const auto [filer, spouse] = tax::unmarried(b.h);
    out.set("filer", return_summary(filer, tax::fill_return(filer), false));
    out.set("spouse", return_summary(spouse, tax::fill_return(spouse), false));
  }
  tax::household more = b.h;
  tax::add_dependent(more, 5);
  out.set("child_more", return_summary(more, tax::fill_return(more), false));
  if (b.h.dependents > 0) {
    // One fewer leaves out the eldest dependent typed, as the page says.
    std::vector<int> ages = b.dependents;
    tax::household fewer = b.h;
    fewer.dependents = 0;
    fewer.children_under_13 = fewer.children_under_17 = fewer.eic_children = 0;
    std::sort(ages.begin(), ages.end());
    out.set("left_out", ages.back());
    ages.pop_back();
    for (const int age : ages) {
      tax::add_dependent(fewer, age);
    }
    out.set("child_fewer", return_summary(fewer, tax::fill_return(fewer), false));
  }
  // The chart: 40 steps of the filer's wages, 0 to twice today's ($100,000
  // where there are none).
  const tax::cents top = b.h.wages > 0 ? 2 * b.h.wages : 10'000'000;
  emscripten::val points = emscripten::val::array();
  for (int i = 0; i <= 40; ++i) {
    tax::household at = b.h;
    at.wages = i == 20 && b.h.wages > 0 ? b.h.wages : top / 40 * i;
    const tax::tax_return ri = tax::fill_return(at);
    const tax::marginal_rates m = tax::marginal_rates_of(at, ri);
    emscripten::val p = emscripten::val::array();
    p.call<void>("push", static_cast<double>(at.wages) / 100);
    p.call<void>("push", static_cast<double>(ri.tax_after_credits()) / 100);
    p.call<void>("push", static_cast<double>(m.income_tax) / 100);
    points.call<void>("push", p);
  }
  out.set("points", points);
  out.set("wages", static_cast<double>(b.h.wages) / 100);
  return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(tax2008) {
  emscripten::function("batch_start", &batch_start);
  emscripten::function("batch_feed", &batch_feed);
  emscripten::function("batch_finish", &batch_finish);
  emscripten::function("batch_take", &batch_take);
  emscripten::function("batch_totals", &batch_totals);
  using emscripten::value_object;
  value_object<answer>("Answer")
      .field("result", &answer::result)
      .field("error", &answer::error)
      .field("income", &answer::income)
      .field("income_text", &answer::income_text)
      .field("table_tax", &answer::table_tax)
      .field("table_at_least", &answer::table_at_least)
      .field("table_less_than", &answer::table_less_than)
      .field("figure", &answer::figure)
      .field("method", &answer::method)
      .field("worksheet", &answer::worksheet)
      .field("taken_to", &answer::taken_to)
      .field("whole", &answer::whole)
      .field("refused", &answer::refused);
  value_object<tax::bracket>("Bracket")
      .field("lower_bound", &tax::bracket::lower_bound)
      .field("upper_bound", &tax::bracket::upper_bound)
      .field("rate", &tax::bracket::rate)
      .field("base_tax", &tax::bracket::base_tax);
  emscripten::function("answer", &answer_for);
  emscripten::function("household", &household_answer);
  emscripten::function("schedule", &schedule);
  emscripten::function("schedule_tax", &schedule_tax);
  emscripten::function("status_read", &status_read);
  emscripten::function("known_status_names", &known_status_names);
}
