// A loader file of each length at and beside the sizes that matter, the
// other one whole: how the page marks it before the run (the tool's own
// judgement, asked of the wasm build), what the list and the line under it
// say, and what the run then shows: its heading, the size warnings beside the
// result, and the tool's own warning in the log, which counts the bytes a
// short file leaves (one of them "the other byte").
import { test, expect } from '@playwright/test';
import { expectSameRun, giveFiles, makeDisk, makeFixtures, openPage, pick, runNative } from './harness.js';

const fixtures = makeFixtures();

// Bytes of a loader file's length: the sample's own as far as they go, then
// bytes of the other file, so that a longer file is no file of zeros.
function loaderOf(file, length) {
  const own = fixtures[file];
  const other = fixtures[file === 'IPL.BIN' ? 'IPL2.BIN' : 'IPL.BIN'];
  return Buffer.concat([own, other]).subarray(0, length);
}

// fit: the page's mark (data-fit), null for a whole file. warning: the start
// of the tool's warning about the file in the log, English then Japanese;
// what follows it says what the rest of the sectors holds.
const cases = [
  { file: 'IPL.BIN', length: 0, size: '0 bytes', fit: 'empty',
    warning: ['IPL.BIN is empty; it must hold the first 256 bytes of the boot loader',
              'IPL.BIN は空です。ブートローダの最初の 256 バイト'] },
  { file: 'IPL.BIN', length: 1, size: '1 byte', fit: 'short',
    warning: ['warning: IPL.BIN holds only 1 of the 256 bytes it is for; the other 255 bytes on the disk ',
              '警告: IPL.BIN は 1 バイトしかありません (256 バイト必要です)。ディスク上でその後に続く 255 バイト'] },
  { file: 'IPL.BIN', length: 255, size: '255 bytes', fit: 'short',
    warning: ['warning: IPL.BIN holds only 255 of the 256 bytes it is for; the other byte on the disk ',
              '警告: IPL.BIN は 255 バイトしかありません (256 バイト必要です)。ディスク上でその後に続く 1 バイト'] },
  { file: 'IPL.BIN', length: 256, size: '256 bytes', fit: null },
  { file: 'IPL.BIN', length: 257, size: '257 bytes', fit: 'longer' },
  { file: 'IPL.BIN', length: 511, size: '511 bytes', fit: 'longer' },
  { file: 'IPL.BIN', length: 512, size: '512 bytes', fit: 'longer' },
  { file: 'IPL.BIN', length: 513, size: '513 bytes', fit: 'longer' },
  { file: 'IPL2.BIN', length: 0, size: '0 bytes', fit: 'empty',
    warning: ['IPL2.BIN is empty; it must hold the next 512 bytes of the boot loader',
              'IPL2.BIN は空です。ブートローダの続きの 512 バイト'] },
  { file: 'IPL2.BIN', length: 1, size: '1 byte', fit: 'short',
    warning: ['warning: IPL2.BIN holds only 1 of the 512 bytes it is for; the other 511 bytes on the disk ',
              '警告: IPL2.BIN は 1 バイトしかありません (512 バイト必要です)。ディスク上でその後に続く 511 バイト'] },
  { file: 'IPL2.BIN', length: 255, size: '255 bytes', fit: 'short',
    warning: ['warning: IPL2.BIN holds only 255 of the 512 bytes it is for; the other 257 bytes on the disk ',
              '警告: IPL2.BIN は 255 バイトしかありません (512 バイト必要です)。ディスク上でその後に続く 257 バイト'] },
  { file: 'IPL2.BIN', length: 256, size: '256 bytes', fit: 'short',
    warning: ['warning: IPL2.BIN holds only 256 of the 512 bytes it is for; the other 256 bytes on the disk ',
              '警告: IPL2.BIN は 256 バイトしかありません (512 バイト必要です)。ディスク上でその後に続く 256 バイト'] },
  { file: 'IPL2.BIN', length: 257, size: '257 bytes', fit: 'short',
    warning: ['warning: IPL2.BIN holds only 257 of the 512 bytes it is for; the other 255 bytes on the disk ',
              '警告: IPL2.BIN は 257 バイトしかありません (512 バイト必要です)。ディスク上でその後に続く 255 バイト'] },
  { file: 'IPL2.BIN', length: 511, size: '511 bytes', fit: 'short',
    warning: ['warning: IPL2.BIN holds only 511 of the 512 bytes it is for; the other byte on the disk ',
              '警告: IPL2.BIN は 511 バイトしかありません (512 バイト必要です)。ディスク上でその後に続く 1 バイト'] },
  { file: 'IPL2.BIN', length: 512, size: '512 bytes', fit: null },
  { file: 'IPL2.BIN', length: 513, size: '513 bytes', fit: 'longer' },
];

