// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include <console/amount.hpp>

// Where the C++ library converts doubles itself, it does so exactly and
// without a locale. libc++ 14 prints them but does not read them; older
// ones (Emscripten's) do neither, and then the C library reads, with the
// point taken out, and prints.
#if defined(__cpp_lib_to_chars)
#define TAX2008_FROM_CHARS_DOUBLE 1
#endif
#if defined(__cpp_lib_to_chars) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 14000)
#define TAX2008_TO_CHARS_DOUBLE 1
#endif

namespace console {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Past this size any mantissa of at most max_number_length digits gives 0
// or an infinity, so the exponent need not grow without bound.
constexpr long exponent_limit = 100000;

// A number of the grammar, as where its digits are in the text.
struct number {
  std::string_view whole;     // the digits before the point
  std::string_view fraction;  // and after it
  long exponent;              // of ten, as written: "12.5e3" is 12.5 and 3
  bool negative;
};

// How many leading zeros the digits of `n` have, taken as one run.
std::size_t leading_zeros(const number& n) {
  std::size_t zeros = 0;
  for (const std::string_view part : {n.whole, n.fraction}) {
    for (const char c : part) {
      if (c != '0') {
        return zeros;
      }
      ++zeros;
    }
  }
  return zeros;
}

// The number in whole cents, the first digit dropped deciding (halves up, in
// size); past tax::max_cents, one more, so that the worksheets refuse it.
void to_cents(const number& n, reading& r) {
  // The digits as one run, leading zeros left out: the cents are the first
  // `whole` of them, and the next one rounds.
  const auto at = [&](std::size_t j) {
    return j < n.whole.size() ? n.whole[j] : n.fraction[j - n.whole.size()];
  };
  const std::size_t first = leading_zeros(n);
  const auto digits = static_cast<long>(n.whole.size() + n.fraction.size() - first);
  const long whole = digits + n.exponent - static_cast<long>(n.fraction.size()) + 2;
  constexpr long widest = 17;  // as many digits as tax::max_cents
  tax::cents c = 0;
  r.whole_cents = true;
  if (whole > widest) {
    c = tax::max_cents + 1;
    r.whole_cents = false;
  } else if (whole > 0) {
    for (long i = 0; i < whole; ++i) {
      c = c * 10 + (i < digits ? at(first + static_cast<std::size_t>(i)) - '0' : 0);
    }
    for (long i = whole; i < digits; ++i) {
      const char d = at(first + static_cast<std::size_t>(i));
      c += i == whole && d >= '5' ? 1 : 0;
      r.whole_cents = r.whole_cents && d == '0';
    }
  } else {
    c = whole == 0 && digits > 0 && at(first) >= '5' ? 1 : 0;
    r.whole_cents = digits == 0;
  }
  r.cents = n.negative ? -c : c;
}

// The double nearest to the number, or out_of_range past the largest one;
// too small a number gives a zero of its sign or a subnormal.
reading to_double(std::string_view text, const number& n) {
#ifdef TAX2008_FROM_CHARS_DOUBLE
  const char* first = text.data() + (text.front() == '+' ? 1 : 0);  // from_chars takes no '+'
  double value = 0.0;
  const std::from_chars_result r = std::from_chars(first, text.data() + text.size(), value);
  if (r.ptr != text.data() + text.size()) {  // GCOVR_EXCL_BR_LINE: the grammar passed it all
    return {0.0, problem::not_converted};    // GCOVR_EXCL_LINE: a broken from_chars
  }
  if (r.ec == std::errc::result_out_of_range) {
    // Out of range either way: the leading digit's place tells which.
    const long place = static_cast<long>(n.whole.size() + n.fraction.size() - leading_zeros(n)) -
                       static_cast<long>(n.fraction.size()) + n.exponent;
    if (place > 0) {
      return {0.0, problem::out_of_range};
    }
    value = n.negative ? -0.0 : 0.0;
  }
  return {value, problem::none};
#else
  // strtod, in every locale: the point taken out, since a host program may
  // have set a locale whose point is a comma. ERANGE from an underflow is no
  // news to the caller, whose errno must still tell of a failed write.
  std::string digits = n.negative ? "-" : "";
  digits.append(n.whole).append(n.fraction);
  digits += 'e' + std::to_string(n.exponent - static_cast<long>(n.fraction.size()));
  const int saved_errno = errno;
  char* end = nullptr;
  const double value = std::strtod(digits.c_str(), &end);
  errno = saved_errno;
  (void)text;
  if (end != digits.c_str() + digits.size()) {
    return {0.0, problem::not_converted};  // GCOVR_EXCL_LINE: a broken strtod
  }
  if (std::isinf(value)) {
    return {0.0, problem::out_of_range};
  }
  return {value, problem::none};
#endif
}

}  // namespace

