// SPDX-License-Identifier: MIT
#ifndef CONSOLE_AMOUNT_HPP
#define CONSOLE_AMOUNT_HPP

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include <tax/filing_figure.hpp>

// Amounts as the program reads and writes them: the same grammar and the
// same bytes with every C++ library and in every locale, for the console,
// the batch program and the page.
namespace console {

// Longest number accepted, so that an endless number cannot grow memory
// without bound.
constexpr std::size_t max_number_length = 1000;

// How much of the line after the number is read, at most: more than any
// terminal holds in a line.
constexpr std::size_t max_rest_of_line = std::size_t{64} * 1024;

// What can be wrong with what was typed, or with reading it.
enum class problem {
  none,
  no_income,        // nothing but white space before the end of input
  not_a_number,     // "abc", "$50000", "inf", "-"
  runs_into_other,  // "50,000", "12abc", "0x1A"
  too_long,         // more than max_number_length characters
  out_of_range,     // past the largest double: "1e400"
  space_inside,     // a digit right after the blanks: "50 000", "50000 .5"
  second_number,    // another digit on the line: "50000 - 60000"
  line_too_long,    // more than max_rest_of_line after the number
  not_converted,    // the C library stopped short of the number's end
};

// What the error line says `p` is: "the income is not a number", ... For
// another amount, `what` names it in place of the income.
std::string words(problem p, const std::string& what = "income");

// The income typed, or what was wrong with it. With the double, the same
// number exactly in whole cents, rounded halves up where it had more
// decimals; past tax::max_cents it is one more, with its sign.
struct reading {
  double income;
  console::problem problem;
  tax::cents cents = 0;
  bool whole_cents = true;  // whether `cents` is the number exactly
};

// White space as the C locale has it; no locale is consulted.
constexpr bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// `text`, without white space, as a number: an optional sign, digits
// with at most one decimal point (at least one digit), an optional exponent.
// The grammar is checked here, never left to a library's number parser, so
// every library and locale accepts the same inputs. Gives not_a_number,
// runs_into_other or out_of_range where it is not one. With
// `in_cents_only`, for a caller that needs no double, the income is 0 and
// no number is out of range (the cents say where it is too large).
reading read_number(std::string_view text, bool in_cents_only = false);

// What the rest of a line after a number says, a character at a time: a
// digit in it is a second number or, right after the blanks, a number typed
// in groups ("50 000", "50000 .5"). Words are allowed ("12 abc").
class rest_of_line {
 public:
  void take(char c) {
    if (found_ == problem::none && c >= '0' && c <= '9') {
      found_ = seen_ == other ? problem::second_number : problem::space_inside;
    }
    const bool blank = c == ' ' || c == '\t';
    if (seen_ == blanks && c == '.') {
      seen_ = point;
    } else if (seen_ != blanks || !blank) {
      seen_ = other;
    }
  }
  [[nodiscard]] problem found() const { return found_; }

 private:
  enum { blanks, point, other } seen_ = blanks;  // what came since the number
  problem found_ = problem::none;
};

// One amount in `text`, a field of a file or a box of the page, as the
// console reads a stream that holds `text`: white space first, the number,
// the rest of its line. Also gives `more_lines` where text follows the
// number's line break.
reading read_amount(std::string_view text, bool* more_lines = nullptr, bool in_cents_only = false);

// Enough room for any amount write_money or write_cents writes.
constexpr std::size_t money_room = 400;

// `amount` as the program prints money: fixed-point with exactly two
// decimals, no grouping, the full stop as the point ("8843.75", "inf").
// Writes into `out`, which has money_room characters; returns the end.
char* write_money(char* out, double amount);

// Whole cents the same way: "8850.00", "-0.05".
char* write_cents(char* out, tax::cents amount);

// The same as a string.
std::string cents_text(tax::cents amount);

// Writes `amount` as write_money does, to a stream, through the stream's
// own formatting: the console program's standard output. Leaves `out` in
// that notation, as the program's output stays for the rest of the run.
std::ostream& write_amount(std::ostream& out, double amount);

}  // namespace console

#endif  // CONSOLE_AMOUNT_HPP
