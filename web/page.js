// SPDX-License-Identifier: MIT
// Works out the tax with the console program's own code built to WebAssembly
// (tax2008.js), leads with the figure a 2008 Form 1040 uses, and shows how
// the income fills the chosen status's brackets.
'use strict';

// Digits grouped in threes, on decimal text as the C++ code printed it, so
// that no digit passes through a binary number on the way.
const group = (text) => text.replace(/^(-?)(\d+)/, (_, sign, whole) =>
  sign + whole.replace(/\B(?=(\d{3})+$)/g, ','));
const money = (text) => text.startsWith('-') ? '-$' + group(text.slice(1)) : '$' + group(text);
const whole_dollars = (amount) => money(String(amount));

// Whole cents of a decimal text with two decimals, and back.
const cents = (text) => BigInt(text.replace('.', ''));
const decimal = (c) => {
  const digits = (c < 0n ? -c : c).toString().padStart(3, '0');
  return (c < 0n ? '-' : '') + digits.slice(0, -2) + '.' + digits.slice(-2);
};

// How the income of `answer` fills the brackets `rows` (the library's
// schedule), given the printed total tax `total`: for each bracket reached,
// the part of the income in it and the tax on that part, as decimal text.
// A full bracket holds its whole width and its tax is the difference of two
// base amounts, whole cents; the top one holds what the printed total income
// leaves and owes what the printed total tax leaves, so that both columns add
// up to their printed totals.
function fill(rows, answer, total) {
  const parts = [];
  let income_left = cents(answer.income_text);
  for (let i = 0; i < rows.length && answer.income > rows[i].lower_bound; ++i) {
    const row = rows[i];
    const top = !(answer.income > row.upper_bound);
    const width = top ? income_left : BigInt(row.upper_bound - row.lower_bound) * 100n;
    const up_to = top ? cents(total) : cents(rows[i + 1].base_tax.toFixed(2));
    parts.push({row, income: decimal(width), tax: decimal(up_to - cents(row.base_tax.toFixed(2)))});
    income_left -= width;
  }
  return parts;
}

// The Tax Table's column for each status, as the Table heads it.
const columns = {
  'single': 'Single',
  'married-jointly': 'Married filing jointly',
  'married-separately': 'Married filing separately',
  'head-of-household': 'Head of a household',
};

// The figure a 2008 Form 1040 enters on line 44 for `answer`, worked out by
// the library in cents, and where it comes from.
function filing_figure(answer, status) {
  if (answer.figure === '') {
    return {table: '', worksheet: '', source: ' not worked out here: an amount is over ' +
      '$999,999,999,999,999.99, past what this calculator takes to the cent.'};
  }
  if (answer.method === 'capital-gain-worksheet') {
    return {table: '', worksheet: money(answer.figure), source: ', from the Qualified Dividends ' +
      'and Capital Gain Tax Worksheet, whose steps are below.'};
  }
  if (answer.method === 'tax-computation-worksheet') {
    return {table: '', worksheet: money(answer.figure), source: ', from the Tax Computation ' +
      'Worksheet, which gives the rate schedule\'s figure to the cent for a taxable income of ' +
      '$100,000 or more.'};
  }
  const table = money(answer.figure.slice(0, -3));  // the Table's figures are whole dollars
  if (answer.income < 0) {
    return {table, worksheet: '', source: ': a taxable income is never below zero, so a ' +
      'negative one is entered as 0, and the tax on it is 0.'};
  }
  return {table, worksheet: '', source: `, from the 2008 Tax Table: the ${columns[status]} ` +
    `column, on the row for a taxable income of at least ${whole_dollars(answer.table_at_least)} ` +
    `but less than ${whole_dollars(answer.table_less_than)}.`};
}

// Which cent each amount typed with more decimals was taken to, where the
// library took them.
const amount_names = ['the taxable income', 'the qualified dividends', 'the net capital gain'];
function taken_to(answer) {
  if (answer.figure === '') return '';
  const amounts = answer.taken_to.split(' ');
  const taken = amount_names.filter((_, i) => answer.whole[i] === '0')
    .map((name) => `${name} as ${money(amounts[amount_names.indexOf(name)])}`);
  return taken.length === 0 ? '' : `Amounts are taken to the cent, halves up: ${taken.join(', ')}.`;
}

// The worksheet's steps as it words them, with the amounts the library gave,
// for the chosen status's schedule `rows`.
function worksheet_steps(answer, rows) {
  const amounts = answer.worksheet.split(' ');
  const by = (amount) => Number(amount) < 100000 ? 'Tax Table' : 'Tax Computation Worksheet';
  const names = ['Taxable income', 'Qualified dividends', 'Net capital gain (a loss counts as 0)',
    'Qualified dividends and net capital gain', 'The rest of the taxable income (not below 0)',
    `Taxable income, up to ${whole_dollars(rows[1].upper_bound)}, where the 15% bracket ends`,
    'Taxed at 0%', 'Taxed at 15%', '15% of that', `Tax on the rest, from the ${by(amounts[4])}`,
    'The two taxes added', `Tax on all of the taxable income, from the ${by(amounts[0])}`,
    'The smaller of the two: the tax for Form 1040, line 44'];
  return names.map((name, i) => ({name, amount: amounts[i]}));
}

