// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include <console/console.hpp>
#include <gtest/gtest.h>

namespace {

const std::string prompt = "Please enter your 2008 taxable income: ";
const std::string advice =
    "; type a plain number such as 50000 or 50000.00, without spaces, commas or a dollar sign";

// What one exchange of the console wrote, on string streams.
struct exchange {
  std::string out;
  std::string err;
  int exit_status;
};

exchange run(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = console::run(in, out, err);
  return {out.str(), err.str(), status};
}

// The console cases file: each input with the amount printed or the fault
// named, through the very code main runs. The page's tests read it too.
std::string unescape(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    switch (text[++i]) {
      case 'n':
        bytes += '\n';
        break;
      case 't':
        bytes += '\t';
        break;
      case 'r':
        bytes += '\r';
        break;
      case 'a':
        bytes += '\a';
        break;
      case 'x':
        bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
        break;
      default:
        bytes += text[i];
    }
  }
  return bytes;
}

// Each case of the file: an income prints its amount and exits 0; anything
// else gives the prompt and nothing more on standard output, one line on
// standard error that names this very fault, and status 1: never an amount
// for something that is not an income. One test, so that a target where each
// test is a process of its own (Wine, qemu) starts one.
TEST(Console, CasesFile) {
  std::ifstream file(TAX2008_CONSOLE_CASES);
  ASSERT_TRUE(file) << TAX2008_CONSOLE_CASES;
  const std::string refusal = "refused: ";
  int cases[2] = {0, 0};  // taxed, refused
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    if (line.empty() || line[0] == '#' || tab2 == std::string::npos) {
      continue;
    }
    SCOPED_TRACE(line.substr(0, tab1));
    const exchange r = run(unescape(line.substr(tab1 + 1, tab2 - tab1 - 1)));
    std::string expected = line.substr(tab2 + 1);
    const bool refused = expected.rfind(refusal, 0) == 0;
    ++cases[refused ? 1 : 0];
    if (refused) {
      EXPECT_EQ(r.out, prompt);
      EXPECT_EQ(r.err, "tax2008: " + expected.substr(refusal.size()) + advice + "\n");
      EXPECT_EQ(r.exit_status, 1);
    } else {
      EXPECT_EQ(r.out, prompt + "\nYour 2008 tax is: $" + expected.append("\n"));
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.exit_status, 0);
    }
  }
  // Guards against a case file that fails to load and so tests nothing.
  EXPECT_GE(cases[0], 30);
  EXPECT_GE(cases[1], 30);
}

// Whatever the bytes, one of two outcomes, and never an echo of the input.
TEST(Console, RandomBytes) {
  std::mt19937 random(2008);
  for (int i = 0; i < 50; ++i) {
    std::string input(static_cast<std::size_t>(random() % 64), '\0');
    std::generate(input.begin(), input.end(), [&] { return static_cast<char>(random()); });
    if (i % 2 == 0) {
      input.insert(0, "1");  // also numbers run into binary junk
    }
    const exchange r = run(input);
    if (r.exit_status == 0) {
      EXPECT_EQ(r.out.rfind(prompt + "\nYour 2008 tax is: $", 0), 0U);
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.exit_status, 1);
      EXPECT_EQ(r.out, prompt);
      ASSERT_EQ(r.err.rfind("tax2008: ", 0), 0U) << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
      EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end() - 1, [](char c) {
        return c >= ' ' && c <= '~';
      })) << r.err;
    }
  }
}

