// SPDX-License-Identifier: MIT
#include <batch/batch.hpp>
#include <cstdlib>
#include <locale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::string added = ",tax,schedule_tax,method,error\n";

std::string crlf(std::string text) { return text.replace(text.size() - 1, 1, "\r\n"); }

struct converted {
  std::string out;
  std::string error;
  long rows, refused, first_line;
};

// One file through the converter, fed `piece` bytes at a time.
converted convert(const std::string& csv, std::size_t piece, const batch::options& options = {}) {
  batch::converter c(options);
  c.start_file();
  converted r{"", "", 0, 0, 0};
  for (std::size_t at = 0; at < csv.size() && r.error.empty(); at += piece) {
    r.error = c.feed(std::string_view(csv).substr(at, piece), r.out);
  }
  if (r.error.empty()) {
    r.error = c.finish(r.out);
  }
  r.rows = c.totals().rows;
  r.refused = c.totals().refused;
  r.first_line = c.totals().first_refused.empty() ? 0 : c.totals().first_refused[0].line;
  return r;
}

const std::string income_misnamed =
    "the column \"income\" is not read: if it is the taxable income, name it taxable_income; to "
    "pass it through as it is, use --keep \"income\"";

// The rows of a CSV text, each a list of its fields; a field that goes on
// after its closing quote is taken as it was written. Empty lines are left
// out, and so is the byte-order mark.
std::vector<std::vector<std::string>> rows_of(std::string text, char d) {
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
    text.erase(0, 3);
  }
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  std::size_t i = 0;
  const auto end_row = [&] {
    row.push_back(field);
    if (row.size() > 1 || !row[0].empty() || text[i - 1] == '"') {
      rows.push_back(row);
    }
    row.clear();
  };
  for (;;) {
    field.clear();
    const std::size_t start = i;
    if (i < text.size() && text[i] == '"') {
      for (++i; i < text.size() && !(text[i] == '"' && text[i + 1] != '"'); ++i) {
        field += text[i];
        i += text[i] == '"' ? 1 : 0;
      }
      ++i;
      if (i < text.size() && text[i] != d && text[i] != '\n' && text[i] != '\r') {
        field.clear();
        i = start;  // taken as written, below
      }
    }
    if (i == start) {
      while (i < text.size() && text[i] != d && text[i] != '\n' &&
             !(text[i] == '\r' && (i + 1 == text.size() || text[i + 1] == '\n'))) {
        field += text[i++];
      }
    }
    if (i >= text.size()) {
      end_row();
      return rows;
    }
    i += text[i] == '\r' ? 1 : 0;
    if (i == text.size()) {
      end_row();
      return rows;
    }
    if (text[i++] == d) {
      row.push_back(field);
    } else {
      end_row();
      if (i == text.size()) {
        return rows;
      }
    }
  }
}

// What differs between the rows of `in` and of `out`, a converter's output of
// it: every row comes out, with every field it came with, in order.
std::string fields_kept(const std::string& in, const std::string& out, char d) {
  const auto rows_in = rows_of(in, d);
  const auto rows_out = rows_of(out, d);
  if (rows_in.size() != rows_out.size()) {
    return std::to_string(rows_in.size()) + " rows in, " + std::to_string(rows_out.size()) + " out";
  }
  const auto columns = static_cast<std::ptrdiff_t>(rows_in[0].size());
  const auto added_here = static_cast<std::ptrdiff_t>(rows_out[0].size()) - columns;
  for (std::size_t r = 0; r < rows_in.size(); ++r) {
    std::vector<std::string> kept(rows_out[r].begin(), rows_out[r].begin() + columns);
    const auto size = static_cast<std::ptrdiff_t>(rows_out[r].size());
    kept.insert(kept.end(), rows_out[r].begin() + std::min(size, columns + added_here),
                rows_out[r].end());
    std::vector<std::string> came = rows_in[r];
    came.resize(std::max(came.size(), rows_in[0].size()));  // a short row is filled out
    if (kept != came) {
      return "row " + std::to_string(r + 1) + " changed";
    }
  }
  return "";
}

