// SPDX-License-Identifier: MIT
// The Social Security Benefits Worksheet (2008 Form 1040, lines 20a and 20b).
// Married filing separately, having lived with the spouse, the base and
// second amounts are $0, which gives the form's own shortcut: 85% of line 7.
#include <algorithm>

#include "figures_2008.hpp"
#include "money.hpp"
#include "worksheets.hpp"

namespace tax {

void social_security_worksheet(const household& h, tax_return& r) {
  if (h.social_security == 0) {
    return;
  }
  const status_figures f = figures_of(h.status);
  r[line::ss_1] = h.social_security;
  r[line::ss_2] = times(r[line::ss_1], 1, 2);
  r[line::ss_3] = r[line::f1040_7] + r[line::f1040_8a] + r[line::f1040_9a] + r[line::f1040_12] +
                  r[line::f1040_13] + r[line::f1040_16b] + r[line::f1040_17] + r[line::f1040_19] +
                  r[line::f1040_21];
  r[line::ss_5] = r[line::ss_2] + r[line::ss_3];
  r[line::ss_6] = r[line::f1040_36];
  r[line::f1040_20b] = 0;
  if (r[line::ss_6] >= r[line::ss_5]) {
    return;  // none of the benefits is taxable
  }
  r[line::ss_7] = r[line::ss_5] - r[line::ss_6];
  r[line::ss_8] = f.of(benefits_base);
  if (r[line::ss_8] >= r[line::ss_7] && f.of(benefits_base) > 0) {
    return;
  }
  r[line::ss_9] = r[line::ss_7] - r[line::ss_8];
  r[line::ss_10] = f.of(benefits_second);
  r[line::ss_11] = at_least_zero(r[line::ss_9] - r[line::ss_10]);
  r[line::ss_12] = std::min(r[line::ss_9], r[line::ss_10]);
  r[line::ss_13] = times(r[line::ss_12], 1, 2);
  r[line::ss_14] = std::min(r[line::ss_2], r[line::ss_13]);
  r[line::ss_15] = times(r[line::ss_11], 85, 100);
  r[line::ss_16] = r[line::ss_14] + r[line::ss_15];
  r[line::ss_17] = times(r[line::ss_1], 85, 100);
  r[line::ss_18] = std::min(r[line::ss_16], r[line::ss_17]);
  r[line::f1040_20b] = r[line::ss_18];
}

}  // namespace tax
