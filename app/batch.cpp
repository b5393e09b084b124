// SPDX-License-Identifier: MIT
#include <algorithm>
#include <batch/batch.hpp>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <console/amount.hpp>
#include <tax/filing_figure.hpp>
#include <tax/tax_schedule.hpp>

namespace batch {
namespace {

using role = converter::role;

constexpr std::string_view bom = "\xEF\xBB\xBF";

// The columns the converter knows, in the order of their roles, with the names a person may give
// one that it reads, which stop a file rather than pass it through unread.
struct column {
  std::string_view name;
  std::string_view meaning;      // for a message: "the filing status"
  std::string_view other_names;  // as normalized() has them, a space around each
};
constexpr column columns[] = {
    {"taxable_income", "the taxable income", " income taxable taxinc taxable_inc agi line_43 "},
    {"status", "the filing status",
     " filing_status filingstatus mstat marital_status filer_status filing "},
    {"qualified_dividends", "the qualified dividends",
     " qualified_dividend qualifieddividends dividends dividend qdiv qual_div "},
    {"capital_gain", "the net capital gain",
     " capital_gains capitalgain net_capital_gain capgain capgains cap_gain cap_gains gain gains "
     "ltcg stcg "},
    {"tax", "", ""},
    {"schedule_tax", "", ""},
    {"method", "", ""},
    {"error", "", ""},
};
constexpr role added[] = {role::tax, role::schedule_tax, role::method, role::error};

// The columns are in the order of the roles, after pass.
std::string_view name_of(role r) { return columns[static_cast<std::size_t>(r) - 1].name; }
role role_of(const column& c) { return static_cast<role>(&c - std::begin(columns) + 1); }

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos
             ? ""
             : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A column's name as people write it, lower case, with '-', '_' and blanks
// alike: "Taxable Income" and "taxable-income" are "taxable_income".
std::string normalized(std::string_view name) {
  std::string key;
  for (const char c : trimmed(name)) {
    if (std::string_view("-_ \t").find(c) != std::string_view::npos) {
      if (!key.empty() && key.back() != '_') {
        key += '_';
      }
    } else {
      key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  return key;
}

// Edits (a character put in, taken out, changed, or two swapped) from `a`
// to `b`.
std::size_t distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> before(b.size() + 1);
  std::vector<std::size_t> last(b.size() + 1);
  std::vector<std::size_t> now(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    last[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    now[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t changed = last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      now[j] = std::min({last[j] + 1, now[j - 1] + 1, changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        now[j] = std::min(now[j], before[j - 2] + 1);
      }
    }
    before.swap(last);
    last.swap(now);
  }
  return last[b.size()];
}

// The column a name the converter does not read probably means: one of its
// other names, or a slip of the pen away (an edit for every four letters).
const column* probably(const std::string& key) {
  for (const column& c : columns) {
    if (c.meaning.empty()) {
      continue;
    }
    const bool other_name = c.other_names.find(' ' + key + ' ') != std::string_view::npos;
    if (other_name || distance(key, c.name) <= std::max<std::size_t>(1, c.name.size() / 4)) {
      return &c;
    }
  }
  return nullptr;
}

// Where the row that `text` begins, or goes on with, ends: the index of its
// line break outside quotes, or npos. `s` is where the scan stood before
// `text`, and is left where it stands after. Sets `quotes` where the row has
// any.
std::size_t row_end(std::string_view text, converter::state& s, char delimiter, bool& quotes) {
  using state = converter::state;
  if (s == state::field_start || s == state::unquoted) {
    // Most rows: a line without quotes.
    const auto* line_break = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    const std::size_t end =
        line_break != nullptr ? static_cast<std::size_t>(line_break - text.data()) : text.size();
    if (std::memchr(text.data(), '"', end) == nullptr) {
      if (line_break != nullptr) {
        s = state::field_start;
        return end;
      }
      s = text.back() == delimiter ? state::field_start : state::unquoted;
      return std::string_view::npos;
    }
  }
  quotes = true;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    switch (s) {
      case state::quoted:
        s = c == '"' ? state::quote_in_quoted : state::quoted;
        continue;
      case state::quote_in_quoted:
      case state::field_start:
        if (c == '"') {
          s = state::quoted;
          continue;
        }
        break;
      case state::unquoted:
        break;
    }
    if (c == '\n') {
      s = state::field_start;
      return at;
    }
    s = c == delimiter ? state::field_start : state::unquoted;
  }
  return std::string_view::npos;
}

// "2000,50": a number with a decimal comma, as some locales write one.
bool decimal_comma(std::string_view field) {
  field = trimmed(field);
  const std::size_t comma = field.find(',');
  const std::size_t sign = field.find_first_not_of("+-") == 1 ? 1 : 0;
  const auto digits = [&](std::size_t from, std::size_t to) {
    return from < to && field.find_first_not_of("0123456789", from) >= to;
  };
  return comma != std::string_view::npos && field.size() - comma <= 3 && digits(sign, comma) &&
         digits(comma + 1, field.size());
}

// The same number with a full stop for its point.
std::string with_point(std::string_view field) {
  std::string text(trimmed(field));
  text[text.find(',')] = '.';
  return text;
}

}  // namespace

converter::converter(batch::options options)
    : options_(std::move(options)), kept_(options_.keep.size()) {
  std::transform(options_.keep.begin(), options_.keep.end(), kept_.begin(), normalized);
}

void converter::start_file() {
  pending_.clear();
  scan_ = state::field_start;
  file_start_ = true;
  file_header_ = false;
  line_ = row_line_ = 1;
  row_has_quotes_ = false;
}

std::string converter::feed(std::string_view bytes, std::string& out) {
  while (!bytes.empty()) {
    const std::size_t end = row_end(bytes, scan_, options_.delimiter, row_has_quotes_);
    const std::size_t taken = end == std::string_view::npos ? bytes.size() : end;
    if (pending_.size() + taken > max_row_length) {
      return "line " + std::to_string(line_) + ": a row is longer than " +
             std::to_string(max_row_length >> 20) + " MiB";
    }
    if (end == std::string_view::npos) {
      pending_.append(bytes);
      return "";
    }
    std::string error;
    if (pending_.empty()) {
      error = take(bytes.substr(0, end), out);
    } else {
      pending_.append(bytes.substr(0, end));
      error = take(pending_, out);
      pending_.clear();
    }
    if (!error.empty()) {
      return error;
    }
    bytes.remove_prefix(end + 1);
  }
  return "";
}

std::string converter::finish(std::string& out) {
  std::string error;
  if (scan_ == state::quoted) {
    error = "line " + std::to_string(line_) + ": a quoted field is not closed";
  } else if (!pending_.empty()) {
    error = take(pending_, out);
  }
  if (error.empty() && !file_header_) {
    error = "no header row";
  }
  if (taxsim_ && !taxsim_header_) {
    write_taxsim_header(out);
  }
  start_file();
  return error;
}

std::string converter::take(std::string_view record, std::string& out) {
  row_line_ = line_;
  const bool quotes = row_has_quotes_;
  row_has_quotes_ = false;
  line_ += 1 + (quotes ? std::count(record.begin(), record.end(), '\n') : 0);
  bool marked = false;
  if (file_start_) {
    file_start_ = false;
    marked = record.substr(0, bom.size()) == bom;
    record.remove_prefix(marked ? bom.size() : 0);
  }
  const bool crlf = !record.empty() && record.back() == '\r';
  record.remove_suffix(crlf ? 1 : 0);
  if (record.empty()) {
    return "";  // an empty line is no row
  }
  split(record, quotes);
  if (!file_header_) {
    file_header_ = true;
    if (have_header_) {
      return std::equal(fields_.begin(), fields_.end(), header_.begin(), header_.end())
                 ? ""
                 : "its header is not the first file's";
    }
    eol_ = crlf ? "\r\n" : "\n";
    bom_ = marked;
    return take_header(record, out);
  }
  if (taxsim_) {
    convert_taxsim_row(out);
  } else {
    convert_row(record, quotes, out);
  }
  return "";
}

void converter::split(std::string_view record, bool quotes) {
  fields_.clear();
  reason_.clear();
  const char d = options_.delimiter;
  if (blanks_) {
    // A TAXSIM file may separate its fields by spaces, as many as it likes.
    for (std::size_t start = record.find_first_not_of(" \t"); start != std::string_view::npos;) {
      const std::size_t end = std::min(record.find_first_of(" \t", start), record.size());
      fields_.push_back(record.substr(start, end - start));
      start = record.find_first_not_of(" \t", end);
    }
    return;
  }
  if (!quotes) {
    for (std::size_t start = 0;;) {
      const auto* at =
          static_cast<const char*>(std::memchr(record.data() + start, d, record.size() - start));
      if (at == nullptr) {
        fields_.push_back(record.substr(start));
        return;
      }
      const auto end = static_cast<std::size_t>(at - record.data());
      fields_.push_back(record.substr(start, end - start));
      start = end + 1;
    }
  }
  // Quotes taken out into decoded_, made big enough first so that the views
  // of it stay where they are.
  decoded_.clear();
  decoded_.reserve(record.size());
  for (std::size_t i = 0;; ++i) {
    const std::size_t start = i;
    const std::size_t from = decoded_.size();
    if (i < record.size() && record[i] == '"') {
      for (++i; i < record.size(); ++i) {
        if (record[i] == '"' && (i + 1 == record.size() || record[i + 1] != '"')) {
          ++i;
          break;
        }
        decoded_ += record[i];
        i += record[i] == '"' ? 1 : 0;
      }
    }
    if (i == start || (i < record.size() && record[i] != d)) {
      // Unquoted, or going on after its closing quote: taken as written.
      if (i != start) {
        refuse("a field goes on after its closing quote");
      }
      const std::size_t end = record.find(d, i);
      i = end == std::string_view::npos ? record.size() : end;
      fields_.push_back(record.substr(start, i - start));
    } else {
      fields_.emplace_back(decoded_.data() + from, decoded_.size() - from);
    }
    if (i == record.size()) {
      return;
    }
  }
}

std::string converter::take_header(std::string_view record, std::string& out) {
  const char d = options_.delimiter;
  const auto names_taxsimid = [](std::string_view name) { return normalized(name) == "taxsimid"; };
  if (d == ',' && fields_.size() == 1 && record.find(' ') != std::string_view::npos) {
    blanks_ = true;  // a TAXSIM file's other form, if it is one
    split(record, false);
    blanks_ = std::any_of(fields_.begin(), fields_.end(), names_taxsimid);
    if (!blanks_) {
      split(record, false);
    }
  }
  if (std::any_of(fields_.begin(), fields_.end(), names_taxsimid)) {
    return take_taxsim_header(out);
  }
  if (d == ',' && fields_.size() == 1) {
    for (const auto& [c, them, named] :
         {std::make_tuple(';', "semicolons", "';'"), std::make_tuple('\t', "tabs", "tab")}) {
      if (fields_[0].find(c) != std::string_view::npos) {
        return std::string("the header has ") + them +
               " between its names and no comma: " + "read it with --delimiter " + named;
      }
    }
  }
  roles_.assign(fields_.size(), role::pass);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::string key = normalized(fields_[i]);
    if (std::find(kept_.begin(), kept_.end(), key) != kept_.end()) {
      continue;
    }
    const auto* const known = std::find_if(std::begin(columns), std::end(columns),
                                           [&](const column& c) { return c.name == key; });
    if (known != std::end(columns)) {
      const auto first = std::find(roles_.begin(), roles_.end(), role_of(*known));
      if (first != roles_.end()) {
        return "the header names " + std::string(known->name) + " twice, in columns " +
               std::to_string(first - roles_.begin() + 1) + " and " + std::to_string(i + 1);
      }
      roles_[i] = role_of(*known);
    } else if (const column* meant = probably(key)) {
      const std::string name(trimmed(fields_[i]));
      std::string why = "the column \"" + name + "\" is not read: if it is ";
      why.append(meant->meaning).append(", name it ").append(meant->name);
      return why.append("; to pass it through as it is, use --keep \"").append(name) + "\"";
    }
  }
  const auto at = [&](role r) {
    const auto found = std::find(roles_.begin(), roles_.end(), r);
    return found == roles_.end() ? std::string_view::npos
                                 : static_cast<std::size_t>(found - roles_.begin());
  };
  income_ = at(role::taxable_income);
  if (income_ == std::string_view::npos) {
    return "no taxable_income column in the header";
  }
  status_ = at(role::status);
  dividends_ = at(role::qualified_dividends);
  gain_ = at(role::capital_gain);
  appended_.clear();
  added_in_place_ = false;
  for (const role r : added) {
    if (at(r) == std::string_view::npos) {
      appended_.push_back(r);
    } else {
      added_in_place_ = true;
    }
  }
  have_header_ = true;
  header_.assign(fields_.begin(), fields_.end());
  if (bom_) {
    out += bom;
  }
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) {
      out += d;
    }
    write_field(out, fields_[i]);
  }
  for (const role r : appended_) {
    out += d;
    out += name_of(r);
  }
  out += eol_;
  return "";
}