// Tricky files and the output they must give, whole and fed a byte at a time.
TEST(Batch, TrickyFiles) {
  const struct {
    std::string in;
    std::string out;
    std::string error;
    long refused, first_line;
  } cases[] = {
      {"id,taxable_income,status,qualified_dividends\nr1,50000,single,5000\nr2,abc,,\n",
       "id,taxable_income,status,qualified_dividends" + added +
           "r1,50000,single,5000,8350.00,8843.75,capital-gain-worksheet,\n"
           "r2,abc,,,,,,the income is not a number\n",
       "", 1, 3},
      // A byte-order mark, CRLF, quotes, a comma and a line break in a field.
      {"\xEF\xBB\xBFname,\"taxable_income\"\r\n\"Smith, J.\",357700.10\r\n\"a\nb "
       "\"\"c\"\"\",1e5\r\n",
       "\xEF\xBB\xBFname,taxable_income" + crlf(added) +
           "\"Smith, J.\",357700.10,103791.79,103791.78,tax-computation-worksheet,\r\n"
           "\"a\nb \"\"c\"\"\",1e5,21978.25,21978.25,tax-computation-worksheet,\r\n",
       "", 0, 0},
      // Columns in any order, blanks around a number, empty lines, no final line break.
      {"capital_gain,status,taxable_income\n\n2000, married-jointly , 80000 "
       "\n-3000,married-separately,40000",
       "capital_gain,status,taxable_income" + added +
           "2000, married-jointly , 80000 ,12494.00,12687.50,capital-gain-worksheet,\n"
           "-3000,married-separately,40000,6350.00,6343.75,table,\n",
       "", 0, 0},
      // Refused rows stay, with their reasons; the rest go on.
      {"taxable_income,status,qualified_dividends,capital_gain\n"
       "50,000,,,\n$50000,,,\nnan,,,\n1e400,,,\n,,,\n50000,Single,,\n50000,,-1,\n50000,,5 000,\n"
       "50000,,,x\n,single,,\n50000\n50000,,,,\n1e20,,,\n\"50000\n60000\",,,\n\"5\"0,,,\n50000,"
       "head-of-"
       "household,,\n",
       "taxable_income,status,qualified_dividends,capital_gain" + added +
           "50,000,,,,,,\"the row has 5 fields, the header 4\",\n"
           "$50000,,,,,,,the income is not a number\n"
           "nan,,,,,,,the income is not a number\n"
           "1e400,,,,,,,the income is out of range\n"
           ",,,,,,,\n"
           "50000,Single,,,8850.00,8843.75,table,\n"
           "50000,,-1,,,,,the qualified dividends are negative\n"
           "50000,,5 000,,,,,qualified_dividends: the amount has a space inside it\n"
           "50000,,,x,,,,capital_gain: the amount is not a number\n"
           ",single,,,,,,no income was entered\n"
           "50000,,,,,,,\"the row has 1 field, the header 4\"\n"
           "50000,,,,,,,\"the row has 5 fields, the header 4\",\n"
           "1e20,,,,,,,\"an amount is over $999,999,999,999,999.99\"\n"
           "\"50000\n60000\",,,,,,,the income holds more than one line\n"
           "\"\"\"5\"\"0\",,,,,,,a field goes on after its closing quote\n"
           "50000,head-of-household,,,7569.00,7562.50,table,\n",
       "", 13, 2},
      // What stops a file: after what was written.
      {"taxable_income\n5\n\"50000\n", "taxable_income" + added + "5,1.00,0.50,table,\n",
       "line 3: a quoted field is not closed", 0, 0},
      {"income,status\n50000,single\n", "", income_misnamed, 0, 0},
      {"", "", "no header row", 0, 0},
      // Half a byte-order mark is data; so is a CR alone.
      {"\xEF\xBBincome_tax\n5\n", "", "no taxable_income column in the header", 0, 0},
      {"income\r\n5\r\n", "", income_misnamed, 0, 0},
      {"taxable_income,note,capital_gain\n5,a\rb,\"1\n2\"\r\n5,\"x\",\r",
       "taxable_income,note,capital_gain" + added +
           "5,\"a\rb\",\"1\n2\",,,,capital_gain: the amount holds more than one line\n"
           "5,x,,1.00,0.50,table,\n",
       "", 1, 2},
      {"taxable_income,note\n5,a\rb\n",
       "taxable_income,note" + added + "5,\"a\rb\",1.00,0.50,table,\n", "", 0, 0},
      {"taxable_income\n" + std::string(batch::max_row_length + 1, '5'), "taxable_income" + added,
       "line 2: a row is longer than 1 MiB", 0, 0},
  };
  for (const auto& c : cases) {
    if (c.error.empty()) {
      EXPECT_EQ(fields_kept(c.in, c.out, ','), "") << c.in;
    }
    for (const std::size_t piece : {c.in.size() + 1, std::size_t{1}}) {
      const converted r = convert(c.in, piece);
      EXPECT_EQ(r.out, c.out) << c.in << " in pieces of " << piece;
      EXPECT_EQ(std::make_tuple(r.error, r.refused, r.first_line),
                std::make_tuple(c.error, c.refused, c.first_line))
          << c.in;
    }
  }
}

