// The page tells the truth about the files on screen: a loader file of the
// wrong size is warned about before the run and, once, in its result, which then
// never says that the disk boots; a result goes when the files it was made
// from change; the result comes into view; long names wrap; the footer
// names the tool's version.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test, expect } from '@playwright/test';
import { expectSameRun, giveFiles, giveOnly, makeDisk, makeFixtures, openPage, outcomeFacts, pick,
         runNative } from './harness.js';

const fixtures = makeFixtures();
const ipl = fixtures['IPL.BIN'];
const ipl2 = fixtures['IPL2.BIN'];

// Each case: the loader files, what the list says of the odd one before the
// run (data-fit), and the result's heading. A program set gives the disk in
// each case but the empty ones, which leave it blank.
const loaderCases = [
  { name: 'a short IPL.BIN', loader: { 'IPL.BIN': ipl.subarray(0, 100), 'IPL2.BIN': ipl2 }, odd: 'IPL.BIN',
    fit: 'short', status: 0, heading: 'The disk was made with a short IPL.BIN.' },
  { name: 'an IPL2.BIN one byte short', loader: { 'IPL.BIN': ipl, 'IPL2.BIN': ipl2.subarray(0, ipl2.length - 1) },
    odd: 'IPL2.BIN', fit: 'short', status: 0, heading: 'The disk was made with a short IPL2.BIN.' },
  { name: 'an empty IPL.BIN', loader: { 'IPL.BIN': Buffer.alloc(0), 'IPL2.BIN': ipl2 }, odd: 'IPL.BIN',
    fit: 'empty', status: 3, heading: 'The disk is blank because IPL.BIN is empty.' },
  { name: 'an empty IPL2.BIN', loader: { 'IPL.BIN': ipl, 'IPL2.BIN': Buffer.alloc(0) }, odd: 'IPL2.BIN',
    fit: 'empty', status: 3, heading: 'The disk is blank because IPL2.BIN is empty.' },
  { name: 'an IPL.BIN one byte long', loader: { 'IPL.BIN': Buffer.concat([ipl, Buffer.from([1])]), 'IPL2.BIN': ipl2 },
    odd: 'IPL.BIN', fit: 'longer', status: 0, heading: 'Your disk is ready.' },
  { name: 'whole loader files', loader: { 'IPL.BIN': ipl, 'IPL2.BIN': ipl2 }, odd: null,
    status: 0, heading: 'Your disk is ready.' },
];

for (const c of loaderCases) {
  test(`${c.name}: told before the run and in the result, as the native run`, async ({ page }) => {
    await openPage(page);
    const files = { ...pick(fixtures, 'SAMPLE.D88'), ...c.loader };
    await giveFiles(page, files);
    const warnings = page.locator('#gathered .fit');
    if (c.odd === null) {
      await expect(warnings).toHaveCount(0);
      await expect(page.locator('#needed')).toHaveText('Everything is here.');
    } else {
      await expect(warnings).toHaveCount(1);
      await expect(page.locator(`#gathered li[data-role="${c.odd}"] .fit`)).toHaveAttribute('data-fit', c.fit);
      if (c.fit !== 'longer') await expect(page.locator('#needed')).toContainText(`But ${c.odd} is not the right size`);
    }
    const shown = await makeDisk(page);
    expectSameRun(shown, runNative(files, 'SAMPLE.D88'));
    expect(shown.status).toBe(c.status);
    // The loader file's judgement in the outcome, which the heading follows.
    const facts = outcomeFacts(shown.outcome);
    expect(facts.short).toEqual(c.fit === 'short' ? [c.odd] : []);
    expect(facts.empty).toEqual(c.fit === 'empty' ? [c.odd] : []);
    expect(shown.heading).toBe(c.heading);
    expect(shown.next.includes('boots the bonus game')).toBe(c.heading === 'Your disk is ready.');
    // With the result on screen the odd size is said once: a short or empty
    // file by the heading, a longer one beside it; no longer in the list.
    const told = page.locator('#result-warnings li');
    if (c.fit === 'longer') {
      await expect(told).toHaveCount(1);
      await expect(told).toHaveAttribute('data-fit', c.fit);
      await expect(told).toContainText(c.odd);
    } else {
      await expect(told).toHaveCount(0);
    }
    await expect(warnings).toHaveCount(0);
    await expect(page.locator('#needed')).not.toContainText('not the right size');
    await expect(page.locator('[data-fit]')).toHaveCount(c.fit === 'longer' ? 1 : 0);
    // Once the files change the result goes, and the list warns again.
    await giveFiles(page, { 'NOTES.TXT': Buffer.from('notes') });
    await expect(page.locator('#result')).toBeHidden();
    await expect(warnings).toHaveCount(c.odd === null ? 0 : 1);
  });
}

