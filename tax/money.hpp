// SPDX-License-Identifier: MIT
// Products and quotients as a person writes them on a form: to the cent.
#ifndef TAX_MONEY_HPP
#define TAX_MONEY_HPP

#include <cstdint>

#include <tax/filing_figure.hpp>

namespace tax {

// `amount` times numerator / denominator, rounded to the cent, halves away
// from zero: 85% is times(x, 85, 100), divided by 1.5 is times(x, 2, 3).
// Exact for every amount a return holds: the quotient and the remainder are
// multiplied apart.
constexpr cents times(cents amount, std::int64_t numerator, std::int64_t denominator) {
  const cents size = amount < 0 ? -amount : amount;
  const cents whole = size / denominator * numerator;
  const std::int64_t rest = size % denominator * numerator;
  const cents product = whole + (2 * rest + denominator) / (2 * denominator);
  return amount < 0 ? -product : product;
}

constexpr cents at_least_zero(cents amount) { return amount < 0 ? 0 : amount; }

}  // namespace tax

#endif  // TAX_MONEY_HPP
