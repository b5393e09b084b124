// SPDX-License-Identifier: MIT
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

#include <console/console.hpp>
#include <tax/tax_schedule.hpp>

namespace console {
namespace {

using traits = std::istream::traits_type;
const auto eof = traits::eof();

// Reads the rest of the line after the number, line break included, or up
// to the end of the input, keeping none of it, so that nothing typed on the
// line is left for whoever reads next. `c` is its first character, not yet
// taken. Returns what is wrong with the line: a digit in it is a second
// number, or, right after the blanks, a number typed in groups ("50 000",
// "50000 .5"); a line that goes on past max_rest_of_line cannot be checked.
problem read_rest_of_line(std::istream& in, traits::int_type c) {
  std::streambuf& buf = *in.rdbuf();
  rest_of_line rest;
  for (std::size_t taken = 0; c != eof; ++taken) {
    if (taken == max_rest_of_line) {
      return rest.found() != problem::none ? rest.found() : problem::line_too_long;
    }
    if (c == '\n') {
      buf.sbumpc();  // and no further: the next line may not be typed yet
      return rest.found();
    }
    rest.take(traits::to_char_type(c));
    c = buf.snextc();
  }
  in.setstate(std::ios_base::eofbit);
  return rest.found();
}

// A refusal still takes the rest of the line.
reading refused(std::istream& in, traits::int_type c, problem p) {
  read_rest_of_line(in, c);
  return {0.0, p};
}

const char prompt[] = "Please enter your 2008 taxable income: ";
const char result_lead_in[] = "\nYour 2008 tax is: $";
const char advice[] =
    "; type a plain number such as 50000 or 50000.00, without spaces, commas or a dollar sign";

// Writes one error line in a single write, so that it cannot interleave with
// another writer's.
int report(std::ostream& err, const std::string& what) {
  const std::string line = "tax2008: " + what + "\n";
  err.write(line.data(), static_cast<std::streamsize>(line.size()));
  err.flush();
  return 1;
}

// "what: the system's reason", or "what" where there is no reason.
std::string system_reason(const char* what, int error) {
  std::string text = what;
  if (error != 0) {
    text += ": ";
    text += std::strerror(error);
  }
  return text;
}

}  // namespace

reading read_income(std::istream& in) {
  // The sentry flushes the tied output stream, so the prompt is on screen
  // before we wait. It does not skip white space: that is done below.
  const std::istream::sentry ok(in, /*noskipws=*/true);
  if (!ok) {
    return {0.0, problem::no_income};
  }
  std::streambuf& buf = *in.rdbuf();
  auto c = buf.sgetc();
  while (c != eof && is_space(c)) {
    c = buf.snextc();
  }
  std::string text;
  while (c != eof && !is_space(c)) {
    if (text.size() == max_number_length) {
      return refused(in, c, problem::too_long);
    }
    text.push_back(traits::to_char_type(c));
    c = buf.snextc();
  }
  if (text.empty()) {
    in.setstate(std::ios_base::eofbit);
    return {0.0, problem::no_income};
  }
  const reading number = read_number(text);
  if (number.problem != problem::none) {
    return refused(in, c, number.problem);
  }
  const problem found = read_rest_of_line(in, c);
  if (found != problem::none) {
    return {0.0, found};
  }
  return number;
}

void write_result(std::ostream& out, double tax) {
  write_amount(out << result_lead_in, tax) << std::endl;
}

std::string result_text(double tax) {
  char amount[money_room];
  return std::string(result_lead_in + 1) + std::string(amount, write_money(amount, tax));
}

std::string refusal(problem p, const std::string& what) { return words(p, what) + advice; }

int run(std::istream& in, std::ostream& out, std::ostream& err, read_error_check read_error) {
  out << prompt;
  const reading typed = read_income(in);
  // A failed read looks like the end of input to the stream: ask first.
  const int in_error = in.eof() && read_error != nullptr ? read_error() : 0;
  if (in_error != 0) {
    return report(err, system_reason("cannot read standard input", in_error));
  }
  if (typed.problem != problem::none) {
    return report(err, refusal(typed.problem));
  }
  write_result(out, tax::compute_tax(typed.income));
  if (!out) {  // errno is still the failed write's
    return report(err, system_reason("cannot write to standard output", errno));
  }
  return 0;
}

}  // namespace console
