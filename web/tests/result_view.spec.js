// The result view's sentences, written from a run's outcome alone: outcomes
// of the shape doc/run-json.md gives (the document of qdf4game --json), each
// made from the sample run's by the changes a case names, and the sentence
// each must lead to. The page's modules run here as they are, outside a
// browser; the runs of the real page are the other tests'.
import { test, expect } from '@playwright/test';
import { runSentences, sizeWarnings } from '../result_view.js';
import { useLanguage } from '../texts.js';

const cutFiles = ['GAME1', 'GAME1.BIN', 'GAME2', 'GAME2.BIN'];

// The sample run with the loader files in place, as the document shows it.
function sampleOutcome() {
  return {
    set: { path: 'GAMESET.D88', pathHex: '47414d455345542e443838', opened: true, read: true, sameAsOutput: null,
           images: 3, d88: true },
    diskB: { count: 1, images: [2] },
    cutCount: 4,
    cuts: cutFiles.map((file) => ({ image: 2, file, read: true, fileCanBeMade: true })),
    outputs: [...cutFiles, 'QDF4GAME.D88'].map((file) => ({
      file, meant: true, placed: true, earlierKept: false, inPlace: false,
      image: file === 'QDF4GAME.D88' ? null : 2, error: null })),
    loads: [
      { file: 'IPL.BIN', from: 'file', image: null, found: true, length: 256, fit: 'whole', error: null },
      { file: 'IPL2.BIN', from: 'file', image: null, found: true, length: 512, fit: 'whole', error: null },
      { file: 'GAME1', from: 'cut', image: 2, found: true, length: 10752, fit: null, error: null },
      { file: 'GAME2', from: 'cut', image: 2, found: true, length: 10240, fit: null, error: null },
    ],
    disk: { file: 'QDF4GAME.D88', made: true, filled: true, written: true },
    status: 0,
    failure: null,
  };
}

const load = (run, file) => run.loads.find((one) => one.file === file);
const blank = (run) => {
  run.disk.filled = false;
  run.status = 3;
  run.failure = 'disk-left-blank';
};
const missing = (run, file) => Object.assign(load(run, file), { from: 'file', image: null, found: false, length: 0,
                                                                fit: null });
const noDiskB = (run) => {
  run.diskB = { count: 0, images: [] };
  run.cutCount = 0;
  run.cuts = [];
  for (const output of run.outputs.slice(0, 4)) Object.assign(output, { meant: false, placed: false, image: null });
  for (const file of ['GAME1', 'GAME2']) Object.assign(load(run, file), { from: 'file', image: null });
};
const notRead = (run, file) => {
  for (const cut of run.cuts.filter((one) => one.file === file || one.file === `${file}.BIN`)) {
    Object.assign(cut, { read: false, fileCanBeMade: false });
  }
  for (const output of run.outputs.filter((one) => one.file === file || one.file === `${file}.BIN`)) {
    Object.assign(output, { placed: false, earlierKept: true, image: null });
  }
  Object.assign(load(run, file), { from: 'none', image: null, found: false, length: 0 });
};

