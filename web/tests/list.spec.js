// What the page says a D88 file holds as soon as it is given, before any run:
// the tool's own list, in the page's language, against the native tool's
// --list --json of the same file; the set chooser's order and preselection;
// and a list that comes late for a file that is gone.
import { test, expect } from '@playwright/test';
import { giveAndHoldLists, giveFiles, listNative, makeDisk, makeFixtures, makeListFixtures, openPage, pick,
         waitForLists } from './harness.js';

const fixtures = makeFixtures();
const listFixtures = makeListFixtures(fixtures);

const noDiskBEn = 'No image is Disk B: a run with it needs the GAME1 and GAME2 of an earlier run.';
const noDiskBJa = 'Disk B は入っていません。このセットでディスクを作るには、以前に作った GAME1 と GAME2 が要ります。';
const notD88En = 'This is not a D88 disk image: a run finds no Disk B in it.';
const notD88Ja = 'D88 のディスクイメージではありません。これをセットにしても Disk B は見つかりません。';

// Each file alone: what the summary says and each problem's sentence, in
// both languages. The images are checked against the native list.
const cases = [
  { file: 'SAMPLE.D88', holds: 'disk-b',
    en: ['3 images. Disk B is image 2: the bonus game can be cut from it.'],
    ja: ['ディスクイメージが 3 枚入っています。Disk B は 2枚めで、おまけゲームを切り出せます。'] },
  { file: 'DISKA.D88', holds: 'no-disk-b', en: [`1 image. ${noDiskBEn}`], ja: [`ディスクイメージが 1 枚入っています。${noDiskBJa}`] },
  { file: 'HOLE.D88', holds: 'disk-b-damaged',
    en: ['3 images. Disk B is image 2, but GAME1 and GAME1.BIN cannot be cut from it: some of the sectors are missing.'],
    ja: ['ディスクイメージが 3 枚入っています。Disk B は 2枚めですが、セクタが欠けているので GAME1 と GAME1.BIN を切り出せません。'] },
  { file: 'NOTES.D88', holds: 'not-d88', en: [notD88En], ja: [notD88Ja] },
  { file: 'EMPTY.D88', holds: 'not-d88', en: [notD88En], ja: [notD88Ja] },
  { file: 'CUT.D88', holds: 'disk-b',
    en: ['3 images. Disk B is image 2: the bonus game can be cut from it.',
         'The file is cut short, perhaps by a download that stopped: image 3 needs 411,688 more bytes than the file holds. ' +
         'A run reads no image after it.'],
    ja: ['ディスクイメージが 3 枚入っています。Disk B は 2枚めで、おまけゲームを切り出せます。',
         'ファイルが途中で切れています。ダウンロードが途中で止まったのかもしれません。3枚めには、' +
         'あと 411,688 バイト足りません。これより後ろのディスクイメージは読み込まれません。'] },
  { file: 'CUTB.D88', holds: 'no-disk-b',
    en: [`2 images. ${noDiskBEn}`,
         'The file is cut short, perhaps by a download that stopped: image 2 needs 411,688 more bytes than the file holds. ' +
         'A run reads no image after it.'],
    ja: [`ディスクイメージが 2 枚入っています。${noDiskBJa}`,
         'ファイルが途中で切れています。ダウンロードが途中で止まったのかもしれません。2枚めには、' +
         'あと 411,688 バイト足りません。これより後ろのディスクイメージは読み込まれません。'] },
  { file: 'LEFTOVER.D88', holds: 'disk-b',
    en: ['3 images. Disk B is image 2: the bonus game can be cut from it.',
         'After the last image come 100 bytes that make no image; a run leaves them aside.'],
    ja: ['ディスクイメージが 3 枚入っています。Disk B は 2枚めで、おまけゲームを切り出せます。',
         '最後のディスクイメージの後ろに、どのイメージにもならない 100 バイトが残っています。この部分は使われません。'] },
  { file: 'SJIS.D88', holds: 'no-disk-b', en: [`1 image. ${noDiskBEn}`], ja: [`ディスクイメージが 1 枚入っています。${noDiskBJa}`],
    names: ['ゲーム DISK\\x80'] },
  { file: 'MANY.D88', holds: 'no-disk-b',
    en: [`64 images. ${noDiskBEn}`, 'The file holds more than 64 images; a run reads only the first 64.'],
    ja: [`ディスクイメージが 64 枚入っています。${noDiskBJa}`, 'ディスクイメージが 64 枚より多く入っています。読み込まれるのは最初の 64 枚だけです。'] },
];

