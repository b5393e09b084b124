// SPDX-License-Identifier: MIT
// The page's entry under node. For each console case, the single filer's
// answer is the console's result line, or its error line without the
// program's name. For every case and status, the brackets' printed incomes
// and taxes add up to the printed totals. The figure to file and the result
// line by status come from a table of published figures. Every binade of
// doubles, from 5e-324 to the largest, gets an answer, a comparison and a
// chart that ends with every point inside its box.
// The whole return from a household's boxes: two households line by line,
// what marriage and a child change, and for several households every figure
// the page shows set against the TAXSIM columns the page's own batch
// converter writes for the same household.
// usage: node page_test.js SITE-DIRECTORY CONSOLE-CASES
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const [site, cases_file] = process.argv.slice(2);
const tax2008 = require(path.resolve(site, 'tax2008.js'));
const {by_form, changes_of, chart_geometry, compare_row, fill, filing_figure, group, marginal_rate, return_chart_geometry,
  taken_to, worksheet_steps} =
  require(path.resolve(site, 'page.js'));

const escapes = {n: '\n', t: '\t', r: '\r', a: '\x07', '\\': '\\'};
const unescape = (text) => Buffer.from(text.replace(/\\(x[0-9a-fA-F]{2}|.)/g, (_, e) =>
  e[0] === 'x' ? String.fromCharCode(parseInt(e.slice(1), 16)) : escapes[e] ?? e), 'latin1');
const advice = '; type a plain number such as 50000 or 50000.00, without spaces, commas or a dollar sign';
const statuses = ['single', 'married-jointly', 'married-separately', 'head-of-household'];

// income, then for each status: the figure to file and the result line's amount
// (worked out with exact fractions by tests/make_golden.py's schedules)
const by_status = [
  ['50000', ['$8,850', '8843.75'], ['$6,701', '6697.50'], ['$8,850', '8843.75'], ['$7,569', '7562.50']],
  ['150000', ['$35,978.25', '35978.25'], ['$30,744.00', '30744.00'], ['$38,864.50', '38864.50'],
    ['$33,683.00', '33683.00']],
  ['99999.99', ['$21,971', '21978.25'], ['$17,681', '17687.50'], ['$22,365', '22372.00'],
    ['$20,056', '20062.50']],
  ['-5000', ['$0', '0.00'], ['$0', '0.00'], ['$0', '0.00'], ['$0', '0.00']],
];

// The chart of `income` under `status`, `width` wide, checked: it ends,
// every coordinate is a finite number inside the box, the axis runs from 0
// to at least twice the income (to the largest double past half of it) in
// steps to the right, the mark stands at the income, and every amount is
// written in one notation, with no "NaN", "Infinity" or "e+".
function chart(module, status, income, width) {
  const name = `chart of ${income} for ${status}, ${width} wide`;
  const started = process.hrtime.bigint();
  const drawn = chart_geometry(module.schedule(status), status, income, width,
                               (amount) => module.schedule_tax(amount, status));
  const took = Number(process.hrtime.bigint() - started) / 1e6;
  const inside = (value, most) => Number.isFinite(value) && value >= 0 && value <= most;
  const texts = [drawn.title];
  for (const [tag, attributes, text] of drawn.shapes) {
    for (const [key, value] of Object.entries(attributes)) {
      const points = key === 'points' ? value : /^(c?x[12]?)$/.test(key) ? [[value, 0]]
        : /^(c?y[12]?)$/.test(key) ? [[0, value]] : [];
      assert.ok(points.length > 0 || typeof value === 'string' || key === 'r', `${name}: ${tag} ${key}`);
      for (const [x, y] of points) {
        assert.ok(inside(x, drawn.width) && inside(y, drawn.height), `${name}: ${tag} ${key} at ${x},${y}`);
      }
    }
    if (text !== undefined) texts.push(text);
  }
  for (const text of texts) assert.ok(!/NaN|Infinity|undefined|e\+/.test(text), `${name}: ${text}`);
  assert.ok(drawn.end >= income && (drawn.end / 2 >= income || drawn.end === Number.MAX_VALUE), name);
  const [grid] = drawn.shapes;
  const ticks = drawn.shapes.filter(([tag, attributes]) => tag === 'text' && attributes.y === grid[1].y1 + 18);
  assert.ok(ticks.length >= 2 && ticks[0][1].x === grid[1].x1 && ticks[0][2] === '$0', name);
  ticks.forEach((tick, i) => assert.ok(i === 0 || tick[1].x > ticks[i - 1][1].x, `${name}: ${tick[2]}`));
  const mark = drawn.shapes.find(([, attributes]) => attributes.class === 'mark');
  const at = grid[1].x1 + (grid[1].x2 - grid[1].x1) * (income / drawn.end);
  assert.ok(Math.abs(mark[1].x1 - at) <= 0.05 + 1e-9, `${name}: the mark at ${mark[1].x1}, not ${at}`);
  const label = drawn.shapes.find(([, attributes]) => attributes.class === 'mark-label')[2];
  const amounts = [label, ...ticks.slice(1).map((tick) => tick[2])];
  const exponents = amounts.filter((amount) => /^\$\d(\.\d+)?e-?\d+$/.test(amount)).length;
  assert.ok(exponents === 0 || exponents === amounts.length, `${name}: ${amounts.join(' ')}`);
  return took;
}

