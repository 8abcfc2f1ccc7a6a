// The page in the reader's language: chosen from the browser's on the first
// visit, switched and kept for the next; in every state a person meets, the
// visible text holds nothing of the other language (the tool's original
// lines aside, which are marked as Japanese).
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { test, expect } from '@playwright/test';
import { kTexts } from '../texts.js';
import { giveAndHoldLists, giveFiles, giveOnly, makeDisk, makeFixtures, makeListFixtures, openPage, pick,
         waitForLists } from './harness.js';

const fixtures = makeFixtures();
const listFixtures = makeListFixtures(fixtures);
const shots = path.join(path.dirname(process.env.QDF4GAME_PAGE), 'screenshots');

// The visible text of the page, all its details open, leaving out what is
// marked as being in another language than the page's.
async function visibleText(page) {
  return page.evaluate(() => {
    document.querySelectorAll('details').forEach((node) => { node.open = true; });
    const pageLanguage = document.documentElement.lang;
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    const texts = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const element = node.parentElement;
      if (element.closest('script, style') || !element.checkVisibility()) continue;
      if (element.closest('[lang]')?.lang && element.closest('[lang]').lang !== pageLanguage) continue;
      texts.push(node.textContent);
    }
    return [texts.join(' '), document.title].join('\n');
  });
}

const kJapaneseCharacters = /[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]/;
// Three lower-case English words in a row: a sentence, not a file name or "Disk B".
const kEnglishWords = /\b[a-z]{2,} [a-z]{2,} [a-z]{2,}\b/;

async function expectOnly(page, language) {
  await expect(page.locator('html')).toHaveAttribute('lang', language);
  const shown = await visibleText(page);
  if (language === 'en') {
    expect(shown.match(kJapaneseCharacters), shown).toBeNull();
  } else {
    expect(shown.match(kEnglishWords), shown).toBeNull();
    expect(shown.match(kJapaneseCharacters)).not.toBeNull();
  }
  // And none of the other table's fixed sentences, whatever characters they
  // use: the table of the page's texts module, whose strings the build puts
  // into the page as they are.
  const others = Object.values(kTexts[language === 'en' ? 'ja' : 'en']).filter((value) => typeof value === 'string');
  for (const sentence of others.filter((value) => value.length > 8)) expect(shown).not.toContain(sentence);
}

