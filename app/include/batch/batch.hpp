// SPDX-License-Identifier: MIT
#ifndef BATCH_BATCH_HPP
#define BATCH_BATCH_HPP

#include <batch/taxsim.hpp>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <console/amount.hpp>
#include <tax/tax_schedule.hpp>

namespace batch {

// Longest row taken, so that an unclosed quote cannot grow memory without
// bound.
constexpr std::size_t max_row_length = std::size_t{1} << 20;

// A refused row: the line it began on, and why.
struct refusal {
  long line;
  std::string reason;
};

// How the rows went. A row whose fields are all empty is not counted.
struct totals {
  long rows = 0;
  long refused = 0;
  long states = 0;  // TAXSIM rows that named a state, whose tax is not worked out
  std::vector<refusal> first_refused;  // the first few
};

// How many refused rows totals keeps.
constexpr std::size_t refusals_kept = 5;

// How a file is read.
struct options {
  char delimiter = ',';           // between fields, in and out
  std::vector<std::string> keep;  // columns passed through unread on purpose
};

// CSV of returns in, CSV with their tax out, fed in pieces of any size (a
// file read in blocks, a browser's chunks). The first row of each file is its
// header, whose names are matched without regard to case, with '-', '_' and
// a space alike: taxable_income (required), status, qualified_dividends and
// capital_gain, in any order. A name the converter does not read but that
// looks like one it does ("filing_status", "income", "capital_gains") stops
// the file unless it is kept; other columns pass through. Each row goes out
// with every field it came with (quoted where CSV needs it), and tax,
// schedule_tax, method and error after the header's columns, or in place of
// those the header already has. A UTF-8 byte-order mark may open a file, and
// the output has one where the first file has; lines end in LF or CRLF, as
// the first file's header does. An empty line is no row; a row whose fields
// are all empty comes out as it came.
//
// A header with a taxsimid column makes the file TAXSIM 35's: its columns
// are TAXSIM's variables (any other stops the file unless kept), a header
// with spaces and no comma separates its fields by runs of blanks, and each
// row comes out in TAXSIM's own form, comma-separated: taxsimid, year,
// state, with idtl 2 in the first row TAXSIM's v10 to v19 and v26 to v28,
// then the columns kept and error.
class converter {
 public:
  explicit converter(batch::options options = {});

  // Before each file.
  void start_file();

  // Converts what `bytes` completes, appending it to `out`. Returns what
  // stops the file ("line 3: ..."), or "" to go on.
  std::string feed(std::string_view bytes, std::string& out);

  // At the end of a file: its last row, or why the file is malformed.
  std::string finish(std::string& out);

  [[nodiscard]] const batch::totals& totals() const { return totals_; }

  // What a column of the header is for.
  enum class role {
    pass,  // not read: written back as it came
    taxable_income,
    status,
    qualified_dividends,
    capital_gain,
    tax,  // written: the four the converter adds
    schedule_tax,
    method,
    error,
  };

  // Where the scan of a row stands between pieces: inside quotes or not.
  enum class state { field_start, unquoted, quoted, quote_in_quoted };

 private:
  std::string take(std::string_view record, std::string& out);
  void split(std::string_view record, bool quotes);
  std::string take_header(std::string_view record, std::string& out);
  void convert_row(std::string_view record, bool quotes, std::string& out);
  std::string take_taxsim_header(std::string& out);
  void convert_taxsim_row(std::string& out);
  void write_taxsim_header(std::string& out);
  void count_refusal();
  // The amount in `column` (npos where there is none) by the console's
  // reader; an optional one may be empty.
  console::reading read(std::size_t column, const char* name, bool required);
  void write_field(std::string& out, std::string_view field) const;
  void refuse(std::string reason);

  batch::options options_;
  std::vector<std::string> kept_;  // the names kept, as headers are matched
  std::string pending_;            // the bytes of a row begun in an earlier piece
  state scan_ = state::field_start;
  bool file_start_ = true;
  bool file_header_ = false;  // whether this file's header has been read
  long line_ = 1;             // where the next row begins
  long row_line_ = 1;         // where this row began
  bool row_has_quotes_ = false;

  // The fields of this row: views of the row, or of `decoded_` where quotes
  // were taken out; a field that goes on after its closing quote is kept as
  // it was written.
  std::vector<std::string_view> fields_;
  std::string decoded_;
  std::string reason_;  // why this row is refused

  bool have_header_ = false;
  std::vector<std::string> header_;                                 // the first file's names
  std::vector<role> roles_;                                         // of its columns
  std::size_t income_ = 0, status_ = 0, dividends_ = 0, gain_ = 0;  // npos where absent
  bool added_in_place_ = false;  // whether the header has any of the added columns
  std::vector<role> appended_;   // the added columns the header lacks, in order
  std::string eol_ = "\n";
  batch::totals totals_;

  // A TAXSIM file: the variable of each column, where it is one.
  bool taxsim_ = false;
  bool bom_ = false;            // whether the first file opened with a byte-order mark
  bool blanks_ = false;         // fields separated by runs of blanks
  bool taxsim_header_ = false;  // whether its header has been written
  bool full_ = false;           // idtl 2: the v columns too
  std::vector<int> inputs_;     // of each column, -1 where kept
};

}  // namespace batch

#endif  // BATCH_BATCH_HPP