const by_id = (id) => document.getElementById(id);
const text_of = (element) => element.textContent.replace(/\s+/g, ' ').trim();
// A rate of the schedule as the form writes it ("25%"); an average, a
// ratio, always with two decimals ("13.40%"), so that a column reads alike.
const percent = (fraction) => +(fraction * 100).toFixed(2) + '%';
const average_percent = (fraction) => (fraction * 100).toFixed(2) + '%';

function bracket_name({lower_bound, upper_bound}) {
  if (lower_bound === 0) return 'up to ' + whole_dollars(upper_bound);
  const over = 'over ' + whole_dollars(lower_bound);
  return Number.isFinite(upper_bound) ? over + ', up to ' + whole_dollars(upper_bound) : over;
}

// A cell or element whose text is money: never broken inside the figure.
function money_text(element, text) {
  element.textContent = text;
  element.classList.add('money');
  return element;
}

// Clears what an answer showed, so that none stands beside another income.
function clear_answer() {
  for (const id of ['result', 'error', 'table-tax', 'worksheet-tax', 'filing-source', 'taken-to']) {
    by_id(id).textContent = '';
  }
  for (const id of ['filing-figure', 'taken-to', 'not-covered', 'schedule-line', 'worksheet', 'statuses',
    'brackets', 'schedule-note', 'link']) {
    by_id(id).hidden = true;
  }
  for (const id of boxes) by_id(id).removeAttribute('aria-invalid');
}

// Puts the error right after the box it is about, where the eye is.
function error_beside(id) {
  const box = by_id(id);
  (box.closest('.ask') ?? box).after(by_id('error'));
}

// Says `text` in the live region, a repeated answer too: a screen reader
// speaks a region when its text changes, so a repeat differs by a no-break
// space at its end.
function announce(text) {
  const region = by_id('announcement');
  region.textContent = region.textContent === text ? text + '\u00a0' : text;
}

// The three boxes, in the order the library takes them.
const boxes = ['income', 'qualified-dividends', 'capital-gain'];

// The rate on the next dollar of `income` under the schedule `rows`: that of
// the first bracket whose upper bound is above it, and none below zero.
const marginal_rate = (rows, income) => income < 0 ? 0 : rows.find((row) => income < row.upper_bound).rate;
const average_rate = (tax, income) => income > 0 ? average_percent(Number(tax) / income) : '–';
const schedule_tax = (answer) => answer.result.slice(answer.result.indexOf('$') + 1);

// What the comparison shows of `answer` under `status`, whose schedule is
// `rows`: the figure to file, the schedule's tax and its two rates.
function compare_row(answer, status, rows) {
  const figure = filing_figure(answer, status);
  const total = schedule_tax(answer);
  return [figure.table + figure.worksheet || '–', money(total), percent(marginal_rate(rows, answer.income)),
    average_rate(total, answer.income)];
}

// The amounts typed under every status, a row each.
function compare(module, typed, chosen) {
  const labels = ['Tax to file', 'Rate schedule', 'Marginal rate', 'Average rate'];
  for (const tr of by_id('compare').tBodies[0].rows) {
    const status = tr.dataset.status;
    const answer = module.answer(typed.income, status, typed['qualified-dividends'], typed['capital-gain']);
    const cells = compare_row(answer, status, module.schedule(status));
    tr.replaceChildren(tr.cells[0], ...cells.map((text, i) => {
      const td = money_text(document.createElement('td'), text);
      td.dataset.label = labels[i];
      return td;
    }));
    if (status === chosen) tr.setAttribute('aria-current', 'true');
    else tr.removeAttribute('aria-current');
  }
}

// Amounts on a chart, in one notation for the whole chart: where its axis
// ends below $1e15, compact on the axis ("$50K") and whole dollars at the
// mark ("$50,000", cents below $100); from there, the exponent without its
// plus sign ("$1e300"), a tick's rounded to the round amount it stands for.
const compact = new Intl.NumberFormat('en-US', {notation: 'compact', style: 'currency', currency: 'USD'});
const exponent = (amount) => '$' + amount.toExponential().replace('e+', 'e');
const chart_dollars = (end) => end >= 1e15
  ? {axis: (amount) => amount ? '$' + amount.toExponential(14).replace(/\.?0*e\+?/, 'e') : '$0', mark: exponent}
  : {axis: (amount) => compact.format(amount), mark: (amount) => money(amount.toFixed(amount < 100 ? 2 : 0))};