// Plain dollars, "60000" or "12345.67": the cents at once, as most fields of
// a file hold them; false where the text is anything else.
bool plain_cents(std::string_view text, tax::cents& cents) {
  constexpr std::size_t most_digits = 15;  // within tax::max_cents
  std::size_t i = 0;
  tax::cents c = 0;
  while (i < text.size() && i < most_digits && is_digit(text[i])) {
    c = c * 10 + (text[i++] - '0');
  }
  const std::size_t whole = i;
  int decimals = 0;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && decimals < 2 && is_digit(text[i]); ++i, ++decimals) {
      c = c * 10 + (text[i] - '0');
    }
  }
  for (; decimals < 2; ++decimals) {
    c *= 10;
  }
  cents = c;
  return whole > 0 && i == text.size();
}

reading read_number(std::string_view text, bool in_cents_only) {
  reading quick{0.0, problem::none};
  if (in_cents_only && plain_cents(text, quick.cents)) {
    return quick;
  }
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && is_digit(text[i])) {
      ++i;
    }
    return text.substr(start, i - start);
  };
  number n{{}, {}, 0, text.substr(0, 1) == "-"};
  i += text.substr(0, 1) == "-" || text.substr(0, 1) == "+" ? 1 : 0;
  n.whole = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    n.fraction = digits();
  }
  if (n.whole.empty() && n.fraction.empty()) {
    return {0.0, problem::not_a_number};
  }
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool negative = i < text.size() && text[i] == '-';
    i += i < text.size() && (text[i] == '+' || text[i] == '-') ? 1 : 0;
    const std::string_view exponent = digits();
    if (!exponent.empty()) {
      for (const char c : exponent) {
        n.exponent = std::min(n.exponent * 10 + (c - '0'), exponent_limit);
      }
      n.exponent = negative ? -n.exponent : n.exponent;
      end = i;
    }
  }
  if (end < text.size()) {
    return {0.0, problem::runs_into_other};
  }
  reading r = in_cents_only ? reading{0.0, problem::none} : to_double(text, n);
  if (r.problem == problem::none) {
    to_cents(n, r);
  }
  return r;
}

reading read_amount(std::string_view text, bool* more_lines, bool in_cents_only) {
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) {
    ++i;
  }
  if (i == text.size()) {
    return {0.0, problem::no_income};
  }
  const std::size_t start = i;
  while (i < text.size() && !is_space(text[i])) {
    ++i;
  }
  if (i - start > max_number_length) {
    return {0.0, problem::too_long};
  }
  const reading r = read_number(text.substr(start, i - start), in_cents_only);
  if (r.problem != problem::none) {
    return r;
  }
  rest_of_line rest;
  for (std::size_t taken = 0; i < text.size(); ++i, ++taken) {
    if (taken == max_rest_of_line) {
      return {0.0, rest.found() != problem::none ? rest.found() : problem::line_too_long};
    }
    if (text[i] == '\n') {
      break;
    }
    rest.take(text[i]);
  }
  if (rest.found() != problem::none) {
    return {0.0, rest.found()};
  }
  if (more_lines != nullptr) {
    *more_lines = i + 1 < text.size();
  }
  return r;
}

char* write_money(char* out, double amount) {
#ifdef TAX2008_TO_CHARS_DOUBLE
  return std::to_chars(out, out + money_room, amount, std::chars_format::fixed, 2).ptr;
#else
  // The C library prints exactly too; a host's locale could only make its
  // point a comma, which %f writes once at most and never groups.
  const int size = std::snprintf(out, money_room, "%.2f", amount);
  char* end = out + size;
  std::replace(out, end, ',', '.');
  return end;
#endif
}

char* write_cents(char* out, tax::cents amount) {
  const auto size = amount < 0 ? static_cast<std::uint64_t>(-(amount + 1)) + 1
                               : static_cast<std::uint64_t>(amount);
  if (amount < 0) {
    *out++ = '-';
  }
  out = std::to_chars(out, out + money_room, size / 100).ptr;
  const auto hundredths = static_cast<int>(size % 100);
  *out++ = '.';
  *out++ = static_cast<char>('0' + hundredths / 10);
  *out++ = static_cast<char>('0' + hundredths % 10);
  return out;
}

std::string cents_text(tax::cents amount) {
  char text[money_room];
  return {text, write_cents(text, amount)};
}

std::ostream& write_amount(std::ostream& out, double amount) {
  out.setf(std::ios_base::fixed);
  out.setf(std::ios_base::showpoint);
  out.precision(2);
  return out << amount;
}

std::string words(problem p, const std::string& what) {
  switch (p) {
    case problem::none:
      break;
    case problem::no_income:
      return "no income was entered";
    case problem::not_a_number:
      return "the " + what + " is not a number";
    case problem::runs_into_other:
      return "the number runs into other characters";
    case problem::too_long:
      return "the " + what + " is longer than " + std::to_string(max_number_length) + " characters";
    case problem::out_of_range:
      return "the " + what + " is out of range";
    case problem::space_inside:
      return "the " + what + " has a space inside it";
    case problem::second_number:
      return "the line holds a second number";
    case problem::line_too_long:
      return "the line goes on for more than " + std::to_string(max_rest_of_line / 1024) +
             " KiB after the number";
    case problem::not_converted:  // GCOVR_EXCL_START: only a broken strtod
      return "the number could not be converted";
      // GCOVR_EXCL_STOP
  }
  return "";
}

}  // namespace console