const words = {
  en: { noName: '(no name)', succeed: 'the bonus game can be cut from it', fail: (cuts) => `cannot cut ${cuts.join(' and ')}` },
  ja: { noName: '(名前なし)', succeed: 'ここからおまけゲームを切り出せます', fail: (cuts) => `${cuts.join(' と ')} を切り出せません` },
};

// The list as the page shows it, once the tool has answered.
async function readHolds(page, name) {
  const entry = page.locator('#gathered .entry').filter({ has: page.locator('.name', { hasText: name }) });
  await expect(entry.locator('.holds')).toHaveAttribute('data-holds', /^(?!listing$)/);
  return entry.locator('.holds').evaluate((holds) => ({
    holds: holds.dataset.holds,
    sentences: Array.from(holds.querySelectorAll('p'), (p) => p.textContent),
    problems: Array.from(holds.querySelectorAll('.problem'), (p) => p.dataset.problem),
    folded: holds.querySelector('details .images') !== null,
    images: Array.from(holds.querySelectorAll('.images li'), (li) => ({
      number: Number(li.dataset.number), value: li.value,
      name: li.querySelector('.image-name').textContent,
      nameLang: li.querySelector('.image-name').lang,
      media: li.querySelector('.media').textContent,
      diskB: li.dataset.diskB !== undefined,
      cuts: li.querySelector('.cuts')?.textContent ?? null,
      diskBSaid: li.querySelector('.disk-b') ? `${li.querySelector('.disk-b').textContent}${li.querySelector('.disk-b').nextSibling.textContent}` : null,
    })),
  }));
}

for (const [locale, language] of [['en-GB', 'en'], ['ja-JP', 'ja']]) {
  test.describe(`in ${locale}`, () => {
    test.use({ locale });
    for (const c of cases) {
      test(`${c.file} alone: what it holds is said before the run, as the native list has it`, async ({ page }) => {
        await openPage(page);
        const files = pick(listFixtures, c.file);
        await giveFiles(page, files);
        const shown = await readHolds(page, c.file);
        const [native] = listNative(files);
        expect(shown.holds).toBe(c.holds);
        expect(shown.sentences).toEqual(c[language]);
        expect(shown.problems).toEqual(native.problems.map((problem) => problem.kind).filter((kind) => kind !== 'not-d88'));
        expect(shown.images.map((image) => image.number)).toEqual(native.images.map((image) => image.number));
        for (const [index, image] of native.images.entries()) {
          const row = shown.images[index];
          expect(row.value, `image ${image.number}`).toBe(image.number);
          expect(row.name, `image ${image.number}`).toBe(image.name === '' ? words[language].noName : image.name);
          expect(row.nameLang).toBe(/[^\x00-\x7f]/.test(image.name) ? 'ja' : '');
          expect(row.media).toBe(image.media);
          expect(row.diskB).toBe(image.diskB);
          const failing = (image.cuts ?? []).filter((cut) => !cut.succeeds).map((cut) => cut.file);
          // "Disk B" stands apart from what is said of it.
          expect(row.diskBSaid).toBe(image.diskB ? 'Disk B: ' : null);
          expect(row.cuts).toBe(!image.diskB ? null : failing.length ? words[language].fail(failing) : words[language].succeed);
        }
        if (c.names) expect(shown.images.map((image) => image.name)).toEqual(c.names);
        // A set without Disk B needs an earlier run's programs: the line of
        // what is still needed names them exactly then. A file that is no
        // D88 file wants a set in its place instead.
        const needed = await page.locator('#needed').textContent();
        const noDiskB = native.d88 && !native.images.some((image) => image.diskB);
        expect(needed.includes('GAME1') && needed.includes('GAME2'), needed).toBe(noDiskB);
        // A long list of images comes folded, a short one open.
        expect(shown.folded).toBe(c.file === 'MANY.D88');
        // All of it before the run, which nobody started.
        await expect(page.locator('html')).not.toHaveAttribute('data-runs', /.*/);
        await expect(page.locator('#result')).toBeHidden();
      });
    }
  });
}