// The chart of the schedule `rows` of the status called `name`, `width`
// wide: the marginal rate in steps and the average rate as a curve, from 0
// to a round amount at least twice the income, which a line marks with its
// two rates. `tax_at` gives the schedule's tax on an amount. Numbers only,
// no document: every double the reader takes must give a chart that ends
// and stays inside its box, from 5e-324 to the largest double.
function chart_geometry(rows, name, income, width, tax_at) {
  const height = 220;
  const [left, right, top, bottom] = [42, width - 10, 26, height - 28];
  // The round amounts near the income, from their decimal text, so that no
  // power of ten is worked out in binary; halving one, not doubling the
  // income, cannot overflow. Past 5e307 none is finite: the axis ends at the
  // largest double. It ends at $10 at least, where a cent still shows.
  const power = Math.floor(Math.log10(Math.max(income, 1)));
  const round = [power, power + 1, power + 2]
    .flatMap((k) => [1, 2, 5].map((lead) => ({lead, end: Number(`${lead}e${k}`)})))
    .find(({end}) => end !== Infinity && end >= 10 && end / 2 >= income);
  const end = round?.end ?? Number.MAX_VALUE;
  const dollars = chart_dollars(end);
  // The amounts named below the axis: a round step, so many times.
  const narrow = width < 400;
  const count = !round ? (narrow ? 1 : 3) : narrow ? 2 : round.lead === 2 ? 4 : 5;
  const step = round ? end / count : narrow ? 1e308 : 5e307;
  const x = (amount) => Math.round(10 * (left + (right - left) * (amount / end))) / 10;
  const y = (rate) => Math.round(10 * (bottom - (bottom - top) * rate / 0.4)) / 10;
  const shapes = [];
  for (let per_cent = 0; per_cent <= 40; per_cent += 10) {
    const at = y(per_cent / 100);
    shapes.push(['line', {class: 'grid', x1: left, x2: right, y1: at, y2: at}],
                ['text', {x: left - 6, y: at, 'text-anchor': 'end', dy: '0.35em'}, `${per_cent}%`]);
  }
  for (let i = 0; i <= count; ++i) {
    const amount = round && i === count ? end : i * step;
    const anchor = i === 0 ? 'start' : round && i === count ? 'end' : 'middle';
    shapes.push(['text', {x: x(amount), y: bottom + 18, 'text-anchor': anchor}, dollars.axis(amount)]);
  }
  const steps = [[x(0), y(rows[0].rate)]];
  const reached = [];
  for (const [i, row] of rows.entries()) {
    if (row.lower_bound >= end) break;
    const inside = row.upper_bound < end;
    reached.push(`${percent(row.rate)} ${inside ? 'up to ' + whole_dollars(row.upper_bound) : 'beyond'}`);
    steps.push([x(Math.min(row.upper_bound, end)), y(row.rate)]);
    if (inside) steps.push([x(row.upper_bound), y(rows[i + 1].rate)]);
  }
  const curve = [[x(0), y(rows[0].rate)]];
  for (let i = 1; i <= 100; ++i) {
    const amount = end * (i / 100);
    curve.push([x(amount), y(tax_at(amount) / amount)]);
  }
  const marginal = marginal_rate(rows, income);
  const average = tax_at(income) / income;
  const at = x(income);
  const past_middle = at > (left + right) / 2;
  const beside = past_middle ? {dx: '-6', 'text-anchor': 'end'} : {dx: '6'};
  shapes.push(['polyline', {class: 'marginal', points: steps}], ['polyline', {class: 'average', points: curve}],
    ['line', {class: 'mark', x1: at, x2: at, y1: top - 6, y2: bottom}],
    ['text', {x: at, y: top - 10, 'text-anchor': past_middle ? 'end' : 'middle', class: 'mark-label'},
     dollars.mark(income)],
    ['circle', {class: 'marginal', cx: at, cy: y(marginal), r: 4}],
    ['text', {x: at, y: y(marginal), dy: '-0.4em', ...beside}, percent(marginal)],
    ['circle', {class: 'average', cx: at, cy: y(average), r: 4}],
    ['text', {x: at, y: y(average), dy: '1.1em', ...beside}, average_percent(average)]);
  const title = `Rates for ${name} by taxable income, from $0 to ${dollars.axis(end)}: ` +
    `the marginal rate is ${reached.join(', ')}. At the income typed, ${dollars.mark(income)}, ` +
    `the marginal rate is ${percent(marginal)} and the average rate ${average_percent(average)}.`;
  return {width, height, end, title, shapes};
}

const svg = (name, attributes, text) => {
  const element = document.createElementNS('http://www.w3.org/2000/svg', name);
  for (const [key, value] of Object.entries(attributes)) {
    element.setAttribute(key, key === 'points' ? value.map((point) => point.join(',')).join(' ') : value);
  }
  if (text !== undefined) element.textContent = text;
  return element;
};

// Draws the chart at the width it is shown at, so that its text keeps its
// size on a phone.
function draw_chart(chart, rows, name, income, tax_at) {
  const drawn = chart_geometry(rows, name, income, Math.max(chart.parentElement.clientWidth, 240), tax_at);
  chart.setAttribute('viewBox', `0 0 ${drawn.width} ${drawn.height}`);
  Object.assign(chart.dataset, {income, end: drawn.end});
  chart.replaceChildren(svg('title', {id: 'chart-alt'}, drawn.title), ...drawn.shapes.map((shape) => svg(...shape)));
}