// Appends `field` as CSV has it: in quotes, its quotes doubled, where it
// holds the delimiter, a quote or a line break.
void converter::write_field(std::string& out, std::string_view field) const {
  const char d = taxsim_ ? ',' : options_.delimiter;  // TAXSIM's own form is CSV
  if (std::none_of(field.begin(), field.end(),
                   [d](char c) { return c == d || c == '"' || c == '\r' || c == '\n'; })) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    out += c;
    if (c == '"') {
      out += '"';
    }
  }
  out += '"';
}

void converter::refuse(std::string reason) {
  if (reason_.empty()) {
    reason_ = std::move(reason);
  }
}

console::reading converter::read(std::size_t column, const char* name, bool required) {
  if (column >= fields_.size()) {
    return {0.0, console::problem::none};
  }
  bool more_lines = false;
  const console::reading r = console::read_amount(fields_[column], &more_lines);
  if (r.problem == console::problem::no_income && !required) {
    return {0.0, console::problem::none};
  }
  // The income's refusals are worded as the program words them; the other
  // amounts' are named by their column.
  if (r.problem != console::problem::none || more_lines) {
    const std::string what = required ? "income" : "amount";
    std::string words =
        r.problem == console::problem::none ? "the " + what + " holds more than one line"
        : r.problem == console::problem::runs_into_other && decimal_comma(fields_[column])
            ? "the " + what + " has a decimal comma: write " + with_point(fields_[column]) +
                  ", not " + std::string(trimmed(fields_[column]))
            : console::words(r.problem, what);
    refuse(required ? words : name + (": " + words));
  }
  return r;
}

