// SPDX-License-Identifier: MIT
#include <cstdint>
#include <iterator>

#include <tax/tax_schedule.hpp>
#include <tax/tax_table.hpp>

#include "schedule_cents.hpp"

namespace tax {
namespace {

// Where rows of each width begin, lowest first.
struct band {
  std::int64_t start;
  std::int64_t width;
};
constexpr band bands[] = {{0, 5}, {5, 10}, {15, 10}, {25, 25}, {3000, 50}};

}  // namespace

table_entry table_entry_of(std::int64_t dollars, filing_status status) {
  // Every bound is a whole dollar, so the whole dollars of the income pick
  // its row.
  const band* b = std::end(bands) - 1;
  while (dollars < b->start) {
    --b;
  }
  const std::int64_t start = b->start + (dollars - b->start) / b->width * b->width;

  // Exact integers throughout: rounding a binary64 product could land on
  // the wrong side of a half. The midpoint is counted in half dollars; the
  // schedules' rates are whole per cents and their amounts whole cents, so
  // 200 times the tax is a whole number.
  const std::int64_t midpoint_halves = 2 * start + b->width;
  const cents_bracket* row = cents_schedule_of(status).data();
  while (midpoint_halves * 50 > row->upper_bound) {
    ++row;
  }
  const std::int64_t above_halves = midpoint_halves - row->lower_bound / 50;
  const std::int64_t tax_200ths = row->percent * above_halves + 2 * row->base_tax;
  return {start, b->width, (tax_200ths + 100) / 200};  // halves up
}

std::optional<table_row> table_row_of(double income, filing_status status) {
  if (!(income < table_limit)) {
    return std::nullopt;  // also NaN
  }
  const std::int64_t dollars = income > 0.0 ? static_cast<std::int64_t>(income) : 0;
  const table_entry e = table_entry_of(dollars, status);
  return table_row{static_cast<double>(e.at_least), static_cast<double>(e.at_least + e.width),
                   static_cast<double>(e.tax)};
}

std::optional<double> table_tax(double income, filing_status status) {
  const std::optional<table_row> row = table_row_of(income, status);
  return row ? std::optional<double>(row->tax) : std::nullopt;
}

}  // namespace tax