// The reader takes the rest of the number's line and nothing of the next,
// on a refusal too, and reads at most max_rest_of_line past the number.
TEST(ReadIncome, TakesTheWholeLineAndNoMore) {
  const std::string long_number(console::max_number_length + 500, '1');
  const std::string long_rest(console::max_rest_of_line, ' ');
  const struct {
    std::string input;
    double income;
    console::problem problem;
    std::string rest;
  } cases[] = {
      {"50000\n60000\n", 50000.0, console::problem::none, "60000\n"},
      {"  12 abc\nnext", 12.0, console::problem::none, "next"},
      {"12 \t -x", 12.0, console::problem::none, ""},
      {"\n\n-1.5e3\t", -1500.0, console::problem::none, ""},
      {"8025\r\n\r\n", 8025.0, console::problem::none, "\r\n"},
      {"50000 - 60000\nnext", 0.0, console::problem::second_number, "next"},
      {"12 or 13 \nnext", 0.0, console::problem::second_number, "next"},
      {"50 000 and more\nnext", 0.0, console::problem::space_inside, "next"},
      {"abc 12\nnext", 0.0, console::problem::not_a_number, "next"},
      {long_number + "x; echo hi\nnext", 0.0, console::problem::too_long, "next"},
      {"5" + long_rest + "\n", 0.0, console::problem::line_too_long, "\n"},
      {"5" + long_rest.substr(1) + "\nnext", 5.0, console::problem::none, "next"},
      {"5" + long_rest + "7", 0.0, console::problem::line_too_long, "7"},
      {"5 7" + long_rest + "\n", 0.0, console::problem::space_inside, "  \n"},
      // Exponents far past a double's, which the digits bring back into range.
      {"0." + std::string(990, '0') + "1e1299", 1e308, console::problem::none, ""},
      {"1" + std::string(990, '0') + "e-1300", 1e-310, console::problem::none, ""},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    const console::reading r = console::read_income(in);
    const std::string shown = c.input.substr(0, 20);
    EXPECT_EQ(r.problem, c.problem) << shown;
    EXPECT_EQ(console::words(r.problem).empty(), r.problem == console::problem::none);
    EXPECT_EQ(r.income, c.income) << shown;
    const std::string rest(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(rest, c.rest) << shown;
    // A field holding the same text reads the same, and says whether a line
    // follows.
    bool more_lines = false;
    const console::reading field = console::read_amount(c.input, &more_lines);
    EXPECT_EQ(std::make_tuple(field.problem, field.income), std::make_tuple(c.problem, c.income))
        << shown;
    EXPECT_EQ(more_lines, c.problem == console::problem::none && !c.rest.empty()) << shown;
  }
}

// The same number exactly in cents: from the digits, never the double; the
// first digit dropped rounds halves up, in size.
TEST(ReadIncome, CentsFromTheDigits) {
  const struct {
    std::string input;
    tax::cents cents;
    bool whole;
  } cases[] = {
      {"50000", 5000000, true},
      {"357700.10", 35770010, true},
      {"0.005", 1, false},
      {"0.00499999999999999999999", 0, false},
      {"12.345", 1235, false},
      {"-12.345", -1235, false},
      {"-0", 0, true},
      {"+.5e5", 5000000, true},
      {"5000000e-2", 5000000, true},
      {"1.23456e3", 123456, true},
      {"1e-400", 0, false},
      {"0.0000", 0, true},
      {"999999999999999.99", tax::max_cents, true},
      {"999999999999999.995", tax::max_cents + 1, false},
      {"1e300", tax::max_cents + 1, false},
      {"-1e20", -tax::max_cents - 1, false},
      {"00000000000000000000000000000000000000000000042.50", 4250, true},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    const console::reading r = console::read_income(in);
    EXPECT_EQ(std::make_tuple(r.problem, r.cents, r.whole_cents),
              std::make_tuple(console::problem::none, c.cents, c.whole))
        << c.input;
  }
}

// The result line as the page shows it, without a stream: the program's own.
TEST(ResultText, TheProgramsLine) {
  for (const double tax : {8843.75, 0.0, 4481.625, 1e300}) {
    std::ostringstream out;
    console::write_result(out, tax);
    EXPECT_EQ("\n" + console::result_text(tax) + "\n", out.str());
  }
}

TEST(CentsText, AsTheProgramPrintsMoney) {
  const std::pair<tax::cents, std::string> cases[] = {{885000, "8850.00"},
                                                      {5, "0.05"},
                                                      {-5, "-0.05"},
                                                      {0, "0.00"},
                                                      {1234, "12.34"},
                                                      {tax::max_cents, "999999999999999.99"},
                                                      {INT64_MIN, "-92233720368547758.08"}};
  for (const auto& [cents, text] : cases) {
    EXPECT_EQ(console::cents_text(cents), text);
  }
}

// Every result of the golden file as the program prints it, worked out with
// exact decimals: the huge, the tiny and the infinite too.
TEST(WriteAmount, PrintsEveryGoldenResult) {
  std::ifstream golden(TAX2008_GOLDEN_FILE);
  ASSERT_TRUE(golden) << TAX2008_GOLDEN_FILE;
  std::string line;
  int rows = 0;
  int wrong = 0;
  while (std::getline(golden, line)) {
    std::istringstream row(line);
    std::string status;
    std::string income;
    std::string result;
    std::string printed;
    if (line[0] == '#' || !(row >> status >> income >> result >> printed) || printed == "nan") {
      continue;  // the reader never lets a NaN through
    }
    const std::uint64_t bits = std::stoull(result, nullptr, 16);
    double tax = 0.0;
    std::memcpy(&tax, &bits, sizeof tax);
    std::ostringstream out;
    console::write_amount(out, tax);
    char money[console::money_room];
    const std::string written(money, console::write_money(money, tax));
    ++rows;
    if ((out.str() != printed || written != printed) && ++wrong <= 10) {
      ADD_FAILURE() << line << ": printed " << out.str() << " and " << written;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GE(rows, 10000);
}

// A stream that has already failed is not read from at all.
TEST(ReadIncome, RefusesAStreamThatHasFailed) {
  std::istringstream in("50000\n");
  in.setstate(std::ios_base::failbit);
  EXPECT_EQ(console::read_income(in).problem, console::problem::no_income);
}

// Decimal incomes with six to nine decimals, half of them lying so close to
// the midpoint between two doubles that a conversion rounding first to x87's
// 64 bits and then to 53 would pick the wrong one. The expected bits are the
// correctly rounded ones, worked out with exact arithmetic. They are read
// in the C locale, and again in one with a decimal comma, as a host program
// that embeds the reader may set.
class DecimalIncomes : public testing::TestWithParam<const char*> {};

TEST_P(DecimalIncomes, RoundCorrectlyInTheHostsLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, GetParam()) == nullptr &&
      std::setlocale(LC_ALL, "German_Germany.1252") == nullptr) {  // Windows' name for it
    const std::string why =
        std::string(GetParam()) + " is not installed (localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
    if (std::getenv("TAX2008_REQUIRE_LOCALES") != nullptr) {
      FAIL() << why;
    }
    GTEST_SKIP() << why;
  }
  std::ifstream file(TAX2008_DECIMAL_INCOMES);
  ASSERT_TRUE(file) << TAX2008_DECIMAL_INCOMES;
  std::string line;
  int rows = 0;
  int wrong = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    const std::size_t space = line.find(' ');
    std::istringstream in(line.substr(0, space));
    const console::reading r = console::read_income(in);
    // The same bits from a field of a file, read in place.
    const console::reading field = console::read_amount(" " + line.substr(0, space) + " ");
    std::uint64_t bits = 0;
    std::memcpy(&bits, &r.income, sizeof bits);
    std::uint64_t field_bits = 0;
    std::memcpy(&field_bits, &field.income, sizeof field_bits);
    ++rows;
    if (r.problem != console::problem::none || field.problem != console::problem::none ||
        field_bits != bits || field.cents != r.cents ||
        bits != std::stoull(line.substr(space + 1), nullptr, 16)) {
      if (++wrong <= 10) {
        ADD_FAILURE() << line << ": read as " << std::hex << bits;
      }
    }
  }
  EXPECT_NE(std::setlocale(LC_ALL, before.c_str()), nullptr);
  EXPECT_EQ(wrong, 0) << "of " << rows << " rows";
  EXPECT_GE(rows, 600);
}