// Shows the answer for `typed` (the text of each box, by id) and `status`.
// While one types, a refused amount only takes the answer away, and nothing
// is announced; otherwise the refusal is said and the answer announced.
function show(module, typed, status, typing = false) {
  const answer = module.answer(typed.income, status, typed['qualified-dividends'], typed['capital-gain']);
  const taxed = answer.result !== '';
  const total = schedule_tax(answer);
  clear_answer();
  if (typing && !taxed) return;
  const status_name = text_of(document.querySelector(`#compare tr[data-status="${status}"] th`));
  by_id('schedule-status').textContent = status_name;
  by_id('result').textContent = taxed ? money(total) : '';
  by_id('error').textContent = answer.error;
  error_beside(answer.refused || 'income');
  by_id(answer.refused || 'income').setAttribute('aria-invalid', String(!taxed));
  const figure = taxed ? filing_figure(answer, status) : {table: '', worksheet: '', source: ''};
  by_id('table-tax').textContent = figure.table;
  by_id('worksheet-tax').textContent = figure.worksheet;
  by_id('filing-source').textContent = figure.source;
  by_id('filing-figure').hidden = by_id('not-covered').hidden = by_id('schedule-line').hidden = !taxed;
  by_id('taken-to').textContent = taxed ? taken_to(answer) : '';
  by_id('taken-to').hidden = by_id('taken-to').textContent === '';
  const status_label = text_of(document.querySelector(`input[name="status"][value="${status}"]`).parentElement);
  const gains = boxes.slice(1).filter((id) => typed[id].trim() !== '')
    .map((id) => ` ${text_of(document.querySelector(`label[for="${id}"]`))}: ${typed[id]}.`);
  by_id('print-summary').textContent = `Taxable income: ${typed.income}. Filing status: ${status_label}.` +
    gains.join('');
  // The figure to file and where it comes from, and no other figure.
  if (!typing) announce(taxed ? text_of(by_id('filing-figure')) : answer.error);

  const rows = module.schedule(status);
  const steps = answer.worksheet === '' ? [] : worksheet_steps(answer, rows);
  by_id('worksheet').hidden = steps.length === 0;
  by_id('steps').replaceChildren(...steps.map((step) => {
    const tr = document.createElement('tr');
    tr.insertCell().textContent = step.name;
    money_text(tr.insertCell(), money(step.amount)).dataset.label = 'Amount';
    return tr;
  }));

  // The two amounts only where they are not 0, so that most links stay short.
  const amounts = answer.taken_to.split(' ');
  const params = {income: typed.income, status};
  boxes.slice(1).forEach((id, i) => {
    if (taxed && typed[id].trim() !== '' && cents(amounts[i + 1]) !== 0n) params[id] = typed[id];
  });
  const link = '#' + new URLSearchParams(params);
  history.replaceState(null, '', link);
  by_id('answer-link').href = link;
  by_id('link').hidden = !taxed;
  if (!taxed) return;
  by_id('statuses').hidden = false;
  compare(module, typed, status);

  const parts = fill(rows, answer, total);
  by_id('brackets').hidden = parts.length === 0;
  // The worksheet taxes the dividends and gain apart: what follows is the
  // schedule's on the whole income, and says so beside the figure it is not.
  by_id('schedule-note').hidden = answer.method !== 'capital-gain-worksheet';
  by_id('note-figure').textContent = figure.worksheet;
  by_id('note-total').textContent = money(total);
  by_id('rows').replaceChildren(...parts.map((part) => {
    const tr = document.createElement('tr');
    tr.insertCell().textContent = bracket_name(part.row);
    money_text(tr.insertCell(), money(part.income)).dataset.label = 'Income';
    tr.insertCell().textContent = percent(part.row.rate);
    tr.cells[2].dataset.label = 'Rate';
    money_text(tr.insertCell(), money(part.tax)).dataset.label = 'Tax';
    return tr;
  }));
  // A bar too narrow for its rate shows none (style.css): the table has it.
  by_id('bars').replaceChildren(...parts.map((part) => {
    const bar = document.createElement('span');
    const whole = Number(answer.income_text);  // 0.00 for an income under half a cent
    bar.style.width = whole > 0 ? percent(Number(part.income) / whole) : '100%';
    const label = document.createElement('span');
    label.textContent = percent(part.row.rate);
    bar.append(label);
    return bar;
  }));
  if (parts.length > 0) {
    by_id('total-income').textContent = money(answer.income_text);
    by_id('total-tax').textContent = money(total);
    by_id('marginal').textContent = percent(marginal_rate(rows, answer.income));
    by_id('average').textContent = average_rate(total, answer.income);
    chart_of = () => draw_chart(by_id('chart'), rows, status_label, answer.income,
                                (amount) => module.schedule_tax(amount, status));
    chart_of();
  }
}
let chart_of = () => {};  // draws the chart shown, again at the width it has now

// The whole return, from a household's income: the boxes, in the order the
// page shows them, and the status chosen.
const return_boxes = ['age', 'spouse-age', 'wages', 'spouse-wages', 'interest', 'dividends', 'gain', 'pensions',
  'social-security', 'unemployment', 'real-estate-taxes', 'state-taxes', 'other-itemized', 'child-care',
  'dependents'];
