// The run in its worker: a run that does not end is stopped through the page,
// and the messages the tool hands over (onMessage) are shown in the reader's
// language. For the first, the test holds the tool inside the worker.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { test, expect } from '@playwright/test';
import { expectNoViolations, expectSameRun, giveFiles, makeDisk, makeFixtures, openPage, openPageWithWorkerPatch,
         pick, runNative } from './harness.js';

const fixtures = makeFixtures();
const sampleFiles = pick(fixtures, 'SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN');

// Holds main busy for ten minutes before the real one runs, as a set that
// stalls the tool would: the worker answers nothing until it is ended.
function holdMain() {
  const original = self.createQdf4game;
  self.createQdf4game = (options) => original(options).then((tool) => {
    const main = tool.callMain;
    tool.callMain = (args) => {
      for (const end = Date.now() + 10 * 60 * 1000; Date.now() < end;);
      return main(args);
    };
    return tool;
  });
}

test('a run that does not end is stopped through the page, which then makes a disk as usual',
     async ({ page }, testInfo) => {
  await openPageWithWorkerPatch(page, holdMain);
  await giveFiles(page, sampleFiles);
  await page.locator('#make').click();
  await expect(page.locator('#running')).toBeVisible();
  await expect(page.locator('#running')).toContainText('Making the disk');
  await expect(page.locator('#stop')).toBeFocused();
  await expect(page.getByRole('button', { name: 'Stop' })).toHaveAccessibleDescription('Making the disk…');
  await expect(page.locator('html')).toHaveAttribute('data-state', 'running');
  // The page itself is not frozen: it still answers while the worker is busy.
  await expect(page.locator('#make')).toBeDisabled();
  expect(await page.evaluate(() => document.documentElement.dataset.state)).toBe('running');
  const shot = path.join(path.dirname(process.env.QDF4GAME_PAGE), 'screenshots', 'running-1280-light.png');
  mkdirSync(path.dirname(shot), { recursive: true });
  await page.screenshot({ path: shot, fullPage: true });
  await testInfo.attach(path.basename(shot), { path: shot, contentType: 'image/png' });
  await expectNoViolations(page);

  // Files dropped meanwhile are not taken, and the page says why.
  const dataTransfer = await page.evaluateHandle(() => {
    const transfer = new DataTransfer();
    transfer.items.add(new File(['x'], 'EXTRA.BIN'));
    return transfer;
  });
  await page.dispatchEvent('h1', 'drop', { dataTransfer });
  await expect(page.locator('#notice')).toHaveText(
      'Not added: the disk is being made. Add them when it is done, or stop it.');

  await page.locator('#stop').focus();
  await page.keyboard.press('Enter');
  await expect(page.locator('html')).toHaveAttribute('data-runs', '1');
  await expect(page.locator('html')).toHaveAttribute('data-state', 'ready');
  await expect(page.locator('#running')).toBeHidden();
  await expect(page.locator('#result-heading')).toHaveText('Stopped: no disk was made.');
  await expect(page.locator('#result-heading')).toBeFocused();
  await expect(page.locator('#result a[download]')).toHaveCount(0);
  await expect(page.locator('#primary')).toBeHidden();
  await expect(page.locator('#secondary')).toBeHidden();
  await expect(page.locator('#log .line')).toHaveCount(0);
  await expect(page.locator('#gathered .name')).toHaveText(['SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN']);

  // The same page, the same files: a new worker makes the disk.
  const shown = await makeDisk(page);
  expectSameRun(shown, runNative(sampleFiles, 'SAMPLE.D88'));
  expect(shown.heading).toBe('Your disk is ready.');
});

// The messages as the tool hands them to the page, in both languages: the
// lines that its streams get, a "cutting ..." line joined from its two print
// calls, and the reason and next-step lines that no stream gets.
const cuttingLines = [
  'cutting ... GAME1        LoadAdr=B000 ExecAdr=D900',
  'cutting ... GAME1.BIN    LoadAdr=B000 ExecAdr=D900 (with BSAVE header)',
  'cutting ... GAME2        LoadAdr=A000 ExecAdr=C700',
  'cutting ... GAME2.BIN    LoadAdr=A000 ExecAdr=C700 (with BSAVE header)',
];
const japaneseLines = ['2枚めで Disk B を認識しました.', ...cuttingLines, 'IPL2.BIN ファイルが見つかりません.'];
const englishLines = ['Disk B found: disk 2 of the set.', ...cuttingLines, 'IPL2.BIN not found.'];

for (const { locale, shown, blank } of [
  { locale: 'en-GB', shown: englishLines, blank: 'QDF4GAME.D88 is a blank disk: nothing was written into it' },
  { locale: 'ja-JP', shown: japaneseLines, blank: 'QDF4GAME.D88 は空のディスクのままです。' },
]) {
  test.describe(`in a browser whose language is ${locale}`, () => {
    test.use({ locale });
    test('the messages the tool hands over are shown in that language, the Japanese line beside',
         async ({ page }, testInfo) => {
      await openPage(page);
      await giveFiles(page, pick(fixtures, 'SAMPLE.D88', 'IPL.BIN'));
      const run = await makeDisk(page);
      const toolLines = run.lines.filter((line) => line.kind === 'line');
      const hints = run.lines.filter((line) => line.kind === 'hint');
      expect(toolLines.map((line) => line.text)).toEqual(shown);
      expect(toolLines.map((line) => line.stream))
          .toEqual(['stdout', 'stdout', 'stdout', 'stdout', 'stdout', 'stderr']);
      expect(toolLines.map((line) => line.original)).toEqual(japaneseLines);
      // The reason lines follow the message they explain, and say the disk is blank.
      expect(run.lines.slice(0, toolLines.length)).toEqual(toolLines);
      expect(hints.length).toBeGreaterThan(1);
      expect(hints[0].text).toBe(blank);
      expect(hints.every((line) => line.stream === 'stderr')).toBe(true);
      // The reason and next-step lines stay under Details: the result speaks in sentences of its own.
      const outsideDetails = await page.locator('#result').evaluate((result) => {
        const copy = result.cloneNode(true);
        copy.querySelector('#details').remove();
        return copy.textContent;
      });
      for (const hint of hints) expect(outsideDetails).not.toContain(hint.text);

      const toggle = page.locator('#originals-choice');
      const firstOriginal = page.locator('#log .line .original').first();
      if (locale === 'ja-JP') {
        await expect(toggle).toBeHidden();
        await expect(page.locator('#log .line .original')).toHaveCount(0);
      } else {
        await expect(page.locator('#log .line').first()).toHaveAttribute('title', japaneseLines[0]);
        await page.locator('#details summary').click();
        await expect(firstOriginal).toBeHidden();
        await page.getByLabel("Show the tool's original Japanese lines").check();
        await expect(firstOriginal).toBeVisible();
        await expect(firstOriginal).toHaveAttribute('lang', 'ja');
      }
      const shot = path.join(path.dirname(process.env.QDF4GAME_PAGE), 'screenshots', `messages-${locale}.png`);
      await page.screenshot({ path: shot, fullPage: true });
      await testInfo.attach(path.basename(shot), { path: shot, contentType: 'image/png' });
    });
  });
}