void converter::convert_row(std::string_view record, bool quotes, std::string& out) {
  const char d = options_.delimiter;
  const std::size_t count = fields_.size();
  if (std::all_of(fields_.begin(), fields_.end(), [](std::string_view f) { return f.empty(); })) {
    out += record;  // a blank row, as a spreadsheet writes one
    out.append(appended_.size(), d);
    out += eol_;
    return;
  }
  ++totals_.rows;
  if (count != roles_.size()) {
    refuse("the row has " + std::to_string(count) + (count == 1 ? " field" : " fields") +
           ", the header " + std::to_string(roles_.size()));
  }
  const console::reading income = read(income_, "taxable_income", true);
  const console::reading dividends = read(dividends_, "qualified_dividends", false);
  const console::reading gain = read(gain_, "capital_gain", false);
  tax::filing_status status = tax::filing_status::single;
  if (status_ < count) {
    const std::string_view name = trimmed(fields_[status_]);
    if (!name.empty()) {
      const auto named = tax::filing_status_read(name);
      if (!named) {
        refuse("unknown filing status \"" + std::string(name) +
               "\"; known: " + std::string(tax::known_status_names));
      }
      status = named.value_or(status);
    }
  }
  tax::figure f{};
  if (reason_.empty()) {
    f = tax::filing_figure(income.cents, status, dividends.cents, gain.cents);
    if (f.problem != tax::figure_problem::none) {
      refuse(std::string(tax::words(f.problem)));
    }
  }
  const bool answered = reason_.empty();
  count_refusal();

  char tax[console::money_room];
  char schedule_tax[console::money_room];
  char* tax_end = tax;
  char* schedule_tax_end = schedule_tax;
  if (answered) {
    tax_end = console::write_cents(tax, f.tax);
    schedule_tax_end = console::write_money(schedule_tax, tax::compute_tax(income.income, status));
  }
  const auto write_added = [&](role r) {
    switch (r) {
      case role::tax:
        out.append(tax, static_cast<std::size_t>(tax_end - tax));
        break;
      case role::schedule_tax:
        out.append(schedule_tax, static_cast<std::size_t>(schedule_tax_end - schedule_tax));
        break;
      case role::method:
        out += answered ? tax::name_of(f.method) : "";
        break;
      default:  // the error
        write_field(out, reason_);
        break;
    }
  };
  if (answered && !quotes && !added_in_place_ &&
      std::memchr(record.data(), '\r', record.size()) == nullptr) {
    out += record;  // every field as it came, in the same bytes
  } else {
    for (std::size_t i = 0; i < roles_.size(); ++i) {
      out.append(i > 0 ? 1 : 0, d);
      if (roles_[i] >= role::tax) {
        write_added(roles_[i]);
      } else if (i < count) {
        write_field(out, fields_[i]);
      }
    }
  }
  for (const role r : appended_) {
    out += d;
    write_added(r);
  }
  for (std::size_t i = roles_.size(); i < count; ++i) {
    out += d;
    write_field(out, fields_[i]);
  }
  out += eol_;
}