// Headers as people write them: names in any case and spelling, read or
// refused by name, never passed through unread where they look like one the
// converter reads; the delimiter and the columns kept, as options give them.
TEST(Batch, Headers) {
  const std::string row = "50000,married-jointly\n";
  const struct {
    std::string in;
    batch::options options;
    std::string out, error;
  } cases[] = {
      {"Taxable Income,Filing-Status\n" + row,
       {},
       "",
       "the column \"Filing-Status\" is not read: if it is the filing status, name it status; to "
       "pass it through as it is, use --keep \"Filing-Status\""},
      {"Taxable Income,Filing-Status\n" + row,
       {',', {"filing status"}},
       "Taxable Income,Filing-Status" + added + "50000,married-jointly,8850.00,8843.75,table,\n",
       ""},
      {"TAXABLE_INCOME,Status\n" + row,
       {},
       "TAXABLE_INCOME,Status" + added + "50000,married-jointly,6701.00,6697.50,table,\n",
       ""},
      {"taxable_income,mstat\n1,2\n",
       {},
       "",
       "the column \"mstat\" is not read: if it is the filing status, name it status; to pass it "
       "through as it is, use --keep \"mstat\""},
      {"taxable_income,qualified_dividend\n1,2\n",
       {},
       "",
       "the column \"qualified_dividend\" is not read: if it is the qualified dividends, name it "
       "qualified_dividends; to pass it through as it is, use --keep \"qualified_dividend\""},
      {"taxable_income,ltcg\n1,2\n",
       {},
       "",
       "the column \"ltcg\" is not read: if it is the net capital gain, name it capital_gain; to "
       "pass it through as it is, use --keep \"ltcg\""},
      {"taxable_incme,status\n1,2\n",
       {},
       "",
       "the column \"taxable_incme\" is not read: if it is the taxable income, name it "
       "taxable_income; to pass it through as it is, use --keep \"taxable_incme\""},
      // A state, a year or a weight is no slip of the pen.
      {"state,year,weight,taxable_income\nNY,2008,1.5,50000\n",
       {},
       "state,year,weight,taxable_income" + added + "NY,2008,1.5,50000,8850.00,8843.75,table,\n",
       ""},
      {"taxable_income,status,Status\n1,2,3\n",
       {},
       "",
       "the header names status twice, in columns 2 and 3"},
      {"taxable_income;status\n50000;single\n",
       {},
       "",
       "the header has semicolons between its names and no comma: read it with --delimiter ';'"},
      {"taxable_income\tstatus\n50000\tsingle\n",
       {},
       "",
       "the header has tabs between its names and no comma: read it with --delimiter tab"},
      {"id;taxable_income;note\r\n1;50000,50;a,b\r\n2;\"2000\";\"x;y\"\r\n",
       {';', {}},
       "id;taxable_income;note;tax;schedule_tax;method;error\r\n"
       "1;50000,50;a,b;;;;the income has a decimal comma: write 50000.50, not 50000,50\r\n"
       "2;2000;\"x;y\";201.00;200.00;table;\r\n",
       ""},
      {"taxable_income\tnote\n1e5\t\"a\tb\"\n",
       {'\t', {}},
       "taxable_income\tnote\ttax\tschedule_tax\tmethod\terror\n"
       "1e5\t\"a\tb\"\t21978.25\t21978.25\ttax-computation-worksheet\t\n",
       ""},
      // Decimal commas, and a comma that is none.
      {"taxable_income;a;b;c\n+1,5;-2,25;1,234;,5\n",
       {';', {}},
       "taxable_income;a;b;c;tax;schedule_tax;method;error\n"
       "+1,5;-2,25;1,234;,5;;;;the income has a decimal comma: write +1.5, not +1,5\n",
       ""},
      {"taxable_income;qualified_dividends;capital_gain\n50000;1,234;0\n1;x,5;0\n2;0;1,\n",
       {';', {}},
       "taxable_income;qualified_dividends;capital_gain;tax;schedule_tax;method;error\n"
       "50000;1,234;0;;;;qualified_dividends: the number runs into other characters\n"
       "1;x,5;0;;;;qualified_dividends: the amount is not a number\n"
       "2;0;1,;;;;capital_gain: the number runs into other characters\n",
       ""},
      // Known names kept on purpose, and names with blanks and repeated separators.
      {" Taxable  Income ,status,capital__gain\n50000,x,5\n",
       {',', {"STATUS"}},
       " Taxable  Income ,status,capital__gain" + added +
           "50000,x,5,8838.75,8843.75,capital-gain-worksheet,\n",
       ""},
      {"taxable_income,gain\n1,2\n",
       {},
       "",
       "the column \"gain\" is not read: if it is the net capital gain, name it capital_gain; to "
       "pass "
       "it through as it is, use --keep \"gain\""},
      // A name with a space is no TAXSIM file separated by spaces.
      {"Taxable Income\n50000\n",
       {},
       "Taxable Income" + added + "50000,8850.00,8843.75,table,\n",
       ""},
      // The added columns already there are replaced in place.
      {"error,taxable_income,tax\nold,50000,1\n",
       {},
       "error,taxable_income,tax,schedule_tax,method\n,50000,8850.00,8843.75,table\n",
       ""},
  };
  for (const auto& c : cases) {
    const converted r = convert(c.in, c.in.size(), c.options);
    EXPECT_EQ(r.out, c.out) << c.in;
    EXPECT_EQ(r.error, c.error) << c.in;
    if (c.error.empty() && c.in.rfind("error,", 0) != 0) {  // the added columns appended
      EXPECT_EQ(fields_kept(c.in, c.out, c.options.delimiter), "") << c.in;
    }
  }
}