test.describe('in Japanese', () => {
  test.use({ locale: 'ja-JP' });
  test('a short loader file is warned about in Japanese and never gets the sentence that the disk boots',
       async ({ page }) => {
    await openPage(page);
    await giveFiles(page, { ...pick(fixtures, 'SAMPLE.D88', 'IPL2.BIN'), 'IPL.BIN': ipl.subarray(0, 1) });
    await expect(page.locator('#gathered .fit')).toContainText('バイトに足りません');
    const shown = await makeDisk(page);
    expect(shown.heading).toBe('IPL.BIN が短いまま、ディスクを作りました。');
    expect(shown.next).not.toContain('起動します');
    await expect(page.locator('#result-warnings li')).toHaveCount(0);
    await expect(page.locator('#gathered .fit')).toHaveCount(0);
  });
});

// Each change to the files, after a run: the result and its downloads go.
const changes = {
  'a file added': async (page) => giveFiles(page, { 'NOTES.TXT': Buffer.from('notes') }),
  'a file replaced': async (page) => giveFiles(page, pick(fixtures, 'IPL.BIN')),
  'a file removed': async (page) => page.getByRole('button', { name: 'Remove IPL2.BIN' }).click(),
  'all files removed': async (page) => page.getByRole('button', { name: 'Remove all files' }).click(),
  'another set chosen': async (page) => page.getByLabel('DISKA.D88', { exact: true }).check(),
};

for (const [change, make] of Object.entries(changes)) {
  test(`after a ready disk, ${change}: no result and no download stay`, async ({ page }) => {
    await openPage(page);
    await giveFiles(page, pick(fixtures, 'DISKA.D88', 'SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN'));
    await page.getByLabel('SAMPLE.D88', { exact: true }).check();
    const shown = await makeDisk(page);
    expect(shown.heading).toBe('Your disk is ready.');
    await make(page);
    await expect(page.locator('#result')).toBeHidden();
    await expect(page.locator('a[download]')).toHaveCount(0);
    await expect(page.locator('#notice')).toContainText('The result of the last run was taken away');
    await expect(page.getByText('Your disk is ready.')).toHaveCount(0);
  });
}

test('a run that missed a loader file, then the file added: the missing-file result goes', async ({ page }) => {
  await openPage(page);
  await giveFiles(page, pick(fixtures, 'SAMPLE.D88'));
  const first = await makeDisk(page);
  expect(first.heading).toBe('The disk is blank because IPL.BIN and IPL2.BIN are missing.');
  await giveFiles(page, pick(fixtures, 'IPL.BIN', 'IPL2.BIN'));
  await expect(page.locator('#needed')).toHaveText('Everything is here.');
  await expect(page.locator('#result')).toBeHidden();
  await expect(page.locator('#result-heading')).toHaveText('');
});