void converter::count_refusal() {
  if (reason_.empty()) {
    return;
  }
  ++totals_.refused;
  if (totals_.first_refused.size() < refusals_kept) {
    totals_.first_refused.push_back({row_line_, reason_});
  }
}

std::string converter::take_taxsim_header(std::string& out) {
  inputs_.assign(fields_.size(), -1);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::string key = normalized(fields_[i]);
    if (std::find(kept_.begin(), kept_.end(), key) != kept_.end()) {
      continue;
    }
    const std::optional<taxsim::input> input = taxsim::input_named(key);
    const std::string name(trimmed(fields_[i]));
    if (!input) {
      std::string why = "the column \"" + name + "\" is not one of TAXSIM 35's; ";
      return why.append("to pass it through as it is, use --keep \"").append(name) + "\"";
    }
    const auto first = std::find(inputs_.begin(), inputs_.end(), static_cast<int>(*input));
    if (first != inputs_.end()) {
      return "the header names " + name + " twice, in columns " +
             std::to_string(first - inputs_.begin() + 1) + " and " + std::to_string(i + 1);
    }
    inputs_[i] = static_cast<int>(*input);
  }
  for (const taxsim::input needed :
       {taxsim::input::taxsimid, taxsim::input::year, taxsim::input::mstat}) {
    if (std::find(inputs_.begin(), inputs_.end(), static_cast<int>(needed)) == inputs_.end()) {
      return "a TAXSIM file needs the columns taxsimid, year and mstat";
    }
  }
  taxsim_ = have_header_ = true;
  header_.assign(fields_.begin(), fields_.end());
  (void)out;  // written with the first row, whose idtl chooses the columns
  return "";
}