// What the page shows for `typed` and `status`: the answer, the figure to
// file, and the brackets, checked to add up.
function page(module, typed, status, dividends = '', gain = '') {
  const answer = module.answer(typed, status, dividends, gain);
  if (answer.result === '') return {answer};
  const total = answer.result.slice(answer.result.indexOf('$') + 1);
  const parts = fill(module.schedule(status), answer, total);
  const sum = (key) => parts.reduce((c, part) => c + BigInt(part[key].replace('.', '')), 0n);
  const name = `${status} ${typed.slice(0, 20)}`;
  if (parts.length > 0) {
    assert.strictEqual(sum('income'), BigInt(answer.income_text.replace('.', '')), name);
    assert.strictEqual(sum('tax'), BigInt(total.replace('.', '')), name);
  }
  const figure = filing_figure(answer, status);
  return {answer, total, figure: figure.table + figure.worksheet, source: figure.source};
}


// The page's boxes for a household, and the same household as a row of a
// TAXSIM file: status, ages, dependents' ages, wages, then the amounts.
const households = [
  [{status: 'single', age: '30', wages: '60000'}, '1,30,0,0,0,0,0,60000,0,0,0,0,0,0,0,0,0,0,0'],
  [{status: 'married-jointly', age: '30', 'spouse-age': '30', wages: '40000', 'spouse-wages': '25000',
    dependents: '5, 8'}, '2,30,30,2,5,8,0,40000,25000,0,0,0,0,0,0,0,0,0,0'],
  [{status: 'married-jointly', age: '70', 'spouse-age': '68', dividends: '5000', interest: '10000',
    pensions: '30000', 'social-security': '25000', 'real-estate-taxes': '2000'},
   '2,70,68,0,0,0,0,0,0,5000,10000,0,30000,25000,2000,0,0,0,0'],
  [{status: 'single', age: '40', wages: '200000', 'state-taxes': '15000', 'real-estate-taxes': '8000'},
   '1,40,0,0,0,0,0,200000,0,0,0,0,0,0,8000,15000,0,0,0'],
  [{status: 'married-jointly', age: '35', 'spouse-age': '33', wages: '18000', 'spouse-wages': '4000',
    dependents: '1, 3, 10', 'child-care': '4000', unemployment: '2500', gain: '-2000', 'other-itemized': '1000'},
   '2,35,33,3,1,3,10,18000,4000,0,0,-2000,0,0,0,0,1000,4000,2500'],
];
const taxsim_head = 'taxsimid,year,state,mstat,page,sage,depx,age1,age2,age3,pwages,swages,dividends,intrec,' +
  'ltcg,pensions,gssi,proptax,otheritem,mortgage,childcare,pui,idtl';

// Each household's row of TAXSIM columns, as the batch converter writes them.
function batch_rows(module) {
  const file = [taxsim_head, ...households.map(([, row], i) => {
    const [mstat, ...rest] = row.split(',');
    return `${i + 1},2008,0,${mstat},${rest.join(',')},2`;
  })].join('\n') + '\n';
  module.batch_start();
  assert.strictEqual(module.batch_feed(file), '');
  const parts = [Buffer.from(module.batch_take())];
  assert.strictEqual(module.batch_finish(), '');
  parts.push(Buffer.from(module.batch_take()));
  const [head, ...rows] = Buffer.concat(parts).toString().trim().split('\n');
  const names = head.split(',');
  return rows.map((row) => Object.fromEntries(row.split(',').map((value, i) => [names[i], value])));
}