const status_names = {
  'single': 'Single',
  'married-jointly': 'Married filing jointly',
  'married-separately': 'Married filing separately',
  'head-of-household': 'Head of household',
};

// Lines 72 and 75 as a sentence after the tax after credits.
const balance = (summary) => cents(summary.refund) > 0n
  ? `; line 72, the amount overpaid before withholding, is ${money(summary.refund)}.`
  : `; line 75, the amount owed before withholding, is ${money(summary.owed)}.`;

// Words for how the library chose line 40 and found line 44.
const deduction_words = {
  'larger': 'the larger of the two, as the instructions say',
  'lower-tax': 'the smaller of the two, which gives a lower tax after credits',
  'elected': 'as elected',
};
const method_words = {
  'table': 'the Tax Table',
  'capital-gain-worksheet': 'the Qualified Dividends and Capital Gain Tax Worksheet',
  'tax-computation-worksheet': 'the Tax Computation Worksheet',
};

// The return's lines by form, in the order the forms first appear: Form 1040
// and then each worksheet the library filled.
function by_form(lines) {
  const forms = new Map();
  for (const line of lines) {
    if (!forms.has(line.form)) forms.set(line.form, []);
    forms.get(line.form).push(line);
  }
  return forms;
}

// What the household is beside its neighbours: married filing jointly and
// the two spouses apart, with a child more and one fewer. Each row is a name
// and the tax after credits as decimal text; `said` names the difference.
function changes_of(answer) {
  const summary = answer.return;
  const rows = [[`As typed: ${status_names[summary.status]}`, summary.after_credits]];
  let said = '';
  if (answer.filer) {
    const apart = cents(answer.filer.after_credits) + cents(answer.spouse.after_credits);
    rows.push([`You, unmarried: ${status_names[answer.filer.status]}`, answer.filer.after_credits],
      [`Your spouse, unmarried: ${status_names[answer.spouse.status]}`, answer.spouse.after_credits],
      ['The two unmarried, together', decimal(apart)]);
    const difference = cents(summary.after_credits) - apart;
    said = difference === 0n ? 'Married or not, the household owes the same: no marriage penalty or bonus.'
      : difference > 0n ? `Married, the household owes ${money(decimal(difference))} more: a marriage penalty of ` +
        `${money(decimal(difference))}.`
        : `Married, the household owes ${money(decimal(-difference))} less: a marriage bonus of ` +
        `${money(decimal(-difference))}.`;
  }
  rows.push(['With one child more, a dependent aged 5', answer.child_more.after_credits]);
  if (answer.child_fewer) {
    rows.push([`With one child fewer, leaving out the one aged ${answer.left_out}`, answer.child_fewer.after_credits]);
  }
  return {rows, said};
}

// The chart of the household's tax after credits (above) and marginal rate
// (below) at each of `points` ([wages, tax, rate in per cent]), `width` wide,
// today's `wages` marked.
function return_chart_geometry(points, wages, width) {
  const height = 260;
  const [left, right] = [58, width - 12];
  const end = points[points.length - 1][0] || 1;
  const x = (amount) => Math.round(10 * (left + (right - left) * amount / end)) / 10;
  const taxes = points.map((p) => p[1]);
  const rates = points.map((p) => p[2]);
  const [tax_low, tax_high] = [Math.min(0, ...taxes), Math.max(0, ...taxes)];
  const tax_top = tax_high > tax_low ? tax_high : tax_low + 1;
  const [rate_low, rate_high] = [Math.min(0, ...rates), Math.max(40, ...rates)];
  const band = (top, bottom, low, high) => (value) => Math.round(10 * (bottom - (bottom - top) * (value - low) / (high - low))) / 10;
  const y_tax = band(12, 112, tax_low, tax_top);
  const y_rate = band(140, 232, rate_low, rate_high);
  const shapes = [];
  const tax_lines = [...new Set([tax_low, 0, tax_high])].map((value) => [value, y_tax, compact.format(value)]);
  for (const [value, y, text] of [...tax_lines, [0, y_rate, '0%'], [rate_high, y_rate, `${rate_high}%`], ...(rate_low < 0 ? [[rate_low, y_rate, `${rate_low}%`]] : [])]) {
    shapes.push(['line', {class: 'grid', x1: left, x2: right, y1: y(value), y2: y(value)}],
      ['text', {x: left - 6, y: y(value), 'text-anchor': 'end', dy: '0.35em'}, text]);
  }
  shapes.push(['text', {x: left, y: height - 8}, '$0'], ['text', {x: right, y: height - 8, 'text-anchor': 'end'},
    compact.format(end)]);
  shapes.push(['polyline', {class: 'marginal', points: points.map((p) => [x(p[0]), y_tax(p[1])])}],
    ['polyline', {class: 'average', points: points.map((p) => [x(p[0]), y_rate(p[2])])}]);
  const at = x(wages);
  const here = points.find((p) => p[0] === wages);
  shapes.push(['line', {class: 'mark', x1: at, x2: at, y1: 8, y2: 236}]);
  if (here) {
    shapes.push(['circle', {class: 'marginal', cx: at, cy: y_tax(here[1]), r: 4}],
      ['circle', {class: 'average', cx: at, cy: y_rate(here[2]), r: 4}]);
  }
  const fmt = (p) => `at ${money(p[0].toFixed(0))}, a tax after credits of ${money(p[1].toFixed(2))} and a ` +
    `marginal rate of ${p[2].toFixed(2)}%`;
  const title = `The household's tax after credits and marginal rate by your wages, from $0 to ` +
    `${money(end.toFixed(0))}: ${fmt(points[0])}; ${here ? fmt(here) + ' (today)' : ''}; ` +
    `${fmt(points[points.length - 1])}.`;
  return {width, height, title, shapes};
}