void converter::write_taxsim_header(std::string& out) {
  taxsim_header_ = true;
  if (bom_) {
    out += bom;
  }
  out += "taxsimid,year,state,";
  out += taxsim::columns;
  if (full_) {
    out += ',';
    out += taxsim::full_columns;
  }
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    if (inputs_[i] < 0) {
      out += ',';
      write_field(out, header_[i]);
    }
  }
  out += ",error";
  out += eol_;
}

void converter::convert_taxsim_row(std::string& out) {
  if (std::all_of(fields_.begin(), fields_.end(), [](std::string_view f) { return f.empty(); })) {
    return;  // a blank row: nothing to answer
  }
  ++totals_.rows;
  if (fields_.size() != inputs_.size()) {
    refuse("the row has " + std::to_string(fields_.size()) +
           (fields_.size() == 1 ? " field" : " fields") + ", the header " +
           std::to_string(inputs_.size()));
  }
  taxsim::row values;
  std::string_view written[3];  // taxsimid, year and state, as they came
  for (std::size_t i = 0; i < inputs_.size() && i < fields_.size(); ++i) {
    if (inputs_[i] < 0) {
      continue;
    }
    const auto input = static_cast<std::size_t>(inputs_[i]);
    if (input < 3) {
      written[input] = fields_[i];
    }
    const console::reading r = console::read_amount(fields_[i], nullptr, true);
    if (r.problem != console::problem::none && r.problem != console::problem::no_income) {
      refuse(std::string(trimmed(header_[i])) + ": " + console::words(r.problem, "amount"));
    }
    values.values[input] = r.cents;
  }
  if (!taxsim_header_) {
    full_ = values[taxsim::input::idtl] == 200;
    write_taxsim_header(out);
  }
  tax::household h;
  if (reason_.empty()) {
    refuse(taxsim::household_of(values, h));
  }
  tax::tax_return r;
  if (reason_.empty()) {
    r = tax::fill_return(h);
    refuse(std::string(tax::words(r.problem)));
  }
  totals_.states += values[taxsim::input::state] != 0 ? 1 : 0;
  count_refusal();
  for (std::size_t i = 0; i < 3; ++i) {
    out.append(i > 0 ? 1 : 0, ',');
    write_field(out, trimmed(written[i]));
  }
  if (reason_.empty()) {
    taxsim::write_columns(h, r, full_, out);
  } else {
    const auto count = [](std::string_view names) {
      return static_cast<std::size_t>(std::count(names.begin(), names.end(), ',') + 1);
    };
    out.append(count(taxsim::columns) + (full_ ? count(taxsim::full_columns) : 0), ',');
  }
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    if (inputs_[i] < 0) {
      out += ',';
      write_field(out, i < fields_.size() ? fields_[i] : "");
    }
  }
  out += ',';
  write_field(out, reason_);
  out += eol_;
}

}  // namespace batch