function check_returns(module) {
  const line = (answer, number) => answer.return.lines.find((l) => l.form === 'Form 1040' && l.number === number)?.amount;
  // Single, 30, wages $60,000.
  const single = module.household(households[0][0]);
  assert.deepStrictEqual(['7', '37', '40', '42', '43', '44', '70'].map((n) => line(single, n)),
    ['60000.00', '60000.00', '5450.00', '3500.00', '51050.00', '9113.00', '600.00']);
  assert.deepStrictEqual([single.return.after_credits, single.return.owed, single.return.deduction, single.return.method],
    ['8513.00', '8513.00', 'standard', 'table']);
  assert.ok(!single.filer && single.return.lines.every((l) => l.form && l.number && l.words && l.amount));
  // Form 1040 first, then each worksheet by its own name.
  const forms = [...by_form(single.return.lines).keys()];
  assert.strictEqual(forms[0], 'Form 1040');
  assert.ok(forms.includes('Standard Deduction Worksheet') && forms.includes('Recovery Rebate Credit Worksheet'), forms);
  // Married, two children 5 and 8: the joint return, the two apart and the difference.
  const family = module.household(households[1][0]);
  assert.strictEqual(family.return.after_credits, '1416.00');
  assert.deepStrictEqual([family.filer.status, family.filer.after_credits, family.spouse.status,
    family.spouse.after_credits], ['head-of-household', '-544.00', 'single', '1410.00']);
  const {rows, said} = changes_of(family);
  assert.deepStrictEqual(rows.map(([, amount]) => amount).slice(0, 4), ['1416.00', '-544.00', '1410.00', '866.00']);
  assert.strictEqual(said, 'Married, the household owes $550.00 more: a marriage penalty of $550.00.');
  assert.ok(rows[4][0].includes('aged 5') && rows[5][0].includes('aged 8'), rows);
  // One child more lowers this family's tax; one fewer raises it.
  assert.ok(Number(family.child_more.after_credits) < 1416 && Number(family.child_fewer.after_credits) > 1416);
  // A refused box: named, and the answer withheld.
  const refusals = [
    [{wages: '5,000'}, 'wages', /^Your wages: the number runs into other characters; type a plain number/],
    [{interest: '-5'}, 'interest', /^Taxable interest: the amount is never below 0/],
    [{age: '40.5'}, 'age', /^Your age: type it in whole years/],
    [{dependents: '5; 8'}, 'dependents', /^Ages of dependents: /],
    [{'spouse-wages': '100'}, 'spouse-wages', /only a joint return has them/],
    [{'spouse-age': '40'}, 'spouse-age', /only a joint return has it/],
    [{wages: '1e16'}, 'wages', /^Your wages: an amount is over/],
  ];
  for (const [boxes, refused, error] of refusals) {
    const answer = module.household({status: 'single', ...boxes});
    assert.strictEqual(answer.refused, refused, JSON.stringify(boxes));
    assert.match(answer.error, error);
    assert.strictEqual(answer.return, undefined);
  }
  // Every household's figures against the batch converter's TAXSIM columns,
  // and its chart: 41 points, today's among them, each within the box.
  const batch = batch_rows(module);
  let slowest = 0;
  households.forEach(([boxes], i) => {
    const started = process.hrtime.bigint();
    const answer = module.household(boxes);
    slowest = Math.max(slowest, Number(process.hrtime.bigint() - started) / 1e6);
    const row = batch[i];
    const name = `household ${i + 1}`;
    assert.strictEqual(row.error, '', name);
    // fiitax and frate, then each line against its column: AGI, the
    // exemptions, taxable income, the credits, the AMT and line 44.
    const columns = {37: 'v10', 42: 'v14', 43: 'v18', 52: 'v22', 66: 'v23', 48: 'v24', '64a': 'v25', 45: 'v27',
      44: 'v28'};
    assert.deepStrictEqual([answer.return.after_credits, answer.return.marginal.toFixed(2),
      ...Object.keys(columns).map((n) => line(answer, n) ?? '0.00')],
    [row.fiitax, row.frate, ...Object.values(columns).map((column) => row[column])], name);
    if (answer.return.deduction === 'standard') assert.strictEqual(line(answer, '40'), row.v13, name);
    assert.strictEqual(answer.points.length, 41, name);
    assert.ok(answer.points.some(([wages]) => wages === answer.wages), name);
    for (const width of [240, 360, 1000]) {
      const drawn = return_chart_geometry(answer.points, answer.wages, width);
      for (const [, attributes] of drawn.shapes) {
        for (const [key, value] of Object.entries(attributes)) {
          const values = key === 'points' ? value.flat() : /^c?[xy][12]?$/.test(key) ? [value] : [];
          for (const v of values) assert.ok(Number.isFinite(v) && v >= 0 && v <= Math.max(drawn.width, drawn.height), `${name} ${key}`);
        }
      }
      assert.ok(!/NaN|Infinity|undefined/.test(drawn.title), drawn.title);
    }
  });
  // A family whose refundable credits are more than its tax: line 72, not 75.
  const refunded = module.household(households[4][0]);
  assert.deepStrictEqual([refunded.return.refund, refunded.return.owed, line(refunded, '72'), line(refunded, '75')],
    [refunded.return.after_credits.slice(1), '0.00', refunded.return.after_credits.slice(1), undefined]);
  const amt = module.household(households[3][0]);
  assert.strictEqual(line(amt, '45'), '2420.18');
  assert.ok(amt.return.lines.some((l) => l.form === 'Form 6251' && l.number === '36' && l.amount === '2420.18'));
  return slowest;
}

