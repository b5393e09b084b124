// SPDX-License-Identifier: MIT
#ifndef BATCH_TAXSIM_HPP
#define BATCH_TAXSIM_HPP

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include <tax/form1040.hpp>

// A file in TAXSIM 35's form: its input variables, how a row of them makes
// a household, and its output columns, for tax2008-batch.
namespace batch::taxsim {

// TAXSIM 35's input variables, as its documentation names them.
// clang-format off
#define TAX2008_TAXSIM_INPUTS(X)                                                       \
  X(taxsimid) X(year) X(state) X(mstat) X(page) X(sage) X(depx) X(dep13) X(dep17)    \
  X(dep18) X(age1) X(age2) X(age3) X(pwages) X(swages) X(psemp) X(ssemp) X(dividends) \
  X(intrec) X(stcg) X(ltcg) X(otherprop) X(nonprop) X(pensions) X(gssi) X(pui) X(sui) \
  X(transfers) X(rentpaid) X(proptax) X(otheritem) X(childcare) X(mortgage) X(scorp)  \
  X(pbusinc) X(pprofinc) X(sbusinc) X(sprofinc) X(idtl) X(mtr)
// clang-format on

enum class input {
#define TAX2008_TAXSIM_ID(name) name,
  TAX2008_TAXSIM_INPUTS(TAX2008_TAXSIM_ID)
#undef TAX2008_TAXSIM_ID
      count
};
constexpr std::size_t input_count = static_cast<std::size_t>(input::count);

// The variable a column's name (as the converter normalizes it) is.
std::optional<input> input_named(std::string_view name);

// A row's values, in cents, and which were given (empty is 0).
struct row {
  std::array<tax::cents, input_count> values{};
  [[nodiscard]] tax::cents operator[](input i) const { return values[static_cast<std::size_t>(i)]; }
};

// The household of a row, or why there is none: a year other than 2008, a
// marital status TAXSIM does not have, an age or a count that is no whole
// number or below 0, more ages than dependents, a spouse's amount on a
// return that is not joint.
std::string household_of(const row& r, tax::household& h);

// The columns written after taxsimid, year and state: TAXSIM's first ten,
// and with idtl 2 its v10 to v29, in its order. The state's are empty.
extern const std::string_view columns;
extern const std::string_view full_columns;

// Appends the amounts of the columns for the household `h` and its return
// `r`, each after a comma: the first ten's, and with `full` the rest.
void write_columns(const tax::household& h, const tax::tax_return& r, bool full, std::string& out);

}  // namespace batch::taxsim

#endif  // BATCH_TAXSIM_HPP
