// SPDX-License-Identifier: MIT
// What a browser adds to the page, in one engine: the same table of states
// reached as a person would, by opening a link, clicking a status and typing
// at the keyboard, over http on 127.0.0.1 and from file://. Each state is
// checked against what the page must show, and with axe-core where marked.
// Chromium and Firefox are driven through puppeteer-core, WebKit through its
// WebDriver (run this under xvfb-run). Prints the site's size and how soon the
// box takes input; saves screenshots and, where the engine prints, a PDF.
// usage: node browser_test.js SITE-DIRECTORY OUTPUT-DIRECTORY chromium|firefox|webkit|lighthouse
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {spawn} = require('child_process');
const modules = path.join(__dirname, 'node_modules');
const chromium = process.env.TAX2008_CHROMIUM || '/usr/bin/chromium';  // as the build found it, or Debian's
const batch_dir = path.join(__dirname, '..', 'app', 'testdata');  // tax2008-batch's cases, and its output

const [site_dir, out, engine] = process.argv.slice(2).map((arg, i) => i < 2 ? path.resolve(arg) : arg);
const advice = '; type a plain number such as 50000 or 50000.00, without spaces, commas or a dollar sign';
const jointly = '$6,697.50';  // the rate schedule's tax, married filing jointly
const largest = '1.7976931348623157e308';  // the largest double

// Each state: how it is reached from the one before, and what the page shows
// then. `open` loads a page (with a link's fragment), `clear` empties the box,
// `status` clicks a filing status, `type` types into the box (the income's, or
// `box`) and presses Enter unless `enter` is false, `then` types into another
// box the same way, `click` clicks a button after that, `width` and `height`
// set the window's size in CSS pixels (800 high unless said), `print` prints
// on US Letter and A4 at the margins browsers print with by default,
// `upload` chooses a file of app/testdata, or `written` the text given;
// `timed` prints how long the page takes to answer.
// `announced`: the live region says something new, led by `announced`.
const single_50000 = ['$8,850', '$6,701', '$8,850', '$7,569'];
// Form 1040 of a single filer of 30 with wages of $60,000, line by line.
const single_60000 = {'7': '$60,000.00', '22': '$60,000.00', '36': '$0.00', '37': '$60,000.00', '40': '$5,450.00',
  '41': '$54,550.00', '42': '$3,500.00', '43': '$51,050.00', '44': '$9,113.00', '45': '$0.00', '46': '$9,113.00',
  '55': '$0.00', '56': '$9,113.00', '61': '$9,113.00', '64a': '$0.00', '70': '$600.00', '71': '$600.00',
  '75': '$8,513.00'};
