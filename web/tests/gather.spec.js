// The page gathers files in steps: what it holds, what it still needs, and
// the run on what it holds, against the native tool on the same names.
import { test, expect } from '@playwright/test';
import { expectSameRun, giveFiles, makeDisk, makeFixtures, openPage, pick, runNative } from './harness.js';

const fixtures = makeFixtures();

// The list as the page shows it: each role's file names, or "still needed".
async function gatheredList(page) {
  return page.locator('#gathered > li').evaluateAll((items) => items.map((item) => [
    item.dataset.role,
    Array.from(item.querySelectorAll('.name'), (name) => name.textContent).join(' ') ||
        item.querySelector('.missing')?.textContent,
  ]));
}

// Each order: three steps, and what the page still needs after each.
const orders = [
  {
    steps: [['IPL2.BIN'], ['SAMPLE.D88'], ['IPL.BIN']],
    needed: ['Still needed: the D88 set and IPL.BIN.',
             'Still needed: IPL.BIN. You can make the disk now and see what is missing.',
             'Everything is here.'],
  },
  {
    steps: [['IPL.BIN'], ['IPL2.BIN'], ['SAMPLE.D88']],
    needed: ['Still needed: the D88 set and IPL2.BIN.', 'Still needed: the D88 set.', 'Everything is here.'],
  },
  {
    steps: [['SAMPLE.D88'], ['IPL2.BIN'], ['IPL.BIN']],
    needed: ['Still needed: IPL.BIN and IPL2.BIN. You can make the disk now and see what is missing.',
             'Still needed: IPL.BIN. You can make the disk now and see what is missing.',
             'Everything is here.'],
  },
];

for (const { steps, needed } of orders) {
  test(`files given in three steps (${steps.flat().join(', ')}) make the native run's disk`, async ({ page }) => {
    await openPage(page);
    await expect(page.locator('#needed')).toHaveText('Still needed: the D88 set, IPL.BIN and IPL2.BIN.');
    for (const [index, names] of steps.entries()) {
      await giveFiles(page, pick(fixtures, ...names));
      await expect(page.locator('#needed')).toHaveText(needed[index]);
      await expect(page.locator('#notice')).toHaveText(`Added ${names.join(', ')}.`);
      const setGiven = steps.slice(0, index + 1).flat().includes('SAMPLE.D88');
      await expect(page.locator('#make')).toBeEnabled({ enabled: setGiven });
    }
    expect(await gatheredList(page)).toEqual(
        [['set', 'SAMPLE.D88'], ['IPL.BIN', 'IPL.BIN'], ['IPL2.BIN', 'IPL2.BIN']]);
    const files = pick(fixtures, 'SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN');
    const shown = await makeDisk(page);
    expectSameRun(shown, runNative(files, 'SAMPLE.D88'));
    expect(shown.heading).toBe('Your disk is ready.');
    // The files stay for the next run, and the chooser is ready for more.
    expect(await gatheredList(page)).toEqual(
        [['set', 'SAMPLE.D88'], ['IPL.BIN', 'IPL.BIN'], ['IPL2.BIN', 'IPL2.BIN']]);
    await expect(page.locator('#files')).toBeEnabled();
  });
}

// The first run misses IPL2.BIN; the person adds it and makes the disk again,
// as the page tells them to.
test('after a run that missed IPL2.BIN, adding it and making the disk again gives the disk', async ({ page }) => {
  await openPage(page);
  await giveFiles(page, pick(fixtures, 'SAMPLE.D88', 'IPL.BIN'));
  const first = await makeDisk(page);
  expect(first.heading).toBe('The disk is blank because IPL2.BIN is missing.');
  await giveFiles(page, pick(fixtures, 'IPL2.BIN'));
  // The result of the first run no longer stands above files that contradict it.
  await expect(page.locator('#result')).toBeHidden();
  await expect(page.locator('#notice')).toHaveText(
      'Added IPL2.BIN. The result of the last run was taken away: it was for other files.');
  const second = await makeDisk(page);
  expectSameRun(second, runNative(pick(fixtures, 'SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN'), 'SAMPLE.D88'));
  expect(second.heading).toBe('Your disk is ready.');
});

test('a file removed and replaced: the run sees only the last file of each name', async ({ page }) => {
  await openPage(page);
  const wrongLoader = Buffer.from('a wrong first part');
  const wrongSecond = Buffer.from('a wrong second part');
  await giveFiles(page, { ...pick(fixtures, 'SAMPLE.D88'), 'IPL.BIN': wrongLoader, 'IPL2.BIN': wrongSecond });
  await expect(page.locator('#needed')).toHaveText(
      'Everything is here. But IPL.BIN and IPL2.BIN are not the right size: see the list above.');

  // Removed with its own button, then given again.
  await page.getByRole('button', { name: 'Remove IPL.BIN' }).click();
  await expect(page.locator('#notice')).toHaveText('Removed IPL.BIN.');
  await expect(page.locator('#needed')).toHaveText('Still needed: IPL.BIN. But IPL2.BIN is not the right size: ' +
      'see the list above. You can make the disk now and see what is missing.');
  expect(await gatheredList(page)).toContainEqual(['IPL.BIN', 'still needed']);
  await giveFiles(page, pick(fixtures, 'IPL.BIN'));

  // Replaced by giving a file of the same name.
  await giveFiles(page, pick(fixtures, 'IPL2.BIN'));
  await expect(page.locator('#notice')).toHaveText('Added IPL2.BIN, in place of the earlier IPL2.BIN.');
  await expect(page.locator('#gathered li[data-role="IPL2.BIN"] .size'))
      .toHaveText(`${fixtures['IPL2.BIN'].length.toLocaleString('en')} bytes`);
  expect(await gatheredList(page)).toEqual(
      [['set', 'SAMPLE.D88'], ['IPL.BIN', 'IPL.BIN'], ['IPL2.BIN', 'IPL2.BIN']]);

  expectSameRun(await makeDisk(page), runNative(pick(fixtures, 'SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN'), 'SAMPLE.D88'));
});

