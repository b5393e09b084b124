// SPDX-License-Identifier: MIT
#ifndef CONSOLE_CONSOLE_HPP
#define CONSOLE_CONSOLE_HPP

#include <iosfwd>
#include <string>

#include <console/amount.hpp>

namespace console {

// Skips white space, then reads one number: an optional sign, digits with at
// most one decimal point (at least one digit), an optional exponent, ending
// at white space or at the end of input. The grammar is checked here, never
// left to a library's number parser, so every library and locale accepts the
// same inputs. Then it reads the rest of the line, up to and including the
// line break, and refuses the line if a digit is in it ("50 000", "50000 -
// 60000", "12 or 13"); words are allowed ("12 abc"). The next line is never
// read. A refused line is read to its end too, so that nothing typed on it
// is left over; either way at most max_rest_of_line characters past the
// number are read.
reading read_income(std::istream& in);

// Writes the result line for `tax`: "\nYour 2008 tax is: $", the amount and
// a line break, flushed.
void write_result(std::ostream& out, double tax);

// The same line without its line breaks, written as write_money writes:
// "Your 2008 tax is: $8843.75".
std::string result_text(double tax);

// What the error line says after "tax2008: " when reading found `p`: the
// problem and what to type instead.
std::string refusal(problem p, const std::string& what = "income");

// Tells why reading stopped at the end of the input: an errno value when the
// read failed, 0 at a plain end. A stream cannot tell the two apart itself.
using read_error_check = int (*)();

// The whole exchange: prompt on `out`, one income from `in`, the tax on
// `out`. Returns the exit status: 0, or 1 after one line on `err`, written
// in one piece.
int run(std::istream& in, std::ostream& out, std::ostream& err,
        read_error_check read_error = nullptr);

}  // namespace console

#endif  // CONSOLE_CONSOLE_HPP