const family = '#return&status=married-jointly&age=30&spouse-age=30&wages=40000&spouse-wages=25000&dependents=5%2C+8';
const states = [
  {name: 'starting', open: 'index.html', width: 1024,
   shows: {focused: 'income', disabled: false, placeholder: '', result: '', error: '', wide: false}},
  {name: 'refused', type: '50 000', axe: true,
   shows: {error: 'the income has a space inside it' + advice, result: '', figure: '', total_tax: ''}},
  {name: 'answered', clear: true, type: '50000', axe: true,
   announced: 'For a 2008 Form 1040 the tax is $8,850, from the 2008 Tax Table: the Single column, on the row for a ' +
     'taxable income of at least $50,000 but less than $50,050.',
   shows: {result: '$8,843.75', figure: '$8,850', total_tax: '$8,843.75', error: '', result_weight: '400',
           hash: '#income=50000&status=single', compare: single_50000, chosen: 'single',
           compared: ['Single', '$8,850', '$8,843.75', '25%', '17.69%'], chart: ['$50,000', '25%', '17.69%'],
           schedule_line: 'The rate schedule\'s tax for Single, unrounded (not the figure for a return): $8,843.75',
           figure_line: /^For a 2008 Form 1040 the tax is \$8,850, from the 2008 Tax Table/, comma_gap: 0,
           schedule_note: ''}},
  {name: 'repeated', type: '', announced: 'For a 2008 Form 1040 the tax is $8,850, from the 2008 Tax Table',
   shows: {result: '$8,843.75'}},
  {name: 'status', status: 'married-jointly', announced: 'For a 2008 Form 1040 the tax is $6,701',
   shows: {result: jointly, figure: '$6,701', hash: '#income=50000&status=married-jointly', compare: single_50000,
           chosen: 'married-jointly', chart: ['$50,000', '15%', '13.40%'],
           schedule_line: /^The rate schedule's tax for Married filing jointly, unrounded .*: \$6,697\.50$/}},
  {name: 'live', type: '0', enter: false, quiet: true,
   shows: {box: '500000', result: '$146,575.00', figure: '$146,575.00', error: '',
           hash: '#income=500000&status=married-jointly', chart: ['$500,000', '35%', '29.32%']}},
  {name: 'live-refused', type: 'x', enter: false, quiet: true,
   shows: {box: '500000x', result: '', figure: '', error: '', invalid: '', total_tax: ''}},
  {name: 'refused-on-leaving', leave: true, announced: 'the number runs into other characters',
   shows: {error: 'the number runs into other characters' + advice, invalid: 'income', result: '', marked: 'income',
           near: 'income'}},
  {name: 'worksheet', clear: true, status: 'head-of-household', type: '150000',
   shows: {result: '$33,683.00', figure: '$33,683.00', total_tax: '$33,683.00', worksheet: 0}},
  {name: 'dividends', status: 'single', clear: true, type: '50000', axe: true, screenshot: true, then: {box: 'qualified-dividends', type: '5000'},
   announced: 'For a 2008 Form 1040 the tax is $8,350.00, from the Qualified Dividends and Capital Gain Tax Worksheet',
   shows: {figure: '$8,350.00', result: '$8,843.75', worksheet: 14, error: '',
           hash: '#income=50000&status=single&qualified-dividends=5000',
           compare: ['$8,350.00', '$5,951.00', '$8,350.00', '$7,069.00'], comma_gap: 0,
           schedule_note: /^The figure to file, \$8,350\.00, is the worksheet's\. .* rate schedule's on the whole taxable income.*: a tax of \$8,843\.75\.$/}},
  {name: 'dividends-refused', box: 'capital-gain', type: 'abc', axe: true,
   shows: {figure: '', result: '', worksheet: 0, invalid: 'capital-gain', compare: [], marked: 'capital-gain',
           near: 'capital-gain',
           error: 'Net capital gain: the amount is not a number' + advice}},
  {name: 'gain-linked', open: 'index.html#income=35000&status=single&qualified-dividends=3000&capital-gain=2000',
   shows: {figure: '$4,470.50', worksheet: 14, box: '35000', checked: 'single'}},
  {name: 'printed-gains', print: true, shows: {figure: '$4,470.50', worksheet: 14}},
  {name: 'decimals', open: 'index.html#income=357700.105', shows: {figure: '$103,791.79',
   taken_to: 'Amounts are taken to the cent, halves up: the taxable income as $357,700.11.'}},
  {name: 'link-bad-status', open: 'index.html#income=20000&status=bogus', axe: true,
   announced: 'This link was not understood',
   shows: {result: '', figure: '', compare: [], box: '20000', hash: '#income=20000&status=bogus', error:
     /^This link was not understood: the status "bogus" is none of those known: single, married-jointly, .*\bmfj, mfs, hoh\. Type the amounts and choose a status for an answer, and a link of its own\.$/}},
  {name: 'link-unknown-part', open: 'index.html#income=20000&status=Single&dividends=5',
   shows: {result: '', figure: '', error: /^This link was not understood: "dividends" is not part of a link to an answer\. /}},
  {name: 'link-mended', status: 'head-of-household', announced: 'For a 2008 Form 1040 the tax is $2,431',
   shows: {result: '$2,427.50', error: '', hash: '#income=20000&status=head-of-household'}},
  // A status as people write it: chosen, and the link the page writes uses its own name.
  {name: 'link-status-capital', open: 'index.html#income=50000&status=Single',
   shows: {checked: 'single', figure: '$8,850', error: '', hash: '#income=50000&status=single'}},
  {name: 'link-status-short', open: 'index.html#income=50000&status=MFJ',
   shows: {checked: 'married-jointly', figure: '$6,701', error: '', hash: '#income=50000&status=married-jointly'}},
  {name: 'link-status-words', open: 'index.html#income=50000&status=head%20of%20household',
   shows: {checked: 'head-of-household', figure: '$7,569', error: '', hash: '#income=50000&status=head-of-household'}},
  {name: 'link-status-widow', open: 'index.html#income=50000&status=qualifying%20widow(er)',
   shows: {checked: 'married-jointly', figure: '$6,701', error: '', hash: '#income=50000&status=married-jointly'}},
  {name: 'batch', upload: 'batch_cases.csv', axe: true, screenshot: true,
   shows: {summary: /^batch_cases\.csv: 13 rows answered, 10 refused\. The first refused: line 9, the number runs into other characters; line 10,/,
           download: 'batch_cases-tax2008.csv'}},
  // Households in TAXSIM's form, answered in its columns by the same code.
  {name: 'taxsim', upload: 'taxsim_cases.csv',
   shows: {summary: /^taxsim_cases\.csv: 8 rows answered, 1 refused\. Refused: line 10, the year is 2007; only 2008 is worked out here\.$/,
           download: 'taxsim_cases-tax2008.csv'}},
  // A file that stops part way offers nothing to download, and says so.
  {name: 'batch-stopped', written: ['stopped.csv', 'taxable_income\n5\n"x\n'],
   shows: {summary: /^stopped\.csv: 1 row answered, 0 refused\. The file stopped there: .+\. There is nothing to download: mend the file and choose it again\.$/,
           download: ''}},
  {name: 'linked', open: 'index.html#income=50000&status=married-jointly', screenshot: true,
   shows: {box: '50000', checked: 'married-jointly', result: jointly, figure: '$6,701'}},
  {name: 'printed', print: true, shows: {result: jointly}},
  {name: 'million', width: 1280, status: 'single', clear: true, type: '1000000', screenshot: true,
   shows: {figure: '$328,596.75', bars: ['none', 'none', '25%', '28%', '33%', '35%'], chart: ['$1,000,000', '35%', '32.86%'], wide: false}},
  {name: 'tablet', width: 768, open: 'index.html#income=50000&status=head-of-household', screenshot: true,
   shows: {figure: '$7,569', chosen: 'head-of-household', wrapped: [], wide: false}},
  {name: 'phone', width: 360, open: 'index.html#income=50000&status=single', screenshot: true,
   shows: {result: '$8,843.75', compare: single_50000, wrapped: [], wide: false, outside: [], comma_gap: 0}},
  {name: 'phone-huge', width: 320, clear: true, type: '123456789012345.67', screenshot: true,
   shows: {figure: '$43,209,876,132,917.73', wrapped: [], wide: false}},
  {name: 'phone-dividends', box: 'qualified-dividends', type: '1e14', screenshot: true,
   shows: {worksheet: 14, wrapped: [], wide: false}},
  {name: 'desktop-huge', width: 1024, clear: true, type: '1e300', shows: {wrapped: [], wide: false}},
  // Every amount the reader takes is answered, up to the largest double.
  {name: 'huge', clear: true, type: '1e308', timed: true, shows: {chart: ['$1e308', '35%', '35.00%'],
   figure_line: /^For a 2008 Form 1040 the tax is not worked out here/, error: '', wrapped: [], wide: false}},
  {name: 'largest', width: 360, clear: true, type: largest, timed: true, screenshot: true,
   shows: {chart: ['$' + largest, '35%', '35.00%'], box: largest, error: '', wrapped: [], wide: false, outside: []}},
  // After Enter or the button, the figure to file or the refusal is in view
  // on a laptop and on two phones, without scrolling; never moved while one types.
  {name: 'laptop-in-view', width: 1280, height: 720, open: 'index.html', type: '50000', screenshot: true,
   shows: {in_view: 'filing-figure', figure: '$8,850', wide: false}},
  {name: 'laptop-refused-in-view', box: 'capital-gain', type: 'x',
   shows: {in_view: 'error', marked: 'capital-gain', near: 'capital-gain', wide: false}},
  {name: 'phone-in-view', width: 375, height: 667, open: 'index.html', type: '50000', screenshot: true,
   shows: {in_view: 'filing-figure', figure: '$8,850', wide: false, outside: []}},
  {name: 'phone-button-in-view', open: 'index.html', type: '60000', enter: false, click: '#work-out',
   shows: {in_view: 'filing-figure', figure: '$11,350', wide: false}},
  {name: 'small-phone-typing', width: 320, height: 568, open: 'index.html', type: '50000', enter: false,
   shows: {in_view: '', figure: '$8,850'}},
  {name: 'small-phone-in-view', type: '',
   shows: {in_view: 'filing-figure', figure: '$8,850', wide: false, outside: []}},
  {name: 'small-phone-refused-in-view', box: 'qualified-dividends', type: '5,000',
   shows: {in_view: 'error', marked: 'qualified-dividends', near: 'qualified-dividends', wide: false}},
  // The whole return from income: typed, from its link, a family set against
  // the two spouses unmarried, an AMT payer, a refused box, a phone.
  {name: 'return-typed', width: 1024, open: 'index.html#return', type: '30', box: 'age', axe: true,
   then: {box: 'wages', type: '60000'}, announced: 'The tax after credits is $8,513.00',
   shows: {return_figure: 'The tax after credits is $8,513.00; line 75, the amount owed before withholding, is $8,513.00.',
           return_lines: single_60000, hash: '#return&age=30&wages=60000', return_error: '', wide: false,
           worksheets: ['Standard Deduction Worksheet, 4 lines', 'Recovery Rebate Credit Worksheet, 12 lines'],
           changes: ['$8,513.00', '$6,338.00'], marriage: ''}},
  {name: 'return-linked', open: 'index.html#return&age=30&wages=60000',
   shows: {return_figure: /^The tax after credits is \$8,513\.00;/, return_lines: single_60000, return_box: '60000',
           hash: '#return&age=30&wages=60000'}},
  {name: 'return-family', open: 'index.html' + family, screenshot: true, axe: true,
   shows: {return_figure: 'The tax after credits is $1,416.00; line 75, the amount owed before withholding, is $1,416.00.',
           changes: ['$1,416.00', '-$544.00', '$1,410.00', '$866.00', '-$409.00', '$3,241.00'],
           changed: ['As typed: Married filing jointly', 'You, unmarried: Head of household',
             'Your spouse, unmarried: Single', 'The two unmarried, together', 'With one child more, a dependent aged 5',
             'With one child fewer, leaving out the one aged 8'],
           marriage: 'Married, the household owes $550.00 more: a marriage penalty of $550.00.', wide: false}},
  {name: 'return-amt', open: 'index.html#return&age=40&wages=200000&real-estate-taxes=8000&state-taxes=15000',
   shows: {return_figure: /^The tax after credits is \$45,689\.00;/, amt: '$2,420.18', checked_return: 'single',
           return_choices: 'Line 40 is the itemized deduction, the larger of the two, as the instructions say. ' +
             'Line 44 is from the Tax Computation Worksheet.'}},
  {name: 'return-refused', box: 'interest', type: 'abc', axe: true, announced: 'Taxable interest: the amount is not a number',
   shows: {return_error: 'Taxable interest: the amount is not a number' + advice, return_invalid: 'interest', return_figure: '',
           return_near: 'interest'}},
  {name: 'return-phone', width: 360, open: 'index.html' + family, screenshot: true,
   shows: {marriage: /marriage penalty of \$550\.00\.$/, wide: false, outside: [], wrapped: []}},
  {name: 'dark', dark: true, width: 360, open: 'index.html#income=50000&status=single', axe: true,
   screenshot: true, shows: {dark: true, figure: '$8,850', chart: ['$50,000', '25%', '17.69%'], wrapped: [], wide: false}},
  {name: 'return-dark', dark: true, width: 1024, open: 'index.html' + family, axe: true, screenshot: true,
   shows: {dark: true, marriage: /marriage penalty of \$550\.00\.$/, wide: false}},
  {name: 'no-script', scripts: false, open: 'index.html', width: 1024,
   shows: {starting: '', placeholder: '', noscript: /^This page needs JavaScript to work out the tax\. At a command line, /}},
  {name: 'no-webassembly', open: 'no-webassembly.html', width: 1024,
   shows: {error: /^This browser cannot run the calculator: it needs WebAssembly/, disabled: true}},
];

const papers = {letter: ['8.5in', '11in'], a4: ['210mm', '297mm']};

// Chooses `file` for the batch section, waits for the download and returns
// its bytes, with what the progress bar showed on the way.
async function convert(driver, file, unreadable = false, read = true) {
  await driver.upload('#batch-file', file);
  const start = Date.now();
  const seen = new Set();
  for (let i = 0; i < 600; ++i) {
    const now = await driver.eval(() => ({shown: !document.getElementById('batch-download').hidden,
      working: document.getElementById('batch-summary').textContent.startsWith('Working out'),
      progress: document.getElementById('batch-progress').value}));
    seen.add(now.progress);
    if (now.shown || !now.working) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const seconds = (Date.now() - start) / 1000;
  if (unreadable || !read || !(await driver.eval(() => !document.getElementById('batch-download').hidden))) {
    return {bytes: [], progress: seen.size, seconds};
  }
  // XMLHttpRequest: WebKit fetches no blob: URL on a page from file://.
  const bytes = await driver.eval(() => new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('GET', document.getElementById('batch-download').href);
    request.responseType = 'arraybuffer';
    request.onload = () => resolve(Array.from(new Uint8Array(request.response)));
    request.onerror = () => reject(new Error('cannot read the download'));
    request.send();
  }));
  return {bytes, progress: seen.size, seconds};
}

// A million rows through the batch section, over http: prints how long they
// took and how many places the progress bar showed on the way.
async function million(driver, folder) {
  const file = path.join(os.tmpdir(), 'tax2008-million.csv');
  const rows = ['taxable_income,status,qualified_dividends'];
  for (let i = 1; i <= 1000000; ++i) rows.push(`${(i * 0.25) % 250000},single,${i % 5 ? '' : 1000}`);
  fs.writeFileSync(file, rows.join('\n') + '\n');
  await driver.open(folder + 'index.html');
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const {progress, seconds} = await convert(driver, file, false, false);
  const summary = await driver.eval(() => document.getElementById('batch-summary').textContent);
  fs.rmSync(file);
  console.log(`${engine}: 1000000 rows in ${seconds.toFixed(1)} s, ` +
              `the progress bar at ${progress} places; ${summary}`);
  assert.match(summary, /^tax2008-million\.csv: 1000000 rows answered, 0 refused\.$/);
}

// What the page shows, read inside it.
function probe() {
  // The chart's mark: its label and the two rates beside it, where it stands
  // at the typed income on the axis drawn (the grid lines span the axis).
  const chart_point = (chart) => {
    if (chart.getClientRects().length === 0) return [];
    const grid = chart.querySelector('.grid');
    const [left, right] = ['x1', 'x2'].map((end) => Number(grid.getAttribute(end)));
    const end = Number(chart.dataset.end);
    const at = left + (right - left) * (Number(chart.dataset.income) / end);
    const mark = Number(chart.querySelector('.mark').getAttribute('x1'));
    if (Math.abs(mark - at) > 0.1) return [`the mark stands at ${mark}, not at ${at}`];
    return [chart.querySelector('.mark-label'), ...chart.querySelectorAll('circle + text')].map((t) => t.textContent);
  };
  const by_id = (id) => document.getElementById(id);
  const rendered = (el) => el.getClientRects().length > 0;
  const text_of = (el) => el && rendered(el) ? el.textContent.replace(/\s+/g, ' ').trim() : '';
  const shown = (id) => text_of(by_id(id));
  const lines = (el) => {
    const range = document.createRange();
    range.selectNodeContents(el);
    return new Set([...range.getClientRects()].map((box) => Math.round(box.top))).size;
  };
  const money = [...document.querySelectorAll('.figure, .money, #total-income, #total-tax')];
  // Shown whole, without scrolling (to a pixel: the page scrolls to a fraction of one).
  const in_view = (el) => {
    const box = el.getBoundingClientRect();
    return rendered(el) && box.top >= -1 && box.left >= -1 && box.bottom <= innerHeight + 1 &&
      box.right <= innerWidth + 1;
  };
  // The boxes drawn in the error's colour, and the box just above the error.
  const error = by_id('error');
  const boxes = [...document.querySelectorAll('input[type="text"]')];
  const marked = boxes.filter((el) => getComputedStyle(el).borderTopColor === getComputedStyle(error).color);
  const below = (el) => error.getBoundingClientRect().top - el.getBoundingClientRect().bottom;
  const near = boxes.filter((el) => rendered(error) && below(el) >= 0 && below(el) <= 40);
  // How far the text after the figure to file starts from it, in pixels: its comma follows at once.
  const figure = [...document.querySelectorAll('.figure')].find((el) => rendered(el) && el.textContent);
  const source = by_id('filing-source').firstChild;
  let comma_gap = '';
  if (figure && source) {
    const comma = document.createRange();
    comma.setStart(source, 0);
    comma.setEnd(source, 1);
    comma_gap = Math.round(comma.getBoundingClientRect().left - figure.getBoundingClientRect().right);
  }
  // What reaches past the sides of the page's column, but inside something that scrolls.
  const main = by_id('income').closest('main');
  const padding = parseFloat(getComputedStyle(main).paddingLeft);
  const column = main.getBoundingClientRect();
  const [left, right] = [column.left + padding, column.right - padding];
  const scrolls = (el) => el.closest('main') && getComputedStyle(el).overflowX !== 'visible';
  const outside = [...document.querySelectorAll('main *')].filter((el) => {
    const box = el.getBoundingClientRect();
    for (let up = el.parentElement; up; up = up.parentElement) if (scrolls(up) || up.tagName === 'svg') return false;
    return rendered(el) && box.width > 1 && (box.left < left - 0.5 || box.right > right + 0.5);
  }).map((el) => el.id || el.tagName.toLowerCase());
  return {
    result: shown('result'), error: shown('error'), figure: shown('table-tax') + shown('worksheet-tax'),
    total_tax: shown('total-tax'), hash: location.hash, box: by_id('income').value,
    worksheet: rendered(by_id('worksheet')) ? by_id('worksheet').querySelectorAll('tr').length : 0,
    summary: shown('batch-summary'), download: rendered(by_id('batch-download')) ? by_id('batch-download').download : '',
    taken_to: shown('taken-to'), invalid: document.querySelector('[aria-invalid="true"]')?.id ?? '',
    focused: document.activeElement.id, disabled: by_id('income').disabled, placeholder: by_id('income').placeholder,
    compare: rendered(by_id('compare')) ? [...by_id('compare').tBodies[0].rows].map((tr) => tr.cells[1].textContent) : [],
    chosen: document.querySelector('#compare tr[aria-current="true"]')?.dataset.status ?? '',
    compared: [...document.querySelector('#compare tr[data-status="single"]').cells].map((cell) => cell.textContent),
    schedule_line: shown('schedule-line'), starting: shown('starting'), figure_line: shown('filing-figure'),
    schedule_note: shown('schedule-note'), result_weight: getComputedStyle(by_id('result')).fontWeight,
    in_view: ['filing-figure', 'error'].filter((id) => in_view(by_id(id))).join(' '),
    marked: marked.map((el) => el.id).join(' '), near: near.map((el) => el.id).join(' '), outside, comma_gap,
    noscript: text_of(document.querySelector('noscript > p')),
    chart: chart_point(by_id('chart')),
    return_figure: shown('return-figure'), return_error: shown('return-error'), return_box: by_id('wages').value,
    return_lines: Object.fromEntries([...by_id('return-lines').rows].filter(rendered)
      .map((tr) => [tr.cells[0].textContent, tr.cells[2].textContent])),
    amt: text_of([...by_id('return-lines').rows].find((tr) => tr.cells[0].textContent === '45')?.cells[2]),
    worksheets: [...document.querySelectorAll('#worksheets summary')].filter(rendered).map(text_of)
      .filter((name) => /^(Standard|Recovery)/.test(name)),
    changes: [...by_id('changes').rows].filter(rendered).map((tr) => tr.cells[1].textContent),
    changed: [...by_id('changes').rows].filter(rendered).map((tr) => tr.cells[0].textContent),
    return_invalid: document.querySelector('#return [aria-invalid="true"]')?.id ?? '',
    marriage: shown('marriage'), return_choices: shown('return-choices'),
    checked_return: document.querySelector('input[name="return-status"]:checked').value,
    return_near: [...document.querySelectorAll('#return input[type="text"]')].filter((el) => {
      const [error, box] = [by_id('return-error').getBoundingClientRect(), el.getBoundingClientRect()];
      const gap = error.top - box.bottom;
      return rendered(by_id('return-error')) && gap >= 0 && gap <= 40 && Math.abs(error.left - box.left) < 1;
    }).map((el) => el.id).join(' '),
    bars: [...by_id('bars').children].map(({firstChild: label, clientWidth}) => !rendered(label) ? 'none'
      : label.getBoundingClientRect().width > clientWidth + 0.5 ? 'cut' : label.textContent),
    checked: document.querySelector('input[name="status"]:checked').value,
    announcement: by_id('announcement').textContent,
    wrapped: money.filter((el) => rendered(el) && el.textContent && lines(el) > 1).map((el) => el.textContent),
    wide: document.documentElement.scrollWidth > innerWidth, width: innerWidth, height: innerHeight,
    dark: matchMedia('(prefers-color-scheme: dark)').matches &&
      getComputedStyle(document.documentElement).backgroundColor === 'rgb(22, 24, 27)',
    ready_ms: document.documentElement.dataset.readyMs,
    resources: performance.getEntriesByType('resource').map((entry) => entry.name),
  };
}

// The page as printed, read inside it with print media on.
function printed_probe() {
  const style = (selector) => getComputedStyle(document.querySelector(selector));
  const bar = style('#bars span');
  return {button: style('#work-out').display, form: style('#ask').display, summary: style('#print-summary').display,
          bars: (bar.printColorAdjust || bar.webkitPrintColorAdjust), outline: style('#income').outlineStyle};
}

// The pages of a PDF: its page objects, also those packed in compressed streams.
function pdf_pages(pdf) {
  const text = [pdf.toString('latin1')];
  for (let at = pdf.indexOf('stream'); at >= 0; at = pdf.indexOf('stream', at + 6)) {
    const start = at + (pdf[at + 6] === 0x0d ? 8 : 7);
    try {
      text.push(zlib.inflateSync(pdf.subarray(start, pdf.indexOf('endstream', start))).toString('latin1'));
    } catch {}  // not a deflated stream
  }
  return text.join('').match(/\/Type\s*\/Page\b(?!s)/g)?.length ?? 0;
}

async function axe(driver) {
  await driver.eval(fs.readFileSync(path.join(modules, 'axe-core', 'axe.min.js'), 'utf8'));
  return driver.eval(() => axe.run().then((r) => r.violations.map((v) => `${v.id}: ${v.nodes.length}`)));
}

// A copy of the site, with a page that deletes WebAssembly before anything runs.
function site_copy() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tax2008-site-'));
  for (const file of fs.readdirSync(site_dir)) fs.copyFileSync(path.join(site_dir, file), path.join(dir, file));
  const page = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  fs.writeFileSync(path.join(dir, 'no-webassembly.html'),
                   page.replace('<head>', '<head>\n<script>delete window.WebAssembly;</script>'));
  return dir;
}