tax2008().then((module) => {
  const slowest_return = check_returns(module);
  let checked = 0;
  for (const line of fs.readFileSync(cases_file, 'latin1').split('\n')) {
    const [name, input, expected] = line.split('\t');
    if (line.startsWith('#') || expected === undefined) continue;
    // The bytes as a page would pass them: text typed, in UTF-8.
    const typed = unescape(input).toString('utf8');
    const {answer} = page(module, typed, 'single');
    const refusal = expected.match(/^refused: (.*)/);
    if (refusal) {
      assert.strictEqual(answer.result, '', name);
      assert.ok(answer.error.startsWith(refusal[1] + '; type a plain number'), `${name}: ${answer.error}`);
    } else {
      assert.deepStrictEqual([answer.result, answer.error], ['Your 2008 tax is: $' + expected, ''], name);
    }
    statuses.forEach((status) => page(module, typed, status));
    ++checked;
  }
  assert.ok(checked >= 70, `only ${checked} cases`);

  for (const [typed, ...figures] of by_status) {
    statuses.forEach((status, i) => {
      const shown = page(module, typed, status);
      assert.deepStrictEqual([shown.figure, shown.total], figures[i], `${status} ${typed}`);
      assert.strictEqual(shown.answer.result, 'Your 2008 tax is: $' + figures[i][1]);
    });
  }
  const fifty = page(module, '50000', 'married-jointly').source;
  assert.ok(fifty.includes('Married filing jointly column') &&
            fifty.includes('at least $50,000 but less than $50,050'), fifty);
  assert.ok(page(module, '150000', 'single').source.includes('Tax Computation Worksheet'));
  assert.ok(page(module, '-5000', 'single').source.includes('never below zero'));
  // The figure to file with dividends and gains, as a return states it
  // (the library's own rows are tested in C++), each box read by the reader.
  const returns = [
    ['50000', 'single', '5000', '', '$8,350.00', 'capital-gain-worksheet', ''],
    ['35000', 'single', '3000', '2000', '$4,470.50', 'capital-gain-worksheet', ''],
    ['40000', 'married-separately', '', '-3000', '$6,350', 'table', ''],
    ['357700.10', 'single', '0', '0', '$103,791.79', 'tax-computation-worksheet', ''],
    ['357700.105', 'single', '0.004', '1e1', '$103,789.99', 'capital-gain-worksheet',
     'Amounts are taken to the cent, halves up: the taxable income as $357,700.11, ' +
     'the qualified dividends as $0.00.'],
    ['50000', 'single', '5,000', '', '', '', 'Qualified dividends: the number runs into other characters' + advice],
    ['50000', 'single', '', 'abc', '', '', 'Net capital gain: the amount is not a number' + advice],
    ['50000', 'single', '-1', '', '', '', 'Qualified dividends: they are never below 0; type the amount on Form 1040, line 9b'],
    ['1e300', 'single', '', '', '', '', ''],
  ];
  for (const [typed, status, dividends, gain, want, method, words] of returns) {
    const shown = page(module, typed, status, dividends, gain);
    const said = shown.answer.error || taken_to(shown.answer);
    assert.deepStrictEqual([shown.figure ?? '', shown.answer.method, said], [want, method, words], typed);
  }
  const steps = worksheet_steps(module.answer('35000', 'single', '3000', '2000'), module.schedule('single'));
  assert.deepStrictEqual(steps.map((step) => step.amount), ['35000.00', '3000.00', '2000.00', '5000.00',
    '30000.00', '32550.00', '2550.00', '2450.00', '367.50', '4103.00', '4470.50', '5100.00', '4470.50']);
  assert.ok(page(module, '1e300', 'single').source.includes('not worked out here'));
  // The marginal rate is the next dollar's: a bound's is the bracket above.
  const single = module.schedule('single');
  for (const [income, rate] of [[-5, 0], [0, 0.10], [8024.99, 0.10], [8025, 0.15], [357700, 0.35], [1e300, 0.35]]) {
    assert.strictEqual(marginal_rate(single, income), rate, `marginal rate at ${income}`);
  }
  // Every double the reader takes is answered, compared and drawn: the first,
  // middle and last of every binade, and the amounts a person would try.
  const binades = [];
  for (let e = -1074; e <= 1023; ++e) binades.push(2 ** e, 1.5 * 2 ** e, (2 - 2 ** -52) * 2 ** e);
  const tried = [5e-324, 1e-300, 0.01, 1, 50000, 1e15, 1e300, 9e307, 1e308, Number.MAX_VALUE];
  let slowest = 0;
  [...tried, ...binades].forEach((income, i) => {
    const status = statuses[i % statuses.length];
    const {answer} = page(module, String(income), status);
    assert.strictEqual(answer.income, income, String(income));
    const cells = compare_row(answer, status, module.schedule(status));
    assert.ok(cells.every((cell) => !/NaN|Infinity|undefined/.test(cell)), `${income}: ${cells}`);
    for (const width of i < tried.length ? [240, 360, 640, 1000] : [[300, 640][i % 2]]) {
      slowest = Math.max(slowest, chart(module, status, income, width));
    }
  });
  // An average is a ratio, always with two decimals; a rate the form's.
  assert.deepStrictEqual(compare_row(module.answer('50000', 'married-jointly', '', ''), 'married-jointly',
                                     module.schedule('married-jointly')), ['$6,701', '$6,697.50', '15%', '13.40%']);
  // A status as people write it, named by the page's link name; the list of
  // those known for a refusal, from the library.
  const spellings = [['Single', 'single'], ['MFJ', 'married-jointly'], ['head of household', 'head-of-household'],
    ['qualifying widow(er)', 'married-jointly'], ['Married filing separately', 'married-separately'],
    ['married-jointly', 'married-jointly'], ['bogus', ''], ['', ''], ['single filer', '']];
  for (const [written, status] of spellings) assert.strictEqual(module.status_read(written), status, written);
  assert.match(module.known_status_names(), /^single, married-jointly, .*\bhoh\b/);
  // Grouped as decimal text: no digit changes, however long the figure.
  assert.strictEqual(group('-123456789012345678901234.50'), '-123,456,789,012,345,678,901,234.50');
  console.log(`${checked} console cases: the page's entry gives the console's answer, and the` +
              ` brackets add up for all ${statuses.length} statuses; ${by_status.length} incomes by status;` +
              ` ${tried.length + binades.length} doubles answered and charted, the slowest chart in` +
              ` ${slowest.toFixed(1)} ms; ${households.length} households' returns as the batch converter's,` +
              ` the slowest with its chart in ${slowest_return.toFixed(1)} ms`);
}).catch((error) => {
  console.error(error.message);  // not the module's source, which the stack would quote
  process.exit(1);
});
