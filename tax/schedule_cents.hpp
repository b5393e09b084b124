// SPDX-License-Identifier: MIT
// The schedules in whole numbers, for the figures a return enters: the
// library's own, not installed.
#ifndef TAX_SCHEDULE_CENTS_HPP
#define TAX_SCHEDULE_CENTS_HPP

#include <array>
#include <cstdint>

#include <tax/filing_figure.hpp>
#include <tax/tax_schedule.hpp>

namespace tax {

// A bracket of a schedule: bounds and base in cents, the rate in whole per
// cents. The top bracket's upper bound is max_cents.
struct cents_bracket {
  cents lower_bound;
  cents upper_bound;
  std::int64_t percent;
  cents base_tax;
};

using cents_schedule = std::array<cents_bracket, 6>;

// The schedule of `status` so, worked out once from the published figures.
const cents_schedule& cents_schedule_of(filing_status status);

// The Tax Table's whole dollars for an income of `dollars` whole dollars,
// under 100,000, and where its row starts and how wide it is.
struct table_entry {
  std::int64_t at_least;
  std::int64_t width;
  std::int64_t tax;
};
table_entry table_entry_of(std::int64_t dollars, filing_status status);

}  // namespace tax

#endif  // TAX_SCHEDULE_CENTS_HPP