// Each case: the D88 files in the order given, the order the chooser offers
// them in, and the one it takes (null: the person chooses).
const chooserCases = [
  { given: ['DISKA.D88', 'SAMPLE.D88'], offered: ['SAMPLE.D88', 'DISKA.D88'], taken: 'SAMPLE.D88' },
  { given: ['NOTES.D88', 'DISKA.D88', 'HOLE.D88', 'CUT.D88'], offered: ['CUT.D88', 'HOLE.D88', 'DISKA.D88', 'NOTES.D88'],
    taken: 'CUT.D88' },
  { given: ['LEFTOVER.D88', 'SAMPLE.D88'], offered: ['LEFTOVER.D88', 'SAMPLE.D88'], taken: null },
  { given: ['EMPTY.D88', 'HOLE.D88', 'DISKA.D88'], offered: ['HOLE.D88', 'DISKA.D88', 'EMPTY.D88'], taken: null },
];

for (const c of chooserCases) {
  test(`the chooser offers ${c.given.join(', ')} as ${c.offered.join(', ')} and takes ${c.taken ?? 'none'}`,
       async ({ page }) => {
    await openPage(page);
    await giveFiles(page, { ...pick(listFixtures, ...c.given), ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') });
    await waitForLists(page, c.given.length);
    const radios = page.locator('#gathered input[type="radio"]');
    await expect(radios).toHaveCount(c.given.length);
    expect(await radios.evaluateAll((nodes) => nodes.map((node) => node.value))).toEqual(c.offered);
    expect(await radios.evaluateAll((nodes) => nodes.filter((node) => node.checked).map((node) => node.value)))
        .toEqual(c.taken ? [c.taken] : []);
    // Each choice is described by its summary.
    for (const name of c.offered) {
      const summary = await page.locator('#gathered .entry').filter({ has: page.getByLabel(name, { exact: true }) })
                                .locator('.summary').textContent();
      await expect(page.getByLabel(name, { exact: true })).toHaveAccessibleDescription(summary);
    }
    if (c.taken) {
      await expect(page.locator('#needed')).toHaveText(
          `${c.taken} is taken as the set, as the one that holds Disk B. Everything is here.`);
      await expect(page.locator('#make')).toBeEnabled();
      const shown = await makeDisk(page);
      expect(shown.heading).toBe('Your disk is ready.');
      await expect(page.locator('#command')).toContainText(`qdf4game ${c.taken}`);
    } else {
      await expect(page.locator('#needed')).toHaveText('Choose which D88 file is the set.');
      await expect(page.locator('#make')).toBeDisabled();
    }
  });
}

test('the set a person chose stays chosen when another D88 file comes', async ({ page }) => {
  await openPage(page);
  await giveFiles(page, pick(listFixtures, 'DISKA.D88', 'SAMPLE.D88'));
  await waitForLists(page, 2);
  await expect(page.getByLabel('SAMPLE.D88', { exact: true })).toBeChecked();
  await page.getByLabel('DISKA.D88', { exact: true }).check();
  await giveFiles(page, pick(listFixtures, 'NOTES.D88'));
  await waitForLists(page, 3);
  await expect(page.getByLabel('DISKA.D88', { exact: true })).toBeChecked();
  await expect(page.locator('#needed')).not.toContainText('is taken as the set');
});

test('the list is asked once for each file given, not again when the page is drawn again', async ({ page }) => {
  await openPage(page);
  await expect(page.locator('html')).not.toHaveAttribute('data-lists', /.*/);
  await giveFiles(page, pick(listFixtures, 'SAMPLE.D88'));
  await expect(page.locator('#gathered .holds')).toHaveAttribute('data-holds', 'disk-b');
  await page.getByRole('button', { name: '日本語' }).click();
  await giveFiles(page, pick(fixtures, 'IPL.BIN'));
  await makeDisk(page);
  await expect(page.locator('#gathered .holds')).toHaveAttribute('data-holds', 'disk-b');
  await expect(page.locator('html')).toHaveAttribute('data-lists', '1');
  await giveFiles(page, pick(listFixtures, 'DISKA.D88', 'NOTES.D88'));
  await waitForLists(page, 3);
  await expect(page.locator('html')).toHaveAttribute('data-lists', '2');
});

// The list worker holds its lists until told to go on (after a first file,
// which makes it), so that a file can be replaced while its list runs.
test('a file replaced while its list runs shows the new file\'s list, never the old one\'s', async ({ page }) => {
  await openPage(page);
  const lister = await giveAndHoldLists(page);
  await page.locator('#gathered').evaluate((list) => {
    window.holdsSeen = [];
    new MutationObserver(() => {
      for (const holds of list.querySelectorAll('.holds')) window.holdsSeen.push(holds.dataset.holds);
    }).observe(list, { childList: true, subtree: true });
  });
  await giveFiles(page, { 'SET.D88': listFixtures['SAMPLE.D88'] });
  const entry = page.locator('#gathered .entry').filter({ has: page.getByLabel('SET.D88', { exact: true }) });
  await expect(entry.locator('.holds')).toHaveAttribute('data-holds', 'listing');
  await giveFiles(page, { 'SET.D88': listFixtures['DISKA.D88'] });
  // The page stays usable while the lists run: files come and go, and the set is chosen.
  await giveFiles(page, pick(fixtures, 'IPL.BIN', 'IPL2.BIN'));
  await page.getByRole('button', { name: 'Remove IPL.BIN' }).click();
  await page.getByLabel('SET.D88', { exact: true }).check();
  await expect(page.locator('#make')).toBeEnabled();
  await expect.poll(() => lister.evaluate(() => self.held.length)).toBe(2);
  await lister.evaluate(() => self.goOn());
  await expect(entry.locator('.holds')).toHaveAttribute('data-holds', 'no-disk-b');
  await expect(entry.locator('.images li')).toHaveCount(1);
  expect(await page.evaluate(() => window.holdsSeen)).not.toContain('disk-b');
});

test('a list that comes while a choice of the set has focus leaves the focus there', async ({ page }) => {
  await openPage(page);
  const lister = await giveAndHoldLists(page);
  await giveFiles(page, pick(listFixtures, 'SAMPLE.D88'));
  await expect(page.locator('#gathered .holds[data-holds="listing"]')).toHaveCount(1);
  await page.getByLabel('NOTES.D88', { exact: true }).focus();
  await lister.evaluate(() => self.goOn());
  await waitForLists(page, 2);
  // Offered first now, and taken, while the focus stays on the file it was on.
  await expect(page.getByLabel('SAMPLE.D88', { exact: true })).toBeChecked();
  await expect(page.getByLabel('NOTES.D88', { exact: true })).toBeFocused();
});

// Bytes that are no D88 file, but whose first bytes, read as a header, give
// an image cut short with tracks outside it (as 5,000 random bytes do): the
// tool's judgement comes alone, with no image and no problem of one.
test('a file judged no D88 file is said to be so, and nothing more', async ({ page }) => {
  const bytes = Buffer.alloc(5000);
  let seed = 12345;
  for (let i = 0; i < bytes.length; ++i) {
    seed = (seed * 1103515245 + 12345) >>> 0;
    bytes[i] = seed >>> 24;
  }
  const files = { 'RANDOM.D88': bytes };
  const [native] = listNative(files);
  expect(native.d88).toBe(false);
  // What the page must leave unsaid is there to be said.
  expect(native.problems.length + native.images.length, JSON.stringify(native.problems)).toBeGreaterThan(1);
  await openPage(page);
  await giveFiles(page, files);
  const shown = await readHolds(page, 'RANDOM.D88');
  expect(shown.holds).toBe('not-d88');
  expect(shown.sentences).toEqual([notD88En]);
  expect(shown.problems).toEqual([]);
  expect(shown.images).toEqual([]);
});
