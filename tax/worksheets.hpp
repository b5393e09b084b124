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

// A spouse's earned income, for the credits: wages and the net earnings
// from self-employment less one-half of the self-employment tax.
cents earned_income(const household& h, bool spouse, const tax_return& r);

// The credits, in the order of the form: lines 48, 49, 52, 64a, 66 and 70.
void form_2441(const household& h, tax_return& r);
void schedule_r(const household& h, tax_return& r);
void child_tax_credit_worksheet(const household& h, tax_return& r);
void earned_income_credit_worksheet(const household& h, tax_return& r);
void form_8812(const household& h, tax_return& r);
void recovery_rebate_worksheet(const household& h, tax_return& r);

// The EIC Table's whole dollars for an amount of `at` on a row, with
// `children` (0, 1, 2 or more) and whether the return is joint.
cents eic_table(cents at, int children, bool joint);

}  // namespace tax

#endif  // TAX_WORKSHEETS_HPP