test('at 375 pixels the result is in view after the run, and a long name wraps with the details open',
     async ({ page }) => {
  await page.setViewportSize({ width: 375, height: 667 });
  await openPage(page);
  const longName = `${'AVERYLONGNAMEOFASETWITHNOPLACETOBREAK'.repeat(5)}.D88`;
  await giveOnly(page, { [longName]: fixtures['SAMPLE.D88'], ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') });
  // The button at the foot of the screen, as after scrolling down to it: the
  // result would come below it, out of sight.
  await page.locator('#make').evaluate((button) => {
    button.scrollIntoView({ block: 'end' });
    button.focus({ preventScroll: true });
  });
  await page.keyboard.press('Enter');
  await expect(page.locator('html')).toHaveAttribute('data-runs', '1');
  // The headline, what to do and the download are all on the screen.
  for (const part of ['#result-heading', '#result-next', '#primary-link']) {
    const box = await page.locator(part).boundingBox();
    expect(box.y, part).toBeGreaterThanOrEqual(0);
    expect(box.y + box.height, part).toBeLessThanOrEqual(667);
  }
  await page.locator('#details summary').click();
  await page.locator('#loader-help summary').click();
  await expect(page.locator('#command')).toContainText(longName);
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  expect(overflow).toBeLessThanOrEqual(0);
});

test('the footer names the version the tool itself reports', async ({ page }) => {
  await openPage(page);
  const native = execFileSync(path.join(process.env.QDF4GAME_NATIVE_BUILD, 'tool/qdf4game'), ['--version'],
                              { encoding: 'utf8' });
  const version = native.trim().split(' ').pop();
  expect(version).toMatch(/^\d+\.\d+/);
  await expect(page.locator('footer')).toContainText(`version ${version}`);
});

// The layout table, read from the page, against the disk the native tool
// writes from the sample: each row's sectors hold the part's bytes there.
test('the boot loader section\'s table is where the tool puts each part', async ({ page }) => {
  await openPage(page);
  // Each row as [part, track, C, H, R, bytes, load, start]: the part and its
  // start address are said once, at the head of the part's rows.
  const rows = await page.locator('#layout tbody tr').evaluateAll((trs) => trs.map((tr) => {
    const head = tr.closest('tbody').querySelector('th');
    const start = head.querySelector('.start-address')?.textContent ?? '—';
    return [head.firstChild.textContent, ...Array.from(tr.querySelectorAll('td'), (cell) => cell.textContent), start];
  }));
  // Each program's start address stands in the table once.
  const table = await page.locator('#layout tbody').evaluateAll((bodies) => bodies.map((body) => body.textContent).join(' '));
  for (const start of ['D900', 'C700']) expect(table.split(start).length - 1, start).toBe(1);
  const native = runNative(pick(fixtures, 'SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN'), 'SAMPLE.D88');
  const disk = native.written['QDF4GAME.D88'];
  const sources = { 'IPL.BIN': fixtures['IPL.BIN'], 'IPL2.BIN': fixtures['IPL2.BIN'],
                    GAME1: native.written.GAME1, GAME2: native.written.GAME2 };
  const headers = { GAME1: native.written['GAME1.BIN'], GAME2: native.written['GAME2.BIN'] };
  // The start address each program is cut with, from the tool's own line.
  const starts = Object.fromEntries([...native.stdout.matchAll(/cutting \.\.\. (GAME\d) +LoadAdr=\w+ ExecAdr=(\w+)\n/g)]
                                        .map((found) => [found[1], found[2]]));
  const offsets = {};
  const covered = new Set();
  for (const [part, trackText, c, h, r, bytesText, load, start] of rows) {
    const track = Number(trackText);
    expect(track).toBe(Number(c) * 2 + Number(h));
    const [first, last = first] = r.split('–').map(Number);
    const bytes = Number(bytesText.replace(/,/g, ''));
    expect(bytes).toBe((last - first + 1) * 256);
    const at = offsets[part] ?? 0;
    const trackStart = disk.readUInt32LE(0x20 + 4 * track);
    for (let sector = first; sector <= last; ++sector) {
      const header = trackStart + (sector - 1) * (16 + 256);
      expect([disk[header], disk[header + 1], disk[header + 2]], `${part} ${track} ${sector}`).toEqual(
          [Number(c), Number(h), sector]);
      const data = disk.subarray(header + 16, header + 16 + 256);
      const offset = at + (sector - first) * 256;
      expect(Buffer.compare(data, sources[part].subarray(offset, offset + 256)), `${part} R${sector}`).toBe(0);
      covered.add(`${track}/${sector}`);
    }
    offsets[part] = at + bytes;
    if (part in headers) {
      expect(parseInt(load, 16)).toBe(headers[part].readUInt16LE(0) + at);
      expect(start).toBe(starts[part]);
    } else {
      expect([load, start]).toEqual(['—', '—']);
    }
  }
  // Each part whole, and every sector outside the table zero bytes.
  for (const [part, bytes] of Object.entries(sources)) expect(offsets[part], part).toBe(bytes.length);
  for (let track = 0; track < 80; ++track) {
    const trackStart = disk.readUInt32LE(0x20 + 4 * track);
    for (let sector = 1; sector <= 16; ++sector) {
      if (covered.has(`${track}/${sector}`)) continue;
      const header = trackStart + (sector - 1) * (16 + 256);
      expect(disk.subarray(header + 16, header + 16 + 256).every((byte) => byte === 0), `${track}/${sector}`).toBe(true);
    }
  }
});

// On a phone the layout table fits the page: its frame never scrolls sideways.
for (const locale of ['en-GB', 'ja-JP']) {
  test.describe(`at 375 pixels in ${locale}`, () => {
    test.use({ locale, viewport: { width: 375, height: 800 } });
    test('the boot loader section\'s table is read without scrolling sideways', async ({ page }) => {
      await openPage(page);
      await page.locator('#loader-help').evaluate((details) => { details.open = true; });
      const frame = page.locator('.table-frame');
      const { scrollWidth, clientWidth } = await frame.evaluate((node) => ({ scrollWidth: node.scrollWidth,
                                                                            clientWidth: node.clientWidth }));
      expect(scrollWidth, `${scrollWidth} > ${clientWidth}`).toBeLessThanOrEqual(clientWidth);
    });
  });
}