// Shows the whole return for the boxes `typed` (texts by id, and status).
// While one types, a refusal only takes the answer away.
function show_return(module, typed, typing = false) {
  const answer = module.household(typed);
  const shown = by_id('return-answer');
  for (const id of return_boxes) by_id(id).removeAttribute('aria-invalid');
  by_id('return-error').textContent = '';
  if (answer.refused) {
    shown.hidden = true;
    if (typing) return;
    const box = by_id(answer.refused);
    box.setAttribute('aria-invalid', 'true');
    box.after(by_id('return-error'));
    by_id('return-error').textContent = answer.error;
    announce(answer.error);
    return;
  }
  const summary = answer.return;
  // What was typed, for the printed page, which shows no boxes.
  by_id('return-summary').textContent = [status_names[typed.status] ?? typed.status, ...return_boxes
    .filter((id) => typed[id].trim() !== '')
    .map((id) => `${document.querySelector(`label[for="${id}"]`).firstChild.textContent.trim()}: ${typed[id]}`)]
    .join('; ') + '.';
  by_id('after-credits').textContent = money(summary.after_credits);
  by_id('return-balance').textContent = balance(summary);
  by_id('return-choices').textContent = `Line 40 is the ${summary.deduction} deduction, ` +
    `${deduction_words[summary.why]}. Line 44 is from ${method_words[summary.method] ?? summary.method}.`;
  const forms = by_form(summary.lines);
  const row = (line) => {
    const tr = document.createElement('tr');
    tr.insertCell().textContent = line.number;
    tr.insertCell().textContent = line.words;
    const cell = tr.insertCell();
    if (line.money) money_text(cell, money(line.amount));
    else cell.textContent = line.amount;
    cell.dataset.label = 'Amount';
    return tr;
  };
  by_id('return-lines').replaceChildren(...(forms.get('Form 1040') ?? []).map(row));
  by_id('worksheets').replaceChildren(...[...forms].filter(([form]) => form !== 'Form 1040').map(([form, lines]) => {
    const details = document.createElement('details');
    const title = document.createElement('summary');
    title.textContent = `${form}, ${lines.length === 1 ? '1 line' : lines.length + ' lines'}`;
    const table = document.createElement('table');
    table.createTBody().replaceChildren(...lines.map(row));
    const scroll = document.createElement('div');
    scroll.className = 'scrolls';
    scroll.append(table);
    details.append(title, scroll);
    return details;
  }));
  const {rows, said} = changes_of(answer);
  by_id('changes').replaceChildren(...rows.map(([name, amount]) => {
    const tr = document.createElement('tr');
    tr.insertCell().textContent = name;
    money_text(tr.insertCell(), money(amount)).dataset.label = 'Tax after credits';
    return tr;
  }));
  by_id('marriage').textContent = said;
  by_id('marriage').hidden = said === '';
  by_id('rates').textContent = `For $100 more of your wages, the tax after credits rises by ` +
    `${summary.marginal.toFixed(2)}% of it and the payroll taxes by ${summary.marginal_payroll.toFixed(2)}%.`;
  shown.hidden = false;
  const wages = answer.wages;
  return_chart_of = () => {
    const chart = by_id('return-chart');
    const drawn = return_chart_geometry(answer.points, wages, Math.max(chart.parentElement.clientWidth, 240));
    chart.setAttribute('viewBox', `0 0 ${drawn.width} ${drawn.height}`);
    chart.replaceChildren(svg('title', {id: 'return-chart-alt'}, drawn.title), ...drawn.shapes.map((shape) => svg(...shape)));
  };
  return_chart_of();
  const params = Object.fromEntries(Object.entries(typed).filter(([key, value]) =>
    value.trim() !== '' && !(key === 'status' && value === 'single')));
  const link = '#return' + (Object.keys(params).length ? '&' + new URLSearchParams(params) : '');
  history.replaceState(null, '', link);
  by_id('return-link').href = link;
  if (!typing) announce(text_of(by_id('return-figure')));
}
let return_chart_of = () => {};