// The native tool looks for these names exactly; the page gives them so,
// whatever letter case the person's files have.
test('loader and program files in lowercase are the files the tool reads', async ({ page }) => {
  await openPage(page);
  await giveFiles(page, {
    'diska.d88': fixtures['DISKA.D88'], 'ipl.bin': fixtures['IPL.BIN'], 'Ipl2.Bin': fixtures['IPL2.BIN'],
    game1: fixtures.GAME1, Game2: fixtures.GAME2,
  });
  await expect(page.locator('#notice')).toHaveText(
      'Added diska.d88, ipl.bin (as IPL.BIN), Ipl2.Bin (as IPL2.BIN), game1 (as GAME1) and Game2 (as GAME2).');
  expect(await gatheredList(page)).toEqual([['set', 'diska.d88'], ['IPL.BIN', 'IPL.BIN'], ['IPL2.BIN', 'IPL2.BIN'],
                                            ['GAME1', 'GAME1'], ['GAME2', 'GAME2']]);
  await expect(page.locator('#gathered li[data-role="IPL.BIN"]')).toContainText('(given as ipl.bin)');
  const shown = await makeDisk(page);
  expectSameRun(shown, runNative({ 'diska.d88': fixtures['DISKA.D88'],
                                   ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN', 'GAME1', 'GAME2') }, 'diska.d88'));
  expect(shown.heading).toBe('Your disk is ready.');

  // A lowercase name given after the uppercase one replaces it.
  await giveFiles(page, { 'ipl.bin': fixtures['IPL.BIN'] });
  await expect(page.locator('#notice')).toHaveText('Added ipl.bin (as IPL.BIN), in place of the earlier IPL.BIN. ' +
      'The result of the last run was taken away: it was for other files.');
});

// A file is the set by its bytes, whatever its name ends with: each case
// gives the sample's bytes under a name and the loader files, and the page
// offers it as the set (once the tool has looked at it) and makes the native
// run's disk from it; a file that is no D88 file under another name stays
// among the other files, said to be of no use to the tool.
for (const name of ['SAMPLE.DAT', 'sample.d77', 'GAME.88D', 'DISK.D68', 'SAMPLE']) {
  test(`the sample set named ${name} is offered as the set and makes the native run's disk`, async ({ page }) => {
    await openPage(page);
    const files = { [name]: fixtures['SAMPLE.D88'], ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') };
    await giveFiles(page, files);
    await expect(page.locator('#gathered li[data-role="set"] .name')).toHaveText(name);
    await expect(page.locator('#gathered li[data-role="set"] .holds')).toHaveAttribute('data-holds', 'disk-b');
    await expect(page.locator('#gathered li[data-role="other"]')).toHaveCount(0);
    await expect(page.locator('#needed')).toHaveText('Everything is here.');
    const shown = await makeDisk(page);
    expectSameRun(shown, runNative(files, name));
    expect(shown.heading).toBe('Your disk is ready.');
  });
}

test('a file that is no D88 file under another name stays among the other files, said to be of no use',
     async ({ page }) => {
  await openPage(page);
  await giveFiles(page, { 'NOTES.TXT': Buffer.from('This is a text file, not a disk image.\n'),
                          ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') });
  const other = page.locator('#gathered li[data-role="other"]');
  await expect(other.locator('.unused')).toHaveText(/^Not a D88 set, nor IPL\.BIN, IPL2\.BIN, GAME1 or GAME2/);
  await expect(page.locator('#gathered li[data-role="set"] .missing')).toHaveText('still needed');
  await expect(page.locator('#needed')).toHaveText('Still needed: the D88 set.');
  await expect(page.locator('#make')).toBeDisabled();
});

test('a set by its bytes beside one by its name: the person chooses which is the set', async ({ page }) => {
  await openPage(page);
  await giveFiles(page, { 'COPY.DAT': fixtures['SAMPLE.D88'], ...pick(fixtures, 'SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN') });
  const radios = page.locator('#gathered input[type="radio"]');
  await expect(radios).toHaveCount(2);
  await expect(page.locator('#needed')).toHaveText('Choose which D88 file is the set.');
  await page.getByLabel('COPY.DAT', { exact: true }).check();
  const shown = await makeDisk(page);
  expectSameRun(shown, runNative({ 'COPY.DAT': fixtures['SAMPLE.D88'], ...pick(fixtures, 'SAMPLE.D88', 'IPL.BIN',
                                                                              'IPL2.BIN') }, 'COPY.DAT'));
  await expect(page.locator('#command')).toContainText('qdf4game COPY.DAT');
});

// A file named as a set whose bytes are no D88 file wants a set in its
// place: the page asks for the D88 set, never for an earlier run's GAME1 and
// GAME2, as the list beside it says that it is no D88 disk image.
test('a file named .d88 that is no D88 file: the page asks for the set, not for GAME1 and GAME2', async ({ page }) => {
  await openPage(page);
  await giveFiles(page, { 'NOTES.d88': Buffer.from('a list of things to do\n'), ...pick(fixtures, 'IPL.BIN', 'IPL2.BIN') });
  await expect(page.locator('#gathered li[data-role="set"] .holds')).toHaveAttribute('data-holds', 'not-d88');
  await expect(page.locator('#needed')).toContainText('Still needed: the D88 set.');
  await expect(page.locator('#needed')).not.toContainText('GAME1');
});
