// SPDX-License-Identifier: MIT
// The worksheets of a 2008 return, each in a file of its own, in the order
// form1040.cpp fills them; each enters its lines on the return.
#ifndef TAX_WORKSHEETS_HPP
#define TAX_WORKSHEETS_HPP

#include <tax/form1040.hpp>

namespace tax {

// Schedule SE of the filer or, with `spouse`, of the spouse: the
// self-employment tax and the deduction for one-half of it.
void schedule_se(const household& h, bool spouse, tax_return& r);

// Form 1040 line 20b, from lines 20a, 7 to 19, 21 and 36.
void social_security_worksheet(const household& h, tax_return& r);

// Form 1040 line 40's two candidates: the Standard Deduction Worksheet and
// Schedule A with its Itemized Deductions Worksheet; enters the larger.
void standard_deduction_worksheet(const household& h, tax_return& r);
void schedule_a(const household& h, tax_return& r);

// Form 1040 line 42.
void exemptions_worksheet(const household& h, tax_return& r);

// Form 1040 line 45.
void form_6251(const household& h, tax_return& r);

}  // namespace tax

#endif  // TAX_WORKSHEETS_HPP
