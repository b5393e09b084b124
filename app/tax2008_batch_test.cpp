// SPDX-License-Identifier: MIT
// Drives the real tax2008-batch executable: files, standard input, options,
// exit statuses and write errors.
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_process.hpp"

namespace {

const std::string header = "id,taxable_income,status,qualified_dividends";
const std::string added = ",tax,schedule_tax,method,error\n";
const std::string misnamed =
    "id,taxable_income,filing_status,qualified_dividend,capital_gains\n1,80000,married-jointly,"
    "10000,15000\n";
const std::string r1 = "r1,50000,single,5000,8350.00,8843.75,capital-gain-worksheet,\n";

std::string file(const std::string& name, const std::string& text) {
  std::string path = std::string(TAX2008_TEST_DIR) + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string contents(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Batch, ThroughAProcess) {
  const std::string first = file("first.csv", header + "\nr1,50000,single,5000\n");
  const std::string other = file("other.csv", "taxable_income\n5\n");
  std::string many;
  std::string many_out;
  for (int i = 0; i < 5000; ++i) {
    many += "50000\n";
    many_out += "50000,8850.00,8843.75,table,\n";
  }
  const std::string open_quote = file("open.csv", header + "\nr1,50000,single,5000\n\"r2,5\n");
  const struct {
    std::vector<std::string> arguments;
    std::string input, out, err;
    int exit_status;
  } cases[] = {
      {{},
       header + "\nr1,50000,single,5000\nr2,abc,,\n",
       header + added + r1 + "r2,abc,,,,,,the income is not a number\n",
       "tax2008-batch: 1 of 2 rows refused; the first, standard input line 3: the income is not a "
       "number\n",
       1},
      {{first, "-", first},
       "\xEF\xBB\xBF" + header + "\r\nr1,50000,single,5000\r\n",
       header + added + r1 + r1 + r1,
       "",
       0},
      {{first, other},
       "",
       header + added + r1,
       "tax2008-batch: " + other + ": its header is not the first file's\n",
       1},
      {{open_quote},
       "",
       header + added + r1,
       "tax2008-batch: " + open_quote + ": line 3: a quoted field is not closed\n",
       1},
      {{first, "no-such.csv"},
       "",
       header + added + r1,
       "tax2008-batch: no-such.csv: No such file or directory\n",
       1},
      // The page's tests read the same pair of files.
      {{TAX2008_BATCH_CASES},
       "",
       contents(TAX2008_BATCH_EXPECTED),
       "tax2008-batch: 10 of 23 rows refused; the first, " TAX2008_BATCH_CASES
       " line 9: the number runs into other characters\n",
       1},
      // Households in TAXSIM's form, the page's test file too.
      {{TAX2008_TAXSIM_FILE},
       "",
       contents(TAX2008_TAXSIM_FILE_EXPECTED),
       "tax2008-batch: 1 row names a state; no state tax is worked out here, only the federal "
       "figures\ntax2008-batch: 1 of 9 rows refused; the first, " TAX2008_TAXSIM_FILE
       " line 10: the year is 2007; only 2008 is worked out here\n",
       1},
      // Past one block of output, and a file that cannot be read.
      {{"--", first}, "", header + added + r1, "", 0},
      {{}, "taxable_income\n" + many, "taxable_income" + added + many_out, "", 0},
      {{"/"},
       "",
       "",
       have_posix ? "tax2008-batch: /: Is a directory\n" : "tax2008-batch: /: Permission denied\n",
       1},
      {{"--version"}, "", "tax2008-batch " TAX2008_VERSION "\n", "", 0},
      // A column named in another spelling stops the run before any row, or
      // passes through where it is kept.
      {{},
       misnamed,
       "",
       "tax2008-batch: standard input: the column \"filing_status\" is not read: if it is the "
       "filing status, name it status; to pass it through as it is, use --keep \"filing_status\"\n",
       1},
      {{"--keep", "filing_status", "--keep=qualified_dividend", "--keep", "Capital Gains"},
       misnamed,
       "id,taxable_income,filing_status,qualified_dividend,capital_gains" + added +
           "1,80000,married-jointly,10000,15000,16385.00,16378.25,table,\n",
       "",
       0},
      {{"--delimiter", ";"},
       "taxable_income;note\r\n50000;a,b\r\n",
       "taxable_income;note;tax;schedule_tax;method;error\r\n50000;a,b;8850.00;8843.75;table;\r\n",
       "",
       0},
      {{"--delimiter=tab"},
       "taxable_income\tnote\n50000\tx\n",
       "taxable_income\tnote\ttax\tschedule_tax\tmethod\terror\n50000\tx\t8850.00\t8843."
       "75\ttable\t\n",
       "",
       0},
      {{"--delimiter=,", "--", "-"},
       "taxable_income\n5\n",
       "taxable_income" + added + "5,1.00,0.50,table,\n",
       "",
       0},
      {{"--keep"}, "", "", "tax2008-batch: unknown option --keep; see tax2008-batch --help\n", 1},
      // A state's tax is not worked out, which is said once; the federal figures are.
      {{},
       "taxsimid,year,state,mstat,pwages\n1,2008,5,1,1000\n2,2008,33,1,1000\n3,2008,0,1,1000\n",
       "taxsimid,year,state,fiitax,siitax,fica,frate,srate,ficar,tfica,error\n"
       "1,2008,5,-78.00,,153.00,-8.00,,15.30,76.50,\n2,2008,33,-78.00,,153.00,-8.00,,15.30,76.50,"
       "\n3,2008,0,-78.00,,153.00,-8.00,,15.30,76.50,\n",
       "tax2008-batch: 2 rows name a state; no state tax is worked out here, only the federal "
       "figures\n",
       0},
      {{"--delimiter", "ab"},
       "",
       "",
       "tax2008-batch: the delimiter is one character other than a quote or a line break, or tab; "
       "see tax2008-batch --help\n",
       1},
      {{"--delimiter", "\""},
       "",
       "",
       "tax2008-batch: the delimiter is one character other than a quote or a line break, or tab; "
       "see tax2008-batch --help\n",
       1},
      {{"--bogus"}, "", "", "tax2008-batch: unknown option --bogus; see tax2008-batch --help\n", 1},
  };
  for (const auto& c : cases) {
    child_options options;
    options.arguments = c.arguments;
    const child_result r = run_program(c.input, options);
    EXPECT_EQ(r.out, c.out) << c.input;
    EXPECT_EQ(r.err, c.err) << c.input;
    EXPECT_EQ(r.exit_status, c.exit_status) << c.input;
  }
  child_options help;
  help.arguments = {"--help"};
  EXPECT_EQ(run_program("", help).out.rfind("Usage: tax2008-batch [OPTION]... [FILE]...\n", 0), 0U);
}

// A failed write is an error, as it is for tax2008.
TEST(Batch, WriteErrors) {
  if (!have_posix) {
    GTEST_SKIP() << "needs POSIX: /dev/full";
  }
  std::string rows = "taxable_income\n";
  for (int i = 0; i < 5000; ++i) {
    rows += "50000\n";  // past one block of output
  }
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--help"},
        std::vector<std::string>{"-"}}) {
    child_options options;
    options.out = stream_setup::dev_full;
    options.arguments = arguments;
    const child_result r =
        run_program(arguments.empty() ? "taxable_income\n50000\n" : rows, options);
    EXPECT_EQ(r.err, "tax2008-batch: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(r.exit_status, 1);
  }
}

// The rows of a CSV text without quotes, by the names of its header.
std::vector<std::map<std::string, std::string>> table_of(const std::string& text) {
  std::vector<std::map<std::string, std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string> names;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, ',');) {
      fields.push_back(field);
    }
    if (names.empty()) {
      names = fields;
      continue;
    }
    std::map<std::string, std::string>& row = rows.emplace_back();
    for (std::size_t i = 0; i < names.size(); ++i) {
      row[names[i]] = i < fields.size() ? fields[i] : "";
    }
  }
  return rows;
}

// Households in TAXSIM 35's form, through the program, against the lines a
// return gives them worked out apart, with exact fractions
// (tests/make_return_cases.py): every column it has, for every household.
TEST(Batch, TaxsimFileAgainstTheOracle) {
  child_options options;
  options.arguments = {TAX2008_TAXSIM_CASES};
  const child_result r = run_program("", options);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_status, 0);
  const auto got = table_of(r.out);
  const auto want = table_of(contents(TAX2008_TAXSIM_EXPECTED));
  ASSERT_EQ(got.size(), want.size());
  ASSERT_GE(want.size(), 3000U);
  int wrong = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    for (const auto& [name, value] : want[i]) {
      if (got[i].at(name) != value && ++wrong <= 10) {
        ADD_FAILURE() << "taxsimid " << want[i].at("taxsimid") << " " << name << ": "
                      << got[i].at(name) << ", not " << value;
      }
    }
    EXPECT_EQ(got[i].at("error"), "");
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