function serve(dir) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css'};
  const server = http.createServer((request, response) => {
    const file = path.join(dir, path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)));
    fs.readFile(file, (error, body) => {
      // Compressed where the browser takes it, as a static host serves files.
      const gzip = !error && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
      response.writeHead(error ? 404 : 200, {'content-type': types[path.extname(file)] ?? 'text/plain',
                                             ...(gzip ? {'content-encoding': 'gzip'} : {})});
      response.end(error ? '' : gzip ? zlib.gzipSync(body) : body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function puppeteer_driver(dark) {
  const puppeteer = require(path.join(modules, 'puppeteer-core'));
  const browser = await puppeteer.launch(engine === 'firefox'
    ? {browser: 'firefox', executablePath: process.env.TAX2008_FIREFOX || '/usr/bin/firefox-esr', headless: true,
       extraPrefsFirefox: {'layout.css.prefers-color-scheme.content-override': dark ? 0 : 1}}
    : {executablePath: chromium, headless: true,
       args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--disable-background-networking',
              '--no-first-run', '--disable-component-update', '--disable-sync']});
  const page = await browser.newPage();
  if (engine === 'chromium' && dark) await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: 'dark'}]);
  const errors = [];
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (error) => errors.push(String(error)));
  return {
    errors,
    open: (url) => page.goto(url, {waitUntil: 'load'}),
    // Only Chromium turns scripts off through puppeteer-core.
    scripts: engine === 'chromium' && ((on) => page.setJavaScriptEnabled(on)),
    eval: (code) => page.evaluate(code),
    type: async (text, enter, box) => {
      await page.focus('#' + box);
      await page.keyboard.type(text);
      if (enter) await page.keyboard.press('Enter');
    },
    clear: async () => {
      await page.click('#income', {count: 3});
      await page.keyboard.press('Backspace');
    },
    click: (selector) => page.click(selector),
    leave: () => page.keyboard.press('Tab'),
    upload: async (selector, file) => (await page.$(selector)).uploadFile(file),
    size: (width, height) => page.setViewport({width, height}),
    screenshot: (file) => page.screenshot({path: file, fullPage: true}),
    print: async (file, [width, height]) => {
      // A size, not a format: Firefox 153 takes puppeteer-core 23's "letter" as 2.54 times smaller.
      // The margins the browser prints with by default, Chromium's 0.4 in and Firefox's 0.5 in;
      // page.pdf's own are none.
      const side = engine === 'firefox' ? '0.5in' : '0.4in';
      const margin = {top: side, right: side, bottom: side, left: side};
      await page.pdf({path: file, width, height, margin});
      const pages = pdf_pages(fs.readFileSync(file));
      if (engine !== 'chromium') return {pages};  // print media is emulated through CDP alone
      await page.emulateMediaType('print');
      const shown = await page.evaluate(printed_probe);
      await page.emulateMediaType(null);
      return {pages, ...shown};
    },
    close: () => browser.close(),
  };
}

