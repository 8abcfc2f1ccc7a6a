// The page in a real browser, against the native tool on the same files.
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { test, expect } from '@playwright/test';
import { chooseFiles, expectSameRun, giveFiles, giveOnly, makeDisk, makeFixtures, openPage, outcomeFacts, pageUrl,
         pick, pressMake, readRun, runNative, runPage } from './harness.js';

const fixtures = makeFixtures();
const sampleFiles = pick(fixtures, 'SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN');

test('the sample set gives the five files and the messages of the native run', async ({ page }) => {
  await openPage(page);
  const shown = await runPage(page, sampleFiles);
  const native = runNative(sampleFiles, 'SAMPLE.D88');
  expect(native.status).toBe(0);
  expect(Object.keys(native.written).sort())
      .toEqual(['GAME1', 'GAME1.BIN', 'GAME2', 'GAME2.BIN', 'QDF4GAME.D88']);
  expectSameRun(shown, native);
  expect(shown.heading).toBe('Your disk is ready.');
  expect(shown.next).toContain("open it in the emulator's first drive and reset the machine");
  expect(shown.links[0]).toMatchObject({ name: 'QDF4GAME.D88', primary: true, text: 'Download QDF4GAME.D88' });
  expect(shown.statusText).toBe("The tool's exit status: 0.");
  // The page's streams are no terminals, so the tool wrote Shift_JIS, as into
  // the native run's pipes: UTF-8 bytes would not decode to this text.
  expect(shown.stdout).toContain('Disk B を認識しました');
  expect(shown.stderr).toBe('');
});