// Starts the second way in: its boxes answer as the first one's do.
function start_return(module) {
  const form = by_id('ask-return');
  const status = () => document.querySelector('input[name="return-status"]:checked').value;
  const typed = () => ({status: status(), ...Object.fromEntries(return_boxes.map((id) => [id, by_id(id).value]))});
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    show_return(module, typed());
  });
  form.addEventListener('input', (event) => event.target.type === 'text' && show_return(module, typed(), true));
  form.addEventListener('change', () => show_return(module, typed()));
  new ResizeObserver(() => by_id('return-answer').hidden || return_chart_of()).observe(by_id('return-chart-figure'));
  for (const id of return_boxes) by_id(id).disabled = false;
  by_id('fill-return').disabled = false;
  // A link to the return: its boxes filled in and answered. "#return" alone,
  // the link at the top, leaves what is typed as it is.
  return () => {
    const params = new URLSearchParams(location.hash.slice(1));
    by_id('return').scrollIntoView();
    if ([...params.keys()].every((key) => key === 'return')) return;
    const chosen = module.status_read(params.get('status') ?? 'single') || 'single';
    document.querySelector(`input[name="return-status"][value="${chosen}"]`).checked = true;
    for (const id of return_boxes) by_id(id).value = params.get(id) ?? '';
    show_return(module, typed());
  };
}

// What a link holds after its "#": the text of each box, the status, and
// what in it was not understood; null where it holds nothing. The status is
// read as the library reads it, in any spelling it knows, and named by the
// name of the page's own links.
function linked(module) {
  if (location.hash.length <= 1) return null;
  const params = new URLSearchParams(location.hash.slice(1));
  const written = params.get('status') ?? 'single';
  const status = module.status_read(written);
  const problems = [...new Set(params.keys())].map((key) =>
    !['status', ...boxes].includes(key) ? `"${key}" is not part of a link to an answer`
      : params.getAll(key).length > 1 ? `it gives ${key} more than once` : '').filter(Boolean);
  if (status === '') {
    problems.push(`the status "${written}" is none of those known: ${module.known_status_names()}`);
  }
  if (!params.has('income')) problems.push('it has no income');
  return {typed: Object.fromEntries(boxes.map((id) => [id, params.get(id) ?? ''])), status, problems};
}

function cannot_run(error) {
  by_id('starting').hidden = true;
  by_id('income').removeAttribute('placeholder');
  by_id('error').textContent = 'This browser cannot run the calculator: it needs WebAssembly, ' +
    'which it lacks or has turned off (' + error + '). Open this page in any current browser, ' +
    'or use the tax2008 program at a command line.';
  announce(by_id('error').textContent);
}

// The batch worker's code, run from a Blob URL with the module's own source
// before it: a page opened from file:// can start no worker from a file, and
// such a worker can load no script.
function batch_worker() {
  postMessage({started: true});
  const convert = async (file) => {
    const job = await tax2008();
    job.batch_start();
    const parts = [];
    let read = 0;
    let error = '';
    const reader = file.stream().getReader();
    for (let piece = await reader.read(); !piece.done && error === ''; piece = await reader.read()) {
      error = job.batch_feed(piece.value);
      parts.push(job.batch_take());
      read += piece.value.length;
      postMessage({progress: read / file.size});
    }
    if (error === '') error = job.batch_finish();
    parts.push(job.batch_take());
    postMessage({result: new Blob(parts, {type: 'text/csv'}), totals: job.batch_totals(), error});
  };
  onmessage = ({data: file}) => convert(file).catch((error) => postMessage({failed: String(error)}));
}

// What the summary says of a file's `totals` and `error`.
function batch_summary(name, {totals, error}) {
  const rows = (n) => n === 1 ? '1 row' : `${n} rows`;
  const said = [`${name}: ${rows(totals.rows - totals.refused)} answered, ${totals.refused} refused.`];
  if (totals.first.length > 0) {
    said.push((totals.refused > totals.first.length ? 'The first refused: ' : 'Refused: ') +
              totals.first.map(({line, reason}) => `line ${line}, ${reason}`).join('; ') + '.');
  }
  if (error) {
    said.push(`The file stopped there: ${error}. There is nothing to download: mend the file and choose it again.`);
  }
  return said.join(' ');
}

function start_batch() {
  const chosen = by_id('batch-file');
  const section = by_id('batch');
  const progress = by_id('batch-progress');
  const download = by_id('batch-download');
  let worker = null;
  const convert = (file) => {
    if (!file) return;
    worker?.terminate();
    const source = `var _scriptDir;\nconst tax2008 = (${tax2008});\n(${batch_worker})();\n`;
    const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    worker = new Worker(url);
    URL.revokeObjectURL(url);
    if (download.href) URL.revokeObjectURL(download.href);
    download.hidden = true;
    progress.hidden = false;
    progress.value = 0;
    by_id('batch-summary').textContent = `Working out ${file.name}…`;
    worker.onerror = (event) => {
      progress.hidden = true;
      by_id('batch-summary').textContent =
        `${file.name} could not be worked out: ${event.message.replace(/\.$/, '')}.`;
    };
    // Some engines start no worker from a Blob on a page opened from the disk,
    // and say nothing: say it here.
    const silent = setTimeout(() => {
      progress.hidden = true;
      by_id('batch-summary').textContent = 'This browser cannot start the work on a file for a ' +
        'page opened from the disk. Open the page from a web server, or use tax2008-batch.';
    }, 5000);
    worker.onmessage = ({data}) => {
      clearTimeout(silent);
      if (data.started) return;
      if (data.failed) {
        worker.onerror({message: data.failed});
        return;
      }
      if (data.progress !== undefined) {
        progress.value = data.progress;
        return;
      }
      progress.hidden = true;
      by_id('batch-summary').textContent = batch_summary(file.name, data);
      worker.terminate();
      worker = null;
      // A file that stopped part way has no whole result to offer: no link,
      // rather than a file that is empty or cut short.
      if (data.error) return;
      download.href = URL.createObjectURL(data.result);
      download.download = file.name.replace(/\.csv$/i, '') + '-tax2008.csv';
      download.textContent = `Download ${download.download}`;
      download.hidden = false;
    };
    worker.postMessage(file);
  };
  chosen.addEventListener('change', () => convert(chosen.files[0]));
  section.addEventListener('dragover', (event) => event.preventDefault());
  section.addEventListener('drop', (event) => {
    event.preventDefault();
    convert(event.dataTransfer.files[0]);
  });
  chosen.disabled = false;
}

