// How the page reads: axe-core finds no accessibility violation, nothing is
// wider than the window, at 375 and 1280 pixels, in the light and the dark
// colour scheme, in English and Japanese, in each state a person meets. The
// screenshots are kept for a person to look at (build-wasm/web/screenshots
// and the test's attachments).
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { test, expect } from '@playwright/test';
import { expectNoViolations, giveAndHoldLists, giveFiles, makeDisk, makeFixtures, makeListFixtures, openPage, pick,
         pressMake, waitForLists } from './harness.js';

const fixtures = makeFixtures();
const listFixtures = makeListFixtures(fixtures);
const shots = path.join(path.dirname(process.env.QDF4GAME_PAGE), 'screenshots');

// The same count of bytes of no file kind each time: a linear congruential
// series, as random to a reader as any.
function randomBytes(count) {
  const bytes = Buffer.alloc(count);
  let state = 12345;
  for (let i = 0; i < count; ++i) {
    state = (state * 1103515245 + 12345) >>> 0;
    bytes[i] = state >>> 24;
  }
  return bytes;
}

// Each state: how the page gets there.
const states = {
  start: async () => {},
  gathering: async (page) => giveFiles(page, pick(fixtures, 'SAMPLE.D88', 'IPL.BIN')),
  'choosing-the-set': async (page) => giveFiles(page, pick(fixtures, 'DISKA.D88', 'SAMPLE.D88', 'IPL.BIN')),
  ready: async (page) => {
    await giveFiles(page, pick(fixtures, 'SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN'));
    await makeDisk(page);
  },
  blank: async (page) => {
    await giveFiles(page, pick(fixtures, 'SAMPLE.D88', 'IPL.BIN'));
    await makeDisk(page);
  },
  'no-disk-b': async (page) => {
    await giveFiles(page, { 'notaset.d88': Buffer.from([0]), ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') });
    await makeDisk(page);
  },
  'short-and-empty-loader': async (page) => giveFiles(page, {
    ...pick(fixtures, 'SAMPLE.D88'), 'IPL.BIN': fixtures['IPL.BIN'].subarray(0, 100), 'IPL2.BIN': Buffer.alloc(0) }),
  'made-with-a-short-loader': async (page) => {
    await giveFiles(page, { ...pick(fixtures, 'SAMPLE.D88', 'IPL2.BIN'), 'IPL.BIN': fixtures['IPL.BIN'].subarray(0, 100) });
    await makeDisk(page);
  },
  'boot-loader-section': async (page) => page.locator('#loader-help summary').click(),
  'long-name-with-details': async (page) => {
    await giveFiles(page, { [`${'ALONGNAMEOFASETWITHNOBREAK'.repeat(7)}.D88`]: fixtures['SAMPLE.D88'],
                            ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') });
    await makeDisk(page);
    await page.locator('#details summary').click();
  },
  // What the D88 files hold, before any run: the set with Disk B taken among
  // others; files of each odd kind, two of them with Disk B (so none taken); one
  // set without Disk B; and a list still on its way.
  'sets-listed': async (page) => {
    await giveFiles(page, { ...pick(listFixtures, 'DISKA.D88', 'HOLE.D88', 'NOTES.D88', 'SAMPLE.D88'),
                            ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') });
    await waitForLists(page, 4);
  },
  'odd-files-listed': async (page) => {
    await giveFiles(page, pick(listFixtures, 'CUT.D88', 'CUTB.D88', 'LEFTOVER.D88', 'SJIS.D88', 'EMPTY.D88', 'MANY.D88'));
    await waitForLists(page, 6);
  },
  'one-set-without-disk-b': async (page) => {
    await giveFiles(page, { ...pick(listFixtures, 'DISKA.D88'), ...pick(fixtures, 'IPL.BIN') });
    await waitForLists(page, 1);
  },
  'looking-inside': async (page) => {
    await giveAndHoldLists(page);
    await giveFiles(page, pick(listFixtures, 'SAMPLE.D88'));
    await expect(page.locator('#gathered .holds[data-holds="listing"]')).toHaveCount(1);
  },
  // The files a person may pick by mistake or by another name: bytes of no
  // D88 file named .d88, the sample named .DAT, a short IPL.BIN with no
  // IPL2.BIN, and a set without Disk B run on its own.
  'random-file-as-the-set': async (page) => {
    await giveFiles(page, { 'RANDOM.d88': randomBytes(5000), ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') });
    await makeDisk(page);
  },
  'sample-named-dat': async (page) => {
    await giveFiles(page, { 'SAMPLE.DAT': fixtures['SAMPLE.D88'], ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') });
    await makeDisk(page);
  },
  'short-ipl-and-no-ipl2': async (page) => {
    await giveFiles(page, { ...pick(fixtures, 'SAMPLE.D88'), 'IPL.BIN': fixtures['IPL.BIN'].subarray(0, 100) });
    await makeDisk(page);
  },
  'run-without-disk-b': async (page) => {
    await giveFiles(page, { ...pick(listFixtures, 'DISKA.D88'), ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') });
    await makeDisk(page);
  },
  'set-named-as-an-output': async (page) => {
    await giveFiles(page, { 'QDF4GAME.D88': fixtures['SAMPLE.D88'], ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') });
    await makeDisk(page);
  },
};

for (const [locale, language] of [['en-GB', 'en'], ['ja-JP', 'ja']]) {
  test.describe(`in ${locale}`, () => {
    test.use({ locale });
    for (const colorScheme of ['light', 'dark']) {
      for (const [width, height] of [[375, 667], [1280, 800]]) {
        for (const [state, reach] of Object.entries(states)) {
          test(`${state}, ${width} pixels wide, ${colorScheme}: no violations, nothing too wide`,
               async ({ page }, testInfo) => {
            await page.emulateMedia({ colorScheme });
            await page.setViewportSize({ width, height });
            await openPage(page);
            await reach(page);
            const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
            expect(overflow).toBeLessThanOrEqual(0);
            mkdirSync(shots, { recursive: true });
            const shot = path.join(shots, `${state}-${width}-${colorScheme}-${language}.png`);
            await page.screenshot({ path: shot, fullPage: true });
            await testInfo.attach(path.basename(shot), { path: shot, contentType: 'image/png' });
            await expectNoViolations(page);
            if (await page.locator('#result').isVisible()) {
              const open = path.join(shots, `${state}-${width}-${colorScheme}-${language}-details.png`);
              await page.screenshot({ path: open, fullPage: true });
              await testInfo.attach(path.basename(open), { path: open, contentType: 'image/png' });
            }
          });
        }
      }
    }
  });
}

// A screen reader hears the result: it is a live region, and focus moves to
// its heading. (The running state is seen in the worker's tests, where a run
// is held long enough to look at.)
test('the result heading is where focus goes and what the live region holds', async ({ page }) => {
  await openPage(page);
  await giveFiles(page, pick(fixtures, 'SAMPLE.D88', 'IPL.BIN'));
  await pressMake(page);
  await expect(page.locator('#result-heading')).toBeFocused();
  await expect(page.locator('#outcome')).toHaveAttribute('role', 'status');
  await expect(page.locator('#outcome')).toContainText('The disk is blank because IPL2.BIN is missing');
});