// Each case: the files given, the status and the sentence the page leads
// with, and lines the tool must have written to standard error. A disk from a
// failed run is blank: never the result, and labelled so where it is offered.
const cases = [
  {
    name: 'a missing loader file',
    facts: { status: 3, diskB: 1, filled: false, missing: ['IPL2.BIN'], empty: [], notCut: [] },
    files: pick(fixtures, 'SAMPLE.D88', 'IPL.BIN'),
    status: 3, heading: 'The disk is blank because IPL2.BIN is missing.',
    next: 'Add IPL2.BIN and make the disk again.', loaderLink: true,
    stderr: ['IPL2.BIN ファイルが見つかりません.'],
  },
  {
    name: 'both loader files missing',
    facts: { status: 3, diskB: 1, filled: false, missing: ['IPL.BIN', 'IPL2.BIN'], empty: [] },
    files: pick(fixtures, 'SAMPLE.D88'),
    status: 3, heading: 'The disk is blank because IPL.BIN and IPL2.BIN are missing.', loaderLink: true,
    next: 'Add IPL.BIN and IPL2.BIN and make the disk again.',
    stderr: ['IPL.BIN ファイルが見つかりません.', 'IPL2.BIN ファイルが見つかりません.'],
  },
  {
    name: 'an empty loader file',
    facts: { status: 3, diskB: 1, filled: false, missing: [], empty: ['IPL.BIN'] },
    files: { ...pick(fixtures, 'SAMPLE.D88', 'IPL2.BIN'), 'IPL.BIN': Buffer.alloc(0) },
    status: 3, heading: 'The disk is blank because IPL.BIN is empty.', loaderLink: true,
    next: 'Add your real IPL.BIN in place of the empty one and make the disk again.',
    stderr: [],
  },
  {
    // A blank disk holds no loader: nothing beside its result says that a
    // short loader file may keep it from booting.
    name: 'a short IPL.BIN and no IPL2.BIN',
    facts: { status: 3, diskB: 1, filled: false, missing: ['IPL2.BIN'], empty: [], short: ['IPL.BIN'] },
    files: { ...pick(fixtures, 'SAMPLE.D88'), 'IPL.BIN': fixtures['IPL.BIN'].subarray(0, 100) },
    status: 3, heading: 'The disk is blank because IPL2.BIN is missing.',
    next: 'Add IPL2.BIN and make the disk again.', loaderLink: true,
    stderr: ['IPL2.BIN ファイルが見つかりません.'],
  },
  {
    name: 'a file that is not a D88 set',
    facts: { status: 3, diskB: 0, filled: false, missing: ['GAME1', 'GAME2'], empty: [] },
    files: { 'NOTES.D88': Buffer.from('not a disk image\n'), ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') },
    // Called what it is, as the tool judges it, and not sent after GAME1 and GAME2.
    status: 3, heading: 'NOTES.D88 is not a D88 file, so it holds none of the game\'s disks, and the disk is blank.',
    next: 'Add the D88 file that holds the game\'s disks (the set)',
    stderr: ['GAME1 ファイルが見つかりません.', 'GAME2 ファイルが見つかりません.'],
  },
  {
    name: 'a one-byte file as the set',
    facts: { status: 3, diskB: 0, filled: false, missing: ['GAME1', 'GAME2'], empty: [] },
    files: { 'notaset.d88': Buffer.from([0]), ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') },
    status: 3, heading: 'notaset.d88 is not a D88 file, so it holds none of the game\'s disks, and the disk is blank.',
    stderr: ['GAME1 ファイルが見つかりません.', 'GAME2 ファイルが見つかりません.'],
  },
  {
    name: 'a set without Disk B and no loader',
    facts: { status: 3, diskB: 0, filled: false, missing: ['IPL.BIN', 'IPL2.BIN', 'GAME1', 'GAME2'] },
    files: pick(fixtures, 'DISKA.D88'),
    status: 3, heading: 'No Disk B was found in DISKA.D88, and IPL.BIN and IPL2.BIN are missing, so the disk is blank.',
    next: 'Add the set that holds Disk B and IPL.BIN and IPL2.BIN, then make the disk again.', loaderLink: true,
  },
  {
    // Standard error between two stretches of standard output.
    name: 'a Disk B whose track under GAME1 is missing',
    facts: { status: 3, diskB: 1, filled: false, missing: [], empty: [], notCut: ['GAME1', 'GAME1.BIN'] },
    files: pick(fixtures, 'HOLE.D88', 'IPL.BIN', 'IPL2.BIN'),
    status: 3, heading: 'GAME1 could not be read from Disk B, so the disk is blank.',
    next: 'The set may be damaged',
    stderr: ['GAME1 のセクタを読み込めません.', 'GAME1.BIN のセクタを読み込めません.'],
  },
  {
    name: 'a set without Disk B and the programs of an earlier run',
    facts: { status: 0, diskB: 0, filled: true, missing: [], short: [] },
    files: pick(fixtures, 'DISKA.D88', 'IPL.BIN', 'IPL2.BIN', 'GAME1', 'GAME2'),
    status: 0, heading: 'Your disk is ready.', stderr: [], written: ['QDF4GAME.D88'],
  },
  // A set named as an output goes into the tool's folder under a name no
  // other file has; the downloads are the tool's outputs, the new disk first.
  {
    name: 'a set named as the new disk',
    facts: { status: 0, diskB: 1, filled: true, short: [] },
    files: { 'QDF4GAME.D88': fixtures['SAMPLE.D88'], ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') },
    asRun: { 'GAMESET.D88': fixtures['SAMPLE.D88'], ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') },
    handedAs: 'GAMESET.D88',
    status: 0, heading: 'Your disk is ready.', stderr: [],
    written: ['QDF4GAME.D88', 'GAME1', 'GAME1.BIN', 'GAME2', 'GAME2.BIN'],
  },
  {
    name: 'a set named as the new disk in lower case, beside a D88 file of the first other name',
    facts: { status: 0, diskB: 1, filled: true, short: [] },
    files: { 'qdf4game.d88': fixtures['SAMPLE.D88'], 'GAMESET.D88': fixtures['DISKA.D88'],
             ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') },
    choose: 'qdf4game.d88',
    asRun: { 'GAMESET2.D88': fixtures['SAMPLE.D88'], 'GAMESET.D88': fixtures['DISKA.D88'],
             ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') },
    handedAs: 'GAMESET2.D88',
    status: 0, heading: 'Your disk is ready.', stderr: [],
  },
];

for (const c of cases) {
  test(`${c.name}: status ${c.status}, as the native run`, async ({ page }) => {
    await openPage(page);
    await giveOnly(page, c.files);
    if (c.choose) await page.getByLabel(c.choose, { exact: true }).check();
    await pressMake(page);
    await expect(page.locator('#result-heading')).toBeFocused();
    // Each file given is listed with its size, in words that fit the count.
    const listed = await page.locator('#gathered .file').evaluateAll((items) => items
        .map((item) => [item.querySelector('.name').textContent, item.querySelector('.size').textContent]));
    const sizes = Object.entries(c.files).map(([name, bytes]) =>
      [name, `${bytes.length.toLocaleString('en')} ${bytes.length === 1 ? 'byte' : 'bytes'}`]);
    expect(new Map(listed)).toEqual(new Map(sizes));
    const shown = await readRun(page);
    const asRun = c.asRun ?? c.files;
    const setName = Object.keys(asRun).find((name) => /\.d88$/i.test(name));
    const native = runNative(asRun, setName);
    expectSameRun(shown, native);
    expect(shown.status).toBe(c.status);
    // The sentence and the outcome it was written from: the facts it goes by.
    expect(outcomeFacts(shown.outcome)).toMatchObject(c.facts);
    expect(shown.heading).toBe(c.heading);
    if (c.next) expect(shown.next).toContain(c.next);
    if (c.handedAs) {
      await expect(page.locator('#gathered li[data-role="set"] .note').first()).toContainText(`as ${c.handedAs}`);
      await expect(page.locator('#command')).toContainText(`qdf4game ${c.handedAs}`);
    }
    // A result about a loader file leads to the section that says what it is.
    await expect(page.locator('#result-next a[href="#loader-help"]')).toHaveCount(c.loaderLink ? 1 : 0);
    if (c.loaderLink) {
      await page.locator('#result-next a[href="#loader-help"]').click();
      await expect(page.locator('#loader-help')).toHaveAttribute('open', '');
      await expect(page.locator('#layout')).toBeInViewport();
    }
    // Never the boots sentence, but on the disk that is ready.
    expect(shown.next.includes('boots the bonus game')).toBe(shown.heading === 'Your disk is ready.');
    // A loader file's size is told beside the result only where the disk holds it.
    await expect(page.locator('#result-warnings li')).toHaveCount(0);
    if (c.status !== 0) await expect(page.locator('#result')).not.toContainText('may not boot');
    // The tool's own lines; reason and next-step lines (kind "hint") come on top.
    const errorLines = shown.lines.filter((line) => line.stream === 'stderr' && line.kind === 'line')
                                  .map((line) => line.original);
    for (const line of c.stderr ?? []) expect(errorLines).toContain(line);
    if (c.stderr?.length === 0) expect(errorLines).toEqual([]);
    if (c.written) expect(shown.links.map((link) => link.name)).toEqual(c.written);
    await expect(page.locator('.line[data-stream="stderr"][data-kind="line"] .tag')).toHaveCount(errorLines.length);
    if (c.status !== 0 && 'QDF4GAME.D88' in native.written) {
      await expect(page.locator('#primary')).toBeHidden();
      const blank = shown.links.find((link) => link.name === 'QDF4GAME.D88');
      expect(blank).toMatchObject({ primary: false, label: 'a blank disk: it does not boot' });
    }
  });
}

test('without a D88 file among the files the page says what is missing and offers no run', async ({ page }) => {
  await openPage(page);
  await giveFiles(page, pick(fixtures, 'IPL.BIN', 'IPL2.BIN'));
  await expect(page.locator('#needed')).toHaveText('Still needed: the D88 set.');
  await expect(page.locator('#make')).toBeDisabled();
  await expect(page.locator('#gathered li[data-role="set"] .missing')).toHaveText('still needed');
  await expect(page.locator('#result')).toBeHidden();
  await expect(page.locator('html')).not.toHaveAttribute('data-runs', /.*/);
});

// A run that saw the one before would differ from a fresh process: the second
// gives a one-byte IPL.BIN, so the rest of the loader's sector comes from
// workBuf as the run left it; the third gives no programs, so GAME1 and GAME2
// left in the first run's directory must not be found.
test('three runs in a row in one page are each a fresh process', async ({ page }) => {
  await openPage(page);
  expectSameRun(await runPage(page, sampleFiles), runNative(sampleFiles, 'SAMPLE.D88'));

  const shortLoader = { ...pick(fixtures, 'DISKA.D88', 'IPL2.BIN', 'GAME1', 'GAME2'),
                        'IPL.BIN': fixtures['IPL.BIN'].subarray(0, 1) };
  const second = await runPage(page, shortLoader);
  expectSameRun(second, runNative(shortLoader, 'DISKA.D88'));
  expect(second.status).toBe(0);

  const noPrograms = pick(fixtures, 'DISKA.D88', 'IPL.BIN', 'IPL2.BIN');
  const third = await runPage(page, noPrograms);
  expectSameRun(third, runNative(noPrograms, 'DISKA.D88'));
  expect(third.status).toBe(3);
  expect(third.stdout).not.toContain('Disk B');
});

test('with several D88 files, the keyboard alone gives the files, picks the set, makes the disk and downloads it',
     async ({ page }) => {
  // Listening before the page loads has Playwright take over the dialog before
  // the key is pressed; listening at the key press can come too late.
  const chooserOpened = page.waitForEvent('filechooser');
  await openPage(page);
  // Past the language switch to the file chooser.
  for (const language of ['English', '日本語']) {
    await page.keyboard.press('Tab');
    await expect(page.getByRole('button', { name: language })).toBeFocused();
  }
  await page.keyboard.press('Tab');
  await expect(page.locator('#files')).toBeFocused();
  await page.keyboard.press('Space');
  // Two copies of the set: both hold Disk B, so the page takes neither for the person.
  const files = { 'COPY.D88': fixtures['SAMPLE.D88'], ...pick(fixtures, 'SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN') };
  await chooseFiles(await chooserOpened, files);

  await expect(page.locator('#gathered input[type="radio"]')).toHaveCount(2);
  await expect(page.locator('#gathered .holds[data-holds="disk-b"]')).toHaveCount(2);
  await expect(page.locator('#needed')).toHaveText('Choose which D88 file is the set.');
  await expect(page.locator('#make')).toBeDisabled();
  await page.keyboard.press('Tab');
  await expect(page.locator('#gathered input[value="COPY.D88"]')).toBeFocused();
  await page.keyboard.press('ArrowDown');
  await expect(page.locator('#gathered input[value="SAMPLE.D88"]')).toBeChecked();
  await expect(page.locator('#make')).toBeEnabled();
  // On through the Remove buttons to the one that makes the disk.
  for (let i = 0; i < 10 && !await page.locator('#make').evaluate((node) => node === document.activeElement); ++i) {
    await page.keyboard.press('Tab');
  }
  await expect(page.locator('#make')).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(page.locator('html')).toHaveAttribute('data-runs', '1');
  await expect(page.locator('#result-heading')).toBeFocused();
  await expect(page.locator('#result-heading')).toHaveText('Your disk is ready.');

  await page.keyboard.press('Tab');
  await expect(page.locator('#primary-link')).toBeFocused();
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  expect(download.suggestedFilename()).toBe('QDF4GAME.D88');
  const native = runNative(files, 'SAMPLE.D88');
  expect(Buffer.compare(readFileSync(await download.path()), native.written['QDF4GAME.D88'])).toBe(0);
  expectSameRun(await readRun(page), native);

  // The details open from the keyboard too.
  await page.locator('#details summary').focus();
  await page.keyboard.press('Enter');
  await expect(page.locator('#details')).toHaveAttribute('open', '');
  await expect(page.locator('#log')).toBeVisible();
});

test('files dropped anywhere on the page are added, and the button makes the disk', async ({ page }) => {
  await openPage(page);
  const dataTransfer = await page.evaluateHandle((files) => {
    const transfer = new DataTransfer();
    for (const [name, base64] of files) {
      transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    }
    return transfer;
  }, Object.entries(sampleFiles).map(([name, bytes]) => [name, bytes.toString('base64')]));
  await page.dispatchEvent('h1', 'dragover', { dataTransfer });
  await expect(page.locator('html')).toHaveClass(/dropping/);
  await page.dispatchEvent('h1', 'drop', { dataTransfer });
  await expect(page.locator('html')).not.toHaveClass(/dropping/);
  await expect(page.locator('#gathered .name')).toHaveText(['SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN']);
  await expect(page.locator('html')).not.toHaveAttribute('data-runs', /.*/);
  expectSameRun(await makeDisk(page), runNative(sampleFiles, 'SAMPLE.D88'));
});

// Every request but the page itself is aborted: the page, its run and its
// downloads need nothing else, and ask for nothing else.
test('opened from file:// with every other request failing, the page still works', async ({ context, page }) => {
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await context.route('**/*', (route) => (route.request().url() === pageUrl ? route.continue() : route.abort()));
  await openPage(page);
  const shown = await runPage(page, sampleFiles);
  expectSameRun(shown, runNative(sampleFiles, 'SAMPLE.D88'));
  expect(requests.filter((url) => !url.startsWith('blob:'))).toEqual([pageUrl]);
});

test('served by a static web server, the page asks for nothing but itself', async ({ page }) => {
  const served = [];
  const server = createServer((request, response) => {
    served.push(request.url);
    if (request.url !== '/qdf4game.html') {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(readFileSync(process.env.QDF4GAME_PAGE));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    await openPage(page, `http://127.0.0.1:${server.address().port}/qdf4game.html`);
    expectSameRun(await runPage(page, sampleFiles), runNative(sampleFiles, 'SAMPLE.D88'));
    expect(served).toEqual(['/qdf4game.html']);
  } finally {
    server.close();
  }
});

