// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

#include <tax/tax_schedule.hpp>

#include "schedule_cents.hpp"

// Every operation below must round to binary64 on its own. x87 arithmetic
// keeps wider intermediates, and the fast-math family lets the compiler
// reorder, fuse or drop operations, so refuse to build with either.
#ifndef TAX2008_NO_FP_GUARDS
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
#error \
    "tax_schedule.cpp needs exact binary64 arithmetic: FLT_EVAL_METHOD 0 (on 32-bit x86: -msse2 -mfpmath=sse)"
#endif
#if defined(__FAST_MATH__) || __FINITE_MATH_ONLY__ || defined(__ASSOCIATIVE_MATH__) || \
    defined(__RECIPROCAL_MATH__) || defined(__NO_SIGNED_ZEROS__)
#error "tax_schedule.cpp needs exact binary64 arithmetic: build it without -ffast-math and the like"
#endif
// Clang announces neither -funsafe-math-optimizations nor -fassociative-math,
// so it is told here to keep every operation as written.
#if defined(__clang__) && defined(__wasm__)
#pragma clang fp reassociate(off)  // wasm has no float_control
#elif defined(__clang__)
#pragma float_control(precise, on)
#endif
#ifdef __clang__
#pragma clang fp contract(off)
#endif
#endif

namespace tax {

constexpr double unbounded = std::numeric_limits<double>::infinity();

// The base amounts are stored, not summed at run time, so that each one is
// the exact figure of the published schedule.
const schedule rate_schedule{{
    {0.0, 8025.0, 0.10, 0.0},
    {8025.0, 32550.0, 0.15, 802.5},
    {32550.0, 78850.0, 0.25, 4481.25},
    {78850.0, 164550.0, 0.28, 16056.25},
    {164550.0, 357700.0, 0.33, 40052.25},
    {357700.0, unbounded, 0.35, 103791.75},
}};

namespace {

const schedule married_jointly_schedule{{
    {0.0, 16050.0, 0.10, 0.0},
    {16050.0, 65100.0, 0.15, 1605.0},
    {65100.0, 131450.0, 0.25, 8962.5},
    {131450.0, 200300.0, 0.28, 25550.0},
    {200300.0, 357700.0, 0.33, 44828.0},
    {357700.0, unbounded, 0.35, 96770.0},
}};

const schedule married_separately_schedule{{
    {0.0, 8025.0, 0.10, 0.0},
    {8025.0, 32550.0, 0.15, 802.5},
    {32550.0, 65725.0, 0.25, 4481.25},
    {65725.0, 100150.0, 0.28, 12775.0},
    {100150.0, 178850.0, 0.33, 22414.0},
    {178850.0, unbounded, 0.35, 48385.0},
}};

const schedule head_of_household_schedule{{
    {0.0, 11450.0, 0.10, 0.0},
    {11450.0, 43650.0, 0.15, 1145.0},
    {43650.0, 112650.0, 0.25, 5975.0},
    {112650.0, 182400.0, 0.28, 23225.0},
    {182400.0, 357700.0, 0.33, 42755.0},
    {357700.0, unbounded, 0.35, 100604.0},
}};

// Both in the order of filing_status.
constexpr std::string_view names[] = {"single", "married-jointly", "married-separately",
                                      "head-of-household"};
const schedule* const schedules[] = {&rate_schedule, &married_jointly_schedule,
                                     &married_separately_schedule, &head_of_household_schedule};

double tax_under(const schedule& brackets, double income) {
  if (income <= 0.0) {
    return 0.0;  // also for -0.0 and -inf: the tax is never negative
  }
  const bracket& first = brackets.front();
  if (income <= first.upper_bound) {
    return income * first.rate;
  }
  // Lowest bracket first, inclusive bounds. NaN fails every test and so
  // lands in the top bracket, which turns it into a NaN tax.
  std::size_t row = 1;
  while (row + 1 < brackets.size() && !(income <= brackets[row].upper_bound)) {
    ++row;
  }
  const bracket& chosen = brackets[row];
  const double above = income - chosen.lower_bound;
  const double marginal = above * chosen.rate;
  return marginal + chosen.base_tax;
}

}  // namespace

std::string_view name_of(filing_status status) { return names[static_cast<int>(status)]; }

std::optional<filing_status> filing_status_named(std::string_view name) {
  for (std::size_t i = 0; i < std::size(names); ++i) {
    if (names[i] == name) {
      return static_cast<filing_status>(i);
    }
  }
  return std::nullopt;
}

const std::string_view known_status_names =
    "single, married-jointly, married-separately, head-of-household, qualifying-widow(er), "
    "the form's words (\"married filing jointly\") or mfj, mfs, hoh";

std::optional<filing_status> filing_status_read(std::string_view text) {
  if (const std::optional<filing_status> named = filing_status_named(text)) {
    return named;  // most files: a link's name as it stands
  }
  // Lower case, one hyphen between words: "Married filing_Jointly" is
  // "married-filing-jointly". No name known is longer than the room.
  char room[32];
  std::size_t size = 0;
  for (const char c : text) {
    const bool separator = c == '-' || c == '_' || c == ' ' || c == '\t';
    if (size == sizeof room) {
      return std::nullopt;
    }
    if (!separator) {
      room[size++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    } else if (size > 0 && room[size - 1] != '-') {
      room[size++] = '-';
    }
  }
  size -= size > 0 && room[size - 1] == '-' ? 1 : 0;
  const std::string_view key(room, size);
  struct other_name {
    std::string_view words;  // cppcheck-suppress unusedStructMember
    filing_status status;    // cppcheck-suppress unusedStructMember
  };
  constexpr other_name other_words[] = {
      {"married-filing-jointly", filing_status::married_filing_jointly},
      {"mfj", filing_status::married_filing_jointly},
      {"qualifying-widow(er)", filing_status::married_filing_jointly},
      {"qualifying-widow", filing_status::married_filing_jointly},
      {"qualifying-widower", filing_status::married_filing_jointly},
      {"married-filing-separately", filing_status::married_filing_separately},
      {"mfs", filing_status::married_filing_separately},
      {"head-of-a-household", filing_status::head_of_household},
      {"hoh", filing_status::head_of_household},
  };
  const auto* other = std::find_if(std::begin(other_words), std::end(other_words),
                                   [&](const auto& o) { return o.words == key; });
  return other != std::end(other_words) ? other->status : filing_status_named(key);
}

const schedule& schedule_of(filing_status status) { return *schedules[static_cast<int>(status)]; }

const cents_schedule& cents_schedule_of(filing_status status) {
  // Every bound and base is whole cents and every rate a whole per cent, so
  // the doubles round back to them exactly.
  static const std::array<cents_schedule, std::size(schedules)> all = [] {
    std::array<cents_schedule, std::size(schedules)> made{};
    for (std::size_t s = 0; s < std::size(schedules); ++s) {
      for (std::size_t row = 0; row < made[s].size(); ++row) {
        const bracket& b = (*schedules[s])[row];
        const bool top = row + 1 == made[s].size();
        made[s][row] = {std::llround(b.lower_bound * 100),
                        top ? max_cents : std::llround(b.upper_bound * 100),
                        std::llround(b.rate * 100), std::llround(b.base_tax * 100)};
      }
    }
    return made;
  }();
  return all[static_cast<std::size_t>(status)];
}

double compute_tax(double income, filing_status status) {
  return tax_under(schedule_of(status), income);
}

}  // namespace tax