// WebKit's own WebDriver, spoken to over HTTP.
async function webkit_driver(dark) {
  const port = await new Promise((resolve) => {
    const probe_server = http.createServer().listen(0, '127.0.0.1', () => {
      const {port} = probe_server.address();
      probe_server.close(() => resolve(port));
    });
  });
  const env = {...process.env, ...(dark ? {GTK_THEME: 'Adwaita:dark'} : {})};
  const server = spawn(process.env.TAX2008_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver', [`--port=${port}`], {env, stdio: 'ignore'});
  const call = async (method, route, body) => {
    for (let tries = 0; ; ++tries) {
      try {
        const response = await fetch(`http://127.0.0.1:${port}${route}`, {method,
          headers: {'content-type': 'application/json'}, body: body && JSON.stringify(body)});
        const {value} = await response.json();
        if (!response.ok) throw new Error(`${route}: ${value.error} ${value.message}`);
        return value;
      } catch (error) {
        if (tries > 50 || error.message.startsWith(route)) throw error;
        await new Promise((resolve) => setTimeout(resolve, 100));  // the server is starting
      }
    }
  };
  const session = await call('POST', '/session', {capabilities: {alwaysMatch: {'webkitgtk:browserOptions':
    {binary: process.env.TAX2008_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
     args: ['--automation']}}}});
  const at = `/session/${session.sessionId}`;
  const element = async (selector) => Object.values(await call('POST', `${at}/element`,
    {using: 'css selector', value: selector}))[0];
  const run = (code) => call('POST', `${at}/execute/async`, {args: [], script:
    `const done = arguments[0]; Promise.resolve((${code})()).then(done, (e) => done({failed: String(e)}));`});
  return {
    errors: [],
    open: (url) => call('POST', `${at}/url`, {url}),
    eval: (code) => typeof code === 'function' ? run(code) : run(`() => { ${code}; }`),
    type: async (text, enter, box) => call('POST', `${at}/element/${await element('#' + box)}/value`,
      {text: text + (enter ? '\uE007' : '')}),
    clear: async () => call('POST', `${at}/element/${await element('#income')}/clear`, {}),
    click: async (selector) => call('POST', `${at}/element/${await element(selector)}/click`, {}),
    leave: async () => call('POST', `${at}/element/${await element('#income')}/value`, {text: '\uE004'}),
    upload: async (selector, file) => call('POST', `${at}/element/${await element(selector)}/value`, {text: file}),
    size: async (width, height) => {
      await call('POST', `${at}/window/rect`, {width, height});
      const inner = await run(() => [innerWidth, innerHeight]);  // the window's frame takes its share
      await call('POST', `${at}/window/rect`, {width: 2 * width - inner[0], height: 2 * height - inner[1]});
    },
    screenshot: async (file) => fs.writeFileSync(file, Buffer.from(await call('GET', `${at}/screenshot`), 'base64')),
    print: null,  // WebKitGTK's WebDriver has no print
    close: async () => {
      await call('DELETE', at);
      server.kill();
    },
  };
}

async function run_states(driver, folder, theme) {
  let previous = {announcement: ''};
  let failures = 0;
  for (const state of states.filter((s) => Boolean(s.dark) === (theme === 'dark'))) {
    const where = `${engine} ${folder.startsWith('file:') ? 'file://' : 'http'} ${state.name}`;
    if (state.scripts === false && !driver.scripts) continue;
    if (state.width) await driver.size(state.width, state.height ?? 800);
    if (state.scripts === false) await driver.scripts(false);
    if (state.open) {
      await driver.open(folder + state.open);
      for (let i = 0; state.scripts !== false && i < 100 && !(await driver.eval(() => document.documentElement.dataset.readyMs ||
                                                       document.getElementById('error').textContent)); ++i) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
    if (state.clear) await driver.clear();
    if (state.status) await driver.click(`input[name="status"][value="${state.status}"]`);
    for (const step of [state, state.then ?? {}]) {
      if (step.type !== undefined) await driver.type(step.type, state.enter !== false, step.box ?? 'income');
    }
    // How long the page takes to answer once more, inside it: a figure to read, never a limit to fail on.
    if (state.timed) {
      const ms = await driver.eval(() => {
        const start = performance.now();
        document.getElementById('ask').requestSubmit();
        return performance.now() - start;
      });
      console.log(`${where}: ${state.type} answered in ${ms.toFixed(1)} ms`);
    }
    if (state.click) await driver.click(state.click);
    if (state.leave) await driver.leave();
    // WebKit's worker cannot read a file chosen on a page from file://: the page must say so.
    const upload = state.upload ? path.join(batch_dir, state.upload)
      : state.written && path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tax2008-')), state.written[0]);
    if (state.written) fs.writeFileSync(upload, state.written[1]);
    const no_worker = Boolean(upload) && engine === 'webkit' && folder.startsWith('file:');
    let converted = null;
    let failed = null;
    if (upload) {
      converted = await convert(driver, upload, no_worker).catch((error) => { failed = error; });
    }
    if (state.written) fs.rmSync(path.dirname(upload), {recursive: true});
    const shown = await driver.eval(probe);
    const unreadable = new RegExp(`^${path.basename(upload ?? '')} could not be worked out: NotReadableError`);
    const shows = no_worker ? {summary: unreadable} : state.shows;
    try {
      if (failed) throw failed;
      if (state.name !== 'no-webassembly') assert.deepStrictEqual(driver.errors, [], 'errors logged');
      for (const [key, want] of Object.entries(shows)) {
        if (want instanceof RegExp) assert.match(shown[key], want, `${key}: ${shown[key]}`);
        else assert.deepStrictEqual(shown[key], want, key);
      }
      if (converted && state.upload && !no_worker) {
        const want = fs.readFileSync(path.join(batch_dir, state.upload.replace(/\.csv$/, '.expected.csv')));
        assert.ok(Buffer.from(converted.bytes).equals(want), 'the download differs from tax2008-batch\'s output');
      }
      if (state.announced) {
        assert.notStrictEqual(shown.announcement, previous.announcement, 'announced again');
        assert.ok(shown.announcement.startsWith(state.announced), shown.announcement);
      }
      if (state.quiet) assert.strictEqual(shown.announcement, previous.announcement, 'announced while typing');
      const foreign = shown.resources.filter((url) => !url.startsWith(folder) && !url.startsWith('data:'));
      assert.deepStrictEqual(foreign, [], 'requests leaving the site');
      if (state.axe) assert.deepStrictEqual(await axe(driver), [], 'axe-core violations');
      // One sheet of either paper.
      for (const [paper, size] of state.print && driver.print ? Object.entries(papers) : []) {
        const file = path.join(out, `page-${engine}-${state.name}-${paper}.pdf`);
        const printed = await driver.print(file, size);
        const want = {pages: 1, button: 'none', form: 'none', summary: 'block', bars: 'exact', outline: 'none'};
        for (const key of Object.keys(printed)) {
          assert.strictEqual(printed[key], want[key], `printed on ${paper}: ${key}`);
        }
      }
    } catch (error) {
      ++failures;
      console.error(`FAILED ${where}: ${error.message}`);
    }
    if (state.screenshot && folder.startsWith('http')) {
      await driver.screenshot(path.join(out, `page-${engine}-${state.name}.png`));
    }
    if (state.width && shown.width !== state.width && folder.startsWith('http')) {
      console.log(`${where}: the narrowest window this engine gives is ${shown.width} px wide, not ${state.width}`);
    }
    if (state.height && shown.height !== state.height && folder.startsWith('http')) {
      console.log(`${where}: the window is ${shown.height} px high, not ${state.height}`);
    }
    if (state.name === 'starting') console.log(`${where}: the box takes input ${shown.ready_ms} ms after navigation`);
    if (state.scripts === false) await driver.scripts(true);
    previous = shown;
    driver.errors.length = 0;
  }
  return failures;
}

// Lighthouse's mobile audit of the page over http, in Chromium: prints the
// scores and the simulated first paint, and fails below the scores aimed at.
async function lighthouse() {
  const server = await serve(site_dir);
  const run = require('util').promisify(require('child_process').execFile);  // the server must go on serving
  let report;
  try {
    report = JSON.parse((await run(process.execPath, [path.join(modules, 'lighthouse', 'cli', 'index.js'),
      `http://127.0.0.1:${server.address().port}/index.html`, '--output=json', '--output-path=stdout', '--quiet',
      '--only-categories=performance,accessibility,best-practices,seo',
      '--chrome-flags=--headless --no-sandbox --disable-gpu --disable-dev-shm-usage --disable-background-networking'],
    {env: {...process.env, CHROME_PATH: chromium}, maxBuffer: 64 << 20})).stdout);
  } finally {
    server.close();
  }
  const scores = Object.fromEntries(Object.values(report.categories).map((c) => [c.id, Math.round(c.score * 100)]));
  const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'speed-index']
    .map((id) => `${report.audits[id].title.toLowerCase()} ${report.audits[id].displayValue}`);
  console.log('Lighthouse, mobile:', Object.entries(scores).map(([id, score]) => `${id} ${score}`).join(', ') +
              `; simulated: ${metrics.join(', ')}`);
  const aims = {'performance': 99, 'accessibility': 100, 'best-practices': 100, 'seo': 100};
  for (const [id, aim] of Object.entries(aims)) assert.ok(scores[id] >= aim, `${id} ${scores[id]} is below ${aim}`);
}

async function main() {
  if (engine === 'lighthouse') return lighthouse();
  if (engine === 'chromium') {
    const files = fs.readdirSync(site_dir).map((file) => fs.readFileSync(path.join(site_dir, file)));
    const packed = files.reduce((sum, body) => sum + zlib.gzipSync(body, {level: 9}).length, 0);
    console.log(`site: ${files.reduce((sum, body) => sum + body.length, 0)} bytes, ${packed} gzipped`);
    assert.ok(packed <= 100000, 'the site is over 100 KB gzipped');
  }
  const dir = site_copy();
  const server = await serve(dir);
  const folders = [`http://127.0.0.1:${server.address().port}/`, 'file://' + dir + '/'];
  let failures = 0;
  try {
    for (const theme of ['light', 'dark']) {
      const driver = await (engine === 'webkit' ? webkit_driver : puppeteer_driver)(theme === 'dark');
      try {
        for (const folder of folders) failures += await run_states(driver, folder, theme);
        if (engine === 'chromium' && theme === 'light') await million(driver, folders[0]);
      } finally {
        await driver.close();
      }
    }
  } finally {
    server.close();
    fs.rmSync(dir, {recursive: true});
  }
  assert.strictEqual(failures, 0, `${failures} states failed`);
  console.log(`${engine}: ${states.length} states, over http and from file://; screenshots in ${out}`);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