// The output of a file without faults, converted again, is the same bytes.
TEST(Batch, OwnOutputAgain) {
  for (const std::string in :
       {"\xEF\xBB\xBFid,taxable_income,status,note\r\nr1,50000,mfj,\"a, b\"\r\n,,,\r\nr2,x,,\r\n",
        "taxable_income,capital_gain\n150000,-5\n1e400,\n"}) {
    const converted once = convert(in, in.size());
    const converted twice = convert(once.out, 7);
    EXPECT_EQ(twice.out, once.out) << in;
    EXPECT_EQ(twice.refused, once.refused) << in;
  }
}

// Numbers written for other programs never follow the host's locale, even
// where a program that embeds the converter has set one with a decimal comma.
TEST(Batch, TheSameBytesInAHostsLocale) {
  const std::string in = "taxable_income,qualified_dividends\n150000.5,1000\n32551.5,\n";
  const std::string want = convert(in, in.size()).out;
  const std::locale before;
  try {
    std::locale::global(std::locale("de_DE.UTF-8"));
  } catch (const std::runtime_error&) {
    if (std::getenv("TAX2008_REQUIRE_LOCALES") != nullptr) {
      FAIL() << "de_DE.UTF-8 is not installed";
    }
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  }
  const converted r = convert(in, 5);
  std::locale::global(before);
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(want, "taxable_income,qualified_dividends" + added +
                      "150000.5,1000,35848.39,35978.39,capital-gain-worksheet,\n"
                      "32551.5,,4488.00,4481.62,table,\n");
}