INSTANTIATE_TEST_SUITE_P(ReadIncome, DecimalIncomes, testing::Values("C", "de_DE.UTF-8"));

// A failed read looks like the end of input to a stream; the caller's check
// tells them apart, also after part of a number.
TEST(Run, NamesAReadErrorWithItsReason) {
  const std::string read_error =
      std::string("tax2008: cannot read standard input: ") + std::strerror(EIO) + "\n";
  const console::read_error_check failed = [] { return EIO; };
  const console::read_error_check at_end = [] { return 0; };
  const struct {
    const char* input;
    console::read_error_check check;
    std::string err;
  } cases[] = {
      {"5000", failed, read_error}, {"", failed, read_error}, {"5000 \t", failed, read_error},
      {"50000\n", failed, ""},  // the read stopped before the end: nothing to ask
      {"5000", at_end, ""},         {"5000", nullptr, ""},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(console::run(in, out, err, c.check), c.err.empty() ? 0 : 1) << c.input;
    EXPECT_EQ(err.str(), c.err) << c.input;
  }
}

// A stream that fails without a system error gets the plain message.
TEST(Run, NamesAWriteErrorWithoutAReasonWhenThereIsNone) {
  std::istringstream in("50000\n");
  std::ostringstream out;
  std::ostringstream err;
  out.setstate(std::ios_base::badbit);
  errno = 0;
  EXPECT_EQ(console::run(in, out, err), 1);
  EXPECT_EQ(err.str(), "tax2008: cannot write to standard output\n");
}