// Each case: what changes the sample's outcome, and the sentence the page
// leads with (and a piece of what it says to do).
const cases = [
  { name: 'the sample', change: () => {}, heading: 'Your disk is ready.', next: 'boots the bonus game' },
  { name: 'a short IPL.BIN', change: (run) => Object.assign(load(run, 'IPL.BIN'), { length: 100, fit: 'short' }),
    heading: 'The disk was made with a short IPL.BIN.', next: 'may not boot', warnings: [{ name: 'IPL.BIN', fit: 'short' }] },
  { name: 'a longer IPL2.BIN', change: (run) => Object.assign(load(run, 'IPL2.BIN'), { length: 600, fit: 'longer' }),
    heading: 'Your disk is ready.', warnings: [{ name: 'IPL2.BIN', fit: 'longer' }] },
  { name: 'IPL2.BIN missing', change: (run) => { blank(run); missing(run, 'IPL2.BIN'); },
    heading: 'The disk is blank because IPL2.BIN is missing.', next: 'Add IPL2.BIN and make the disk again.' },
  // A blank disk holds no loader: a short loader beside a missing one is no
  // disk made "with a short IPL.BIN", and none that "may not boot".
  { name: 'a short IPL.BIN and IPL2.BIN missing',
    change: (run) => { blank(run); missing(run, 'IPL2.BIN'); Object.assign(load(run, 'IPL.BIN'), { length: 100, fit: 'short' }); },
    heading: 'The disk is blank because IPL2.BIN is missing.', notNext: 'may not boot', warnings: [] },
  { name: 'an empty IPL.BIN', change: (run) => { blank(run); Object.assign(load(run, 'IPL.BIN'), { length: 0, fit: 'empty' }); },
    heading: 'The disk is blank because IPL.BIN is empty.', next: 'in place of the empty one' },
  { name: 'no Disk B and no earlier programs',
    change: (run) => { noDiskB(run); blank(run); missing(run, 'GAME1'); missing(run, 'GAME2'); },
    heading: 'No Disk B was found in SET.D88, so the disk is blank.' },
  { name: 'no Disk B, no earlier programs and no IPL.BIN',
    change: (run) => { noDiskB(run); blank(run); for (const file of ['IPL.BIN', 'GAME1', 'GAME2']) missing(run, file); },
    heading: 'No Disk B was found in SET.D88, and IPL.BIN is missing, so the disk is blank.' },
  { name: 'no Disk B and the programs of an earlier run', change: (run) => noDiskB(run),
    heading: 'Your disk is ready.' },
  // The tool's judgement of a file that is no D88 file leads: no Disk B is
  // looked for in it, and the earlier programs are said to be what the disk holds.
  { name: 'a file that is no D88 file',
    change: (run) => { noDiskB(run); blank(run); run.set.d88 = false; missing(run, 'GAME1'); missing(run, 'GAME2'); },
    heading: 'SET.D88 is not a D88 file, so it holds none of the game\'s disks, and the disk is blank.',
    next: 'Add the D88 file that holds the game\'s disks' },
  { name: 'a file that is no D88 file, with the programs of an earlier run',
    change: (run) => { noDiskB(run); run.set.d88 = false; },
    heading: 'SET.D88 is not a D88 file: the disk holds the GAME1 and GAME2 of an earlier run.',
    next: '(the set)' },
  // Programs missing after a Disk B are none that "no Disk B" explains.
  { name: 'a Disk B whose GAME1 cannot be read', change: (run) => { blank(run); notRead(run, 'GAME1'); },
    heading: 'GAME1 could not be read from Disk B, so the disk is blank.', next: 'The set may be damaged' },
  { name: 'a Disk B whose GAME1 has no file to go to',
    change: (run) => {
      blank(run);
      Object.assign(run.cuts[0], { fileCanBeMade: false });
      Object.assign(load(run, 'GAME1'), { from: 'none', image: null, found: false, length: 0 });
    },
    heading: 'The disk is blank: a part of the boot loader or a program could not be loaded.' },
  { name: 'a set that cannot be opened',
    change: (run) => Object.assign(run, { status: 1, failure: 'set-not-opened' }),
    heading: 'SET.D88 could not be used as the set, so no disk was made.' },
  { name: 'a disk that cannot be written',
    change: (run) => { run.status = 2; run.failure = 'disk-not-written'; run.disk.written = false; },
    heading: 'The new disk could not be written, so no disk was made.' },
];

for (const c of cases) {
  test(`the outcome of ${c.name} leads to its sentence`, () => {
    const run = sampleOutcome();
    c.change(run);
    const { heading, next, ok } = runSentences({ status: run.status, failure: null, outcome: run }, 'SET.D88');
    expect(heading).toBe(c.heading);
    const nextText = [next].flat().map((piece) => (typeof piece === 'string' ? piece : piece.link ?? '')).join('');
    if (c.next) expect(nextText).toContain(c.next);
    if (c.notNext) expect(nextText).not.toContain(c.notNext);
    expect(ok === true).toBe(c.heading === 'Your disk is ready.');
    // The sizes told again beside the result: only of a loader the disk holds.
    expect(sizeWarnings(run)).toEqual(c.warnings ?? []);
  });
}

test('a run that hands over no outcome is said by its status alone, and never as a ready disk', () => {
  for (const status of [0, 3]) {
    const { heading, ok } = runSentences({ status, failure: null, output: [], written: [] }, 'SET.D88');
    expect(heading).toBe(`The tool ended with status ${status} without saying what it did.`);
    expect(ok).toBeUndefined();
  }
});

// A blank disk over a whole one the person gave the page is said, in both
// languages, before what to do; a blank disk over nothing, or over a blank
// one, is not.
test('a blank disk that took the place of an earlier whole disk says so first', () => {
  // Outside a browser the language is switched on a bare document with no fixed texts.
  globalThis.document ??= { documentElement: {}, querySelectorAll: () => [] };
  const said = (over, language) => {
    const run = sampleOutcome();
    blank(run);
    missing(run, 'IPL2.BIN');
    Object.assign(run.disk, { replacedEarlier: true, blankOverOther: over });
    useLanguage(language, false);
    const { heading, next } = runSentences({ status: run.status, failure: null, outcome: run }, 'SET.D88');
    useLanguage('en', false);
    return { heading, next: [next].flat().map((piece) => (typeof piece === 'string' ? piece : piece.link ?? '')).join('') };
  };
  const english = said(true, 'en');
  expect(english.heading).toBe('The disk is blank because IPL2.BIN is missing.');
  expect(english.next).toMatch(/^The earlier QDF4GAME\.D88 you gave the page was not blank; here a blank disk took its place/);
  expect(english.next).toContain('Add IPL2.BIN and make the disk again.');
  expect(said(false, 'en').next).not.toContain('QDF4GAME.D88');
  const japanese = said(true, 'ja');
  expect(japanese.next).toMatch(/^ページに渡した以前の QDF4GAME\.D88 は空ではありませんでしたが/);
  expect(said(false, 'ja').next).not.toContain('QDF4GAME.D88');
});