// Files in TAXSIM 35's form: read as TAXSIM reads them, answered in its own
// columns, each row refused where TAXSIM would refuse it.
TEST(Batch, TaxsimFiles) {
  const std::string head = "taxsimid,year,state,fiitax,siitax,fica,frate,srate,ficar,tfica,";
  const std::string v =
      "v10,v11,v12,v13,v14,v15,v16,v17,v18,v19,v20,v21,v22,v23,v24,v25,v26,v27,v28,v29";
  // The line 44 of 9,113.00 less the $600 rebate; FICA 7.65% twice.
  const std::string wages_60000 =
      "8513.00,,9180.00,25.00,,15.30,4590.00,60000.00,0.00,0.00,5450.00,3500.00,0.00,0.00,0.00,"
      "51050.00,9113.00,0.00,0.00,0.00,0.00,0.00,0.00,60000.00,0.00,9113.00,9180.00";
  const std::string none(26, ',');
  const struct {
    std::string in;
    std::string out, error;
    long refused, states;
  } cases[] = {
      {"taxsimid,year,mstat,page,pwages,idtl\n1,2008,1,40,60000,2\n",
       head + v + ",error\n" + "1,2008,," + wages_60000 + ",\n", "", 0, 0},
      // Spaces between the fields, as TAXSIM also reads them; a state named.
      {"taxsimid year state  mstat pwages idtl\n 7  2008 5 1 60000 2\n",
       head + v + ",error\n7,2008,5," + wages_60000 + ",\n", "", 0, 1},
      // idtl 0: the first ten columns. No income: no tax, no rebate, and $100
      // of wages would bring $10 of earned income credit.
      {"taxsimid,year,mstat\r\n1,2008,2\r\n",
       head + "error\r\n1,2008,,0.00,,0.00,-10.00,,15.30,0.00,\r\n", "", 0, 0},
      {"taxsimid,year,mstat,sage,swages,depx,age1,age2,page,pwages,idtl\n"
       "1,2007,1,0,0,0,0,0,40,60000,2\n2,2008,3.5,0,0,0,0,0,40,60000,2\n"
       "3,2008,1,0,0,1,5,7,40,60000,2\n4,2008,1,40,0,0,0,0,40,60000,2\n"
       "5,2008,1,0,5,0,0,0,40,60000,2\n6,2008,1,0,0,-1,0,0,40,60000,2\n"
       "7,2008,1,0,0,0,0,0,40.5,60000,2\n8,2008,1,0,0,0,0,0,40,x,2\n9,2008,6,0,0,0,0,0,40,1e13,2\n"
       "10,2008,1\n,,,,,,,,,,\n",
       head + v +
           ",error\n"
           "1,2007,," +
           none +
           ",the year is 2007; only 2008 is worked out here\n"
           "2,2008,," +
           none +
           ",\"mstat is 3.50, none of 1, 2, 6 and 8\"\n"
           "3,2008,," +
           none +
           ",more dependents' ages than dependents (depx)\n"
           "4,2008,," +
           none +
           ",\"sage is a spouse's, for a joint return (mstat 2)\"\n"
           "5,2008,," +
           none +
           ",\"swages is a spouse's, for a joint return (mstat 2)\"\n"
           "6,2008,," +
           none +
           ",depx is not a whole number of 0 or more\n"
           "7,2008,," +
           none +
           ",page is not a whole number of 0 or more\n"
           "8,2008,," +
           none +
           ",pwages: the amount is not a number\n"
           "9,2008,," +
           none +
           ",\"an amount is over $1,000,000,000,000\"\n"
           "10,2008,," +
           none + ",\"the row has 3 fields, the header 11\"\n",
       "", 10, 0},
      // Columns TAXSIM does not have, refused by name or kept on purpose.
      {"taxsimid,year,mstat,hhweight\n1,2008,1,3.5\n", "",
       "the column \"hhweight\" is not one of TAXSIM 35's; to pass it through as it is, use --keep "
       "\"hhweight\"",
       0, 0},
      {"taxsimid,year,mstat,Mstat\n1,2008,1,1\n", "",
       "the header names Mstat twice, in columns 3 and 4", 0, 0},
      {"taxsimid,year,mstat\n", head + "error\n", "", 0, 0},
      // The older counts of children, which come before the ages (age1 40
      // would make no child): the EIC, the additional credit and the rebate.
      {"taxsimid,year,mstat,depx,dep13,dep17,dep18,age1,pwages,childcare\n"
       "1,2008,1,1,1,1,1,40,12000,1000\n",
       head + "error\n1,2008,,-4042.00,,1836.00,-15.00,,15.30,918.00,\n", "", 0, 0},
      {"taxsimid,pwages\n1,5\n", "", "a TAXSIM file needs the columns taxsimid, year and mstat", 0,
       0},
      {"\xEF\xBB\xBFtaxsimid,year,mstat,hhweight\n1,2008,1,\"3,5\"\n",
       "\xEF\xBB\xBF" + head + "hhweight,error\n1,2008,,0.00,,0.00,-10.00,,15.30,0.00,\"3,5\",\n",
       "", 0, 0},
  };
  for (const auto& c : cases) {
    batch::options options;
    options.keep = {"HHWEIGHT"};
    const converted r = convert(
        c.in, 3,
        c.error.empty() && c.in.find("hhweight") != std::string::npos ? options : batch::options{});
    EXPECT_EQ(r.out, c.out) << c.in;
    EXPECT_EQ(r.error, c.error) << c.in;
    EXPECT_EQ(r.refused, c.refused) << c.in;
    batch::converter again;
    again.start_file();
    std::string out;
    again.feed(c.in, out);
    again.finish(out);
    EXPECT_EQ(again.totals().states, c.states) << c.in;
  }
}

}  // namespace