// What the list says of each mark, English then Japanese, for a file whose
// sectors hold the given number of bytes.
const listed = {
  empty: (file) => [`Empty: with it the new disk stays blank. Add your real ${file}.`, '空のファイルです。'],
  short: (file, sectors) => [`Shorter than the ${sectors} bytes it must have: the rest of its sectors would keep`,
                             `${sectors} バイトに足りません。`],
  longer: (file, sectors) => [`Longer than ${sectors} bytes: the bytes after the first ${sectors} do not reach ` +
                              'the disk.', `${sectors} バイトより長いファイルです。`],
};
// The heading of the result, English then Japanese.
const headings = {
  empty: (file) => [`The disk is blank because ${file} is empty.`, `${file} が空なので、ディスクは空のままです。`],
  short: (file) => [`The disk was made with a short ${file}.`, `${file} が短いまま、ディスクを作りました。`],
  whole: () => ['Your disk is ready.', 'ディスクができました。'],
};
// A line of the log that is the tool's warning about a loader file's size.
const kLoaderWarning = /^(warning: |警告: |IPL2?\.BIN is empty|IPL2?\.BIN は空です)/;

for (const [language, locale, at] of [['English', 'en-GB', 0], ['Japanese', 'ja-JP', 1]]) {
  test.describe(`in ${language}`, () => {
    test.use({ locale });
    for (const c of cases) {
      test(`${c.file} of ${c.size}`, async ({ page }) => {
        const sectors = c.file === 'IPL.BIN' ? 256 : 512;
        const files = { ...pick(fixtures, 'SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN'), [c.file]: loaderOf(c.file, c.length) };
        await openPage(page);
        await giveFiles(page, files);
        const entry = page.locator(`#gathered li[data-role="${c.file}"] .file`);
        if (at === 0) await expect(entry.locator('.size')).toHaveText(c.size);
        const marks = page.locator('#gathered .fit');
        if (c.fit === null) {
          await expect(marks).toHaveCount(0);
        } else {
          await expect(marks).toHaveCount(1);
          await expect(entry.locator('.fit')).toHaveAttribute('data-fit', c.fit);
          await expect(entry.locator('.fit')).toContainText(listed[c.fit](c.file, sectors.toLocaleString('en'))[at]);
        }
        const warned = c.fit === 'empty' || c.fit === 'short';
        const wrongSize = [` But ${c.file} is not the right size`, `ただし、${c.file} の大きさが正しくありません`][at];
        if (warned) {
          await expect(page.locator('#needed')).toContainText(wrongSize);
        } else {
          await expect(page.locator('#needed')).toHaveText(['Everything is here.', 'ファイルはそろっています。'][at]);
        }

        const shown = await makeDisk(page);
        if (at === 0) expectSameRun(shown, runNative(files, 'SAMPLE.D88'));
        expect(shown.status).toBe(c.fit === 'empty' ? 3 : 0);
        expect(shown.heading).toBe(headings[warned ? c.fit : 'whole'](c.file)[at]);
        const beside = page.locator('#result-warnings li');
        // A short file the heading names; a longer one is said beside it.
        if (c.fit === 'longer') {
          await expect(beside).toHaveCount(1);
          await expect(beside).toHaveAttribute('data-fit', c.fit);
          await expect(beside).toContainText(c.file);
        } else {
          await expect(beside).toHaveCount(0);
        }
        const told = shown.lines.filter((line) => line.kind === 'hint' && kLoaderWarning.test(line.text))
                                .map((line) => line.text);
        expect(told.length, told.join('\n')).toBe(c.warning ? 1 : 0);
        if (c.warning) expect(told[0].startsWith(c.warning[at]), told[0]).toBe(true);
      });
    }
  });
}