function start() {
  const input = by_id('income');
  const button = by_id('work-out');
  const status = () => document.querySelector('input[name="status"]:checked').value;
  const typed = () => Object.fromEntries(boxes.map((id) => [id, by_id(id).value]));
  let calculator = null;  // the module, once loaded
  let answered = null;  // the texts the answer shown and said is for
  const answer = () => {
    answered = JSON.stringify(typed());
    show(calculator, typed(), status());
  };
  // After Enter or the button, the figure (or the refusal) in view: beside
  // the form on a wide screen already, below it on a phone. Never while one
  // types, which would move the box away.
  const bring_into_view = () => {
    const figure = by_id('filing-figure');
    (figure.hidden ? by_id('error') : figure).scrollIntoView({block: 'nearest'});
  };
  let open_return = () => {};
  const open_link = () => {
    if (new URLSearchParams(location.hash.slice(1)).has('return')) {
      open_return();
      return;
    }
    const link = linked(calculator);
    if (!link) return;
    for (const id of boxes) by_id(id).value = link.typed[id];
    if (link.problems.length === 0) {
      document.querySelector(`input[name="status"][value="${link.status}"]`).checked = true;
      answer();
      return;
    }
    answered = null;
    clear_answer();
    error_beside('income');
    by_id('error').textContent = `This link was not understood: ${link.problems.join('; ')}. ` +
      'Type the amounts and choose a status for an answer, and a link of its own.';
    announce(by_id('error').textContent);
  };
  input.placeholder = 'Starting…';
  by_id('starting').hidden = false;
  const ready = (loaded) => {
    calculator = loaded;
    // A click on the button first takes the focus from the box, which has
    // answered then: the click does not say it again.
    let left_at = -Infinity;
    by_id('ask').addEventListener('submit', (event) => {
      event.preventDefault();
      if (performance.now() - left_at > 1000 || JSON.stringify(typed()) !== answered) answer();
      bring_into_view();
    });
    for (const radio of document.querySelectorAll('input[name="status"]')) {
      radio.addEventListener('change', () => input.value !== '' && answer());
    }
    // The answer follows the boxes as one types; a refusal waits for Enter or
    // for leaving the box, unless for a status, whose choice answers.
    by_id('ask').addEventListener('input', (event) => {
      if (event.target.type === 'text') show(calculator, typed(), status(), true);
    });
    by_id('ask').addEventListener('focusout', ({target, relatedTarget: next}) => {
      if (target.type === 'text' && next?.name !== 'status' && JSON.stringify(typed()) !== answered &&
          input.value !== '') {
        answer();
        left_at = performance.now();
      }
    });
    new ResizeObserver(() => by_id('brackets').hidden || chart_of()).observe(by_id('chart-figure'));
    addEventListener('hashchange', open_link);
    by_id('copy-link').addEventListener('click', () => {
      const said = (text) => () => { by_id('copied').textContent = text; };
      // No clipboard outside a secure context, such as a plain http host.
      (navigator.clipboard ? navigator.clipboard.writeText(location.href) : Promise.reject())
        .then(said('Copied.'), said('Select the link and copy it.'));
    });
    for (const id of boxes) by_id(id).disabled = false;
    button.disabled = false;
    start_batch();
    open_return = start_return(calculator);
    by_id('starting').hidden = true;
    input.removeAttribute('placeholder');
    open_link();
    if (!new URLSearchParams(location.hash.slice(1)).has('return')) input.focus();
    document.documentElement.dataset.readyMs = Math.round(performance.now());
  };
  // Loaded in a task of its own, not in the one that runs this script and
  // first lays out the page: together they made one long task. The loader
  // throws at once where WebAssembly is missing; a failed compile rejects.
  setTimeout(() => {
    try {
      tax2008().then(ready, cannot_run);
    } catch (error) {
      cannot_run(error);
    }
  }, 0);
}

if (typeof document === 'object') start();
if (typeof module === 'object') {
  module.exports = {batch_summary, by_form, changes_of, chart_geometry, compare_row, return_chart_geometry, fill, filing_figure, group, marginal_rate, taken_to,
    worksheet_steps};
}