// Each state a person meets, and how the page gets there.
const states = {
  start: async () => {},
  'short-and-empty-loader': async (page) => giveFiles(page, {
    ...pick(fixtures, 'SAMPLE.D88'), 'IPL.BIN': fixtures['IPL.BIN'].subarray(0, 100), 'IPL2.BIN': Buffer.alloc(0) }),
  'choosing-the-set': async (page) => giveFiles(page, pick(fixtures, 'DISKA.D88', 'SAMPLE.D88', 'IPL.BIN')),
  ready: async (page) => {
    await giveFiles(page, pick(fixtures, 'SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN'));
    await makeDisk(page);
  },
  'made-with-a-short-loader': async (page) => {
    await giveFiles(page, { ...pick(fixtures, 'SAMPLE.D88', 'IPL2.BIN'), 'IPL.BIN': fixtures['IPL.BIN'].subarray(0, 100) });
    await makeDisk(page);
  },
  'missing-loader': async (page) => {
    await giveFiles(page, pick(fixtures, 'SAMPLE.D88', 'IPL.BIN'));
    await makeDisk(page);
  },
  'no-disk-b': async (page) => {
    await giveFiles(page, pick(fixtures, 'DISKA.D88'));
    await makeDisk(page);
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
  'result-taken-away': async (page) => {
    await giveFiles(page, pick(fixtures, 'SAMPLE.D88', 'IPL.BIN'));
    await makeDisk(page);
    await giveFiles(page, pick(fixtures, 'IPL2.BIN'));
  },
};

for (const [locale, language] of [['en-GB', 'en'], ['ja-JP', 'ja']]) {
  test.describe(`a browser in ${locale}`, () => {
    test.use({ locale });
    for (const [state, reach] of Object.entries(states)) {
      test(`${state}: every visible text is in ${language === 'ja' ? 'Japanese' : 'English'}`, async ({ page }, testInfo) => {
        await openPage(page);
        await reach(page);
        await expectOnly(page, language);
        mkdirSync(shots, { recursive: true });
        const shot = path.join(shots, `${state}-${language}.png`);
        await page.screenshot({ path: shot, fullPage: true });
        await testInfo.attach(path.basename(shot), { path: shot, contentType: 'image/png' });
      });
    }
  });
}

test.describe('a browser in en-GB that switches', () => {
  test.use({ locale: 'en-GB' });
  test('the switch changes every text, the result too, and is kept for the next visit', async ({ page }) => {
    await openPage(page);
    await expect(page.getByRole('button', { name: 'English' })).toHaveAttribute('aria-pressed', 'true');
    await states['missing-loader'](page);
    await expect(page.locator('#result-heading')).toHaveText('The disk is blank because IPL2.BIN is missing.');
    await page.getByRole('button', { name: '日本語' }).click();
    await expect(page.locator('#result-heading')).toHaveText('IPL2.BIN がないので、ディスクは空のままです。');
    await expect(page).toHaveTitle('qdf4game: おまけゲームの起動ディスクを作る');
    await expectOnly(page, 'ja');
    // The tool's lines follow: the Japanese form, so no original beside it.
    await expect(page.locator('#log .line .original')).toHaveCount(0);

    await page.reload();
    await expect(page.locator('html')).toHaveAttribute('data-state', 'ready');
    await expectOnly(page, 'ja');
    await expect(page.getByRole('button', { name: '日本語' })).toHaveAttribute('aria-pressed', 'true');
    await states.ready(page);
    await expectOnly(page, 'ja');

    await page.getByRole('button', { name: 'English' }).click();
    await expect(page.locator('#result-heading')).toHaveText('Your disk is ready.');
    await expectOnly(page, 'en');
    await page.reload();
    await expect(page.locator('html')).toHaveAttribute('data-state', 'ready');
    await expectOnly(page, 'en');
  });
});

test.describe('a browser in ja-JP', () => {
  test.use({ locale: 'ja-JP' });
  test('the page starts in Japanese, and the switch to English is kept', async ({ page }) => {
    await openPage(page);
    await expectOnly(page, 'ja');
    await page.getByRole('button', { name: 'English' }).click();
    await expectOnly(page, 'en');
    await page.reload();
    await expect(page.locator('html')).toHaveAttribute('data-state', 'ready');
    await expectOnly(page, 'en');
  });
});

// The page's own words are a browser's: no manual page, no folder and no
// running again, in either language. Each text is said with stand-in values.
test('no text of the page names a manual page, a folder or running again', () => {
  const said = (value) => (Array.isArray(value) ?
      value.map((piece) => (typeof piece === 'string' ? piece : piece.code ?? piece.link ?? '')).join('') : String(value));
  for (const language of ['en', 'ja']) {
    for (const [key, value] of Object.entries(kTexts[language])) {
      const shown = said(typeof value !== 'function' ? value :
          key === 'list' ? value(['NAME', 'OTHER']) : value('NAME', 2, 'OTHER', 2));
      expect(shown, `${language} ${key}`).not.toMatch(/folder|フォルダ|\bman\b|run again|もう一度実行/i);
    }
  }
});

// The tool's own hints under Details are a browser's too: a run that leaves
// the disk blank, and one made with a short loader, name no manual page,
// folder or running again, and point to this page for the boot loader.
for (const language of ['en', 'ja']) {
  test(`the tool's hints under Details speak of the page (${language})`, async ({ page }) => {
    await openPage(page);
    if (language === 'ja') await page.getByRole('button', { name: '日本語' }).click();
    const runs = [
      pick(fixtures, 'SAMPLE.D88', 'IPL.BIN'),
      { ...pick(fixtures, 'SAMPLE.D88', 'IPL2.BIN'), 'IPL.BIN': fixtures['IPL.BIN'].subarray(0, 100) },
    ];
    for (const files of runs) {
      await giveOnly(page, files);
      await makeDisk(page);
      const log = (await page.locator('#log .line .text').allTextContents()).join('\n');
      expect(log).toMatch(language === 'en' ? /on this page/ : /このページの/);
      expect(log).not.toMatch(/folder|フォルダ|\bman\b|README|run again|もう一度実行/i);
    }
  });
}

// The log's legend explains each tag the log puts on a line, in both languages.
for (const [locale, tags] of [['en-GB', ['error', 'note']], ['ja-JP', ['エラー', '補足']]]) {
  test.describe(`the log's legend in ${locale}`, () => {
    test.use({ locale });
    test('names the error and the note tags the log shows', async ({ page }) => {
      await openPage(page);
      // No IPL2.BIN: the run ends with the tool's hints and its errors.
      await giveFiles(page, pick(fixtures, 'SAMPLE.D88', 'IPL.BIN'));
      await makeDisk(page);
      const legend = page.locator('[data-text="log-order"]');
      expect(await legend.locator('.tag').allTextContents()).toEqual(tags);
      const used = new Set(await page.locator('#log .line .tag').allTextContents());
      expect([...used].sort()).toEqual([...tags].sort());
    });
  });
}