// An amount in a field of a file or a box of the page: the number with white
// space around it, and what is wrong where it is not one.
TEST(ReadAmount, AFieldInPlace) {
  using console::problem;
  const std::string too_long(console::max_number_length + 1, '5');
  const struct {
    std::string text;
    double income;
    tax::cents cents;
    problem found;
    bool more_lines;
  } cases[] = {
      {" +5 ", 5.0, 500, problem::none, false},
      {"5.", 5.0, 500, problem::none, false},
      {".5\n", 0.5, 50, problem::none, false},
      {"0.004", 0.004, 0, problem::none, false},
      {"-1e-400", -0.0, 0, problem::none, false},
      {"5\n6", 5.0, 500, problem::none, true},
      {"5 \t\n\n", 5.0, 500, problem::none, true},
      {"", 0.0, 0, problem::no_income, false},
      {" \t\r\n", 0.0, 0, problem::no_income, false},
      {too_long, 0.0, 0, problem::too_long, false},
      {"1e", 0.0, 0, problem::runs_into_other, false},
      {"e5", 0.0, 0, problem::not_a_number, false},
      {"-.e5", 0.0, 0, problem::not_a_number, false},
      {"5 5", 0.0, 0, problem::space_inside, false},
      {"5 x 5", 0.0, 0, problem::second_number, false},
      {"-1e400", 0.0, 0, problem::out_of_range, false},
  };
  for (const auto& c : cases) {
    bool more_lines = false;
    const console::reading r = console::read_amount(c.text, &more_lines);
    EXPECT_EQ(std::make_tuple(r.problem, r.income, r.cents, more_lines),
              std::make_tuple(c.found, c.income, c.cents, c.more_lines))
        << c.text;
    EXPECT_EQ(std::signbit(r.income), c.text == "-1e-400") << c.text;
    // In cents alone, as a TAXSIM file's fields are read: the same cents,
    // and no double to be out of range.
    const console::reading cents = console::read_amount(c.text, nullptr, true);
    if (c.found != problem::out_of_range) {
      EXPECT_EQ(std::make_tuple(cents.problem, cents.cents), std::make_tuple(c.found, c.cents))
          << c.text;
    }
  }
  const std::pair<std::string, tax::cents> plain[] = {{"007", 700},
                                                      {"5.", 500},
                                                      {"12345.6", 1234560},
                                                      {"1.234", 123},
                                                      {"1.235", 124},
                                                      {"999999999999999", 99999999999999900},
                                                      {"1234567890123456", tax::max_cents + 1},
                                                      {"-5", -500},
                                                      {"5e2", 50000}};
  for (const auto& [text, cents] : plain) {
    const console::reading r = console::read_amount(text, nullptr, true);
    EXPECT_EQ(std::make_tuple(r.problem, r.cents), std::make_tuple(problem::none, cents)) << text;
  }
}

}  // namespace
