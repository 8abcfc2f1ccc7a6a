// What the tests compare: a run of the page and a run of the native tool on
// the same files, each seen the same way (exit status, the messages decoded
// from Shift_JIS, and every file the run wrote, with its bytes); and the
// helpers that drive the page and check it with axe-core.
import { execFileSync, spawnSync } from 'node:child_process';
import { closeSync, mkdtempSync, openSync, readdirSync, readFileSync, rmSync, statSync,
         utimesSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { expect } from '@playwright/test';

export const pageUrl = `file://${process.env.QDF4GAME_PAGE}`;
const nativeBuild = process.env.QDF4GAME_NATIVE_BUILD;
const shiftJis = new TextDecoder('shift_jis');
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

function tempDir() {
  return mkdtempSync(path.join(os.tmpdir(), 'qdf4game-web-'));
}

// The sample set, its loader files, and what a native run on them writes
// (GAME1 and GAME2 serve as an earlier run's programs). DISKA.D88 is the
// sample's first image alone, a set without Disk B; HOLE.D88 is the sample
// with the track table entry of Disk B's track index 71 cleared, so that
// GAME1 cannot be cut but GAME2, which starts on track index 72, can.
export function makeFixtures() {
  const dir = tempDir();
  try {
    execFileSync(path.join(nativeBuild, 'sample/make_sample'), [dir]);
    const read = (name) => readFileSync(path.join(dir, name));
    const sample = read('SAMPLE.D88');
    const fixtures = { 'SAMPLE.D88': sample, 'IPL.BIN': read('IPL.BIN'), 'IPL2.BIN': read('IPL2.BIN') };
    const firstImageSize = sample.readUInt32LE(0x1c);  // the disk size field of the first header
    fixtures['DISKA.D88'] = sample.subarray(0, firstImageSize);
    const hole = Buffer.from(sample);
    hole.writeUInt32LE(0, firstImageSize + 0x20 + 4 * 71);  // Disk B is the second image
    fixtures['HOLE.D88'] = hole;
    const cut = runNative(pick(fixtures, 'SAMPLE.D88', 'IPL.BIN', 'IPL2.BIN'), 'SAMPLE.D88');
    fixtures.GAME1 = cut.written.GAME1;
    fixtures.GAME2 = cut.written.GAME2;
    return fixtures;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// D88 files of each kind that the page lists, made from the sample's images:
// a file cut short in the third image (Disk B still whole) and one in Disk B,
// bytes left over after the last image, a disk name in Shift_JIS, 65 images
// of a header each, and files that are no D88 disk image (text, empty).
export function makeListFixtures(fixtures) {
  const sample = fixtures['SAMPLE.D88'];
  const imageSize = sample.readUInt32LE(0x1c);
  const named = Buffer.from(fixtures['DISKA.D88']);
  named.fill(0, 0, 16);
  Buffer.from('8351815b8380204449534b', 'hex').copy(named);  // ゲーム DISK in Shift_JIS, then a byte that is none
  named[11] = 0x80;
  const header = Buffer.alloc(0x2b0);
  header.writeUInt32LE(header.length, 0x1c);
  return {
    ...pick(fixtures, 'SAMPLE.D88', 'DISKA.D88', 'HOLE.D88'),
    'NOTES.D88': Buffer.from('This is a text file, not a disk image.\n'),
    'EMPTY.D88': Buffer.alloc(0),
    'CUT.D88': sample.subarray(0, 2 * imageSize + 5000),
    'CUTB.D88': sample.subarray(0, imageSize + 5000),
    'LEFTOVER.D88': Buffer.concat([sample, Buffer.alloc(100, 0xe5)]),
    'SJIS.D88': named,
    'MANY.D88': Buffer.concat(Array(65).fill(header)),
  };
}

// What the native tool's --list --json says of each file, in the order given.
export function listNative(files) {
  const dir = tempDir();
  try {
    for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(dir, name), bytes);
    const result = spawnSync(path.join(nativeBuild, 'tool/qdf4game'), ['--list', '--json', '--', ...Object.keys(files)],
                             { cwd: dir, encoding: 'utf8' });
    return JSON.parse(result.stdout).files;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

export function pick(fixtures, ...names) {
  return Object.fromEntries(names.map((name) => [name, fixtures[name]]));
}

// Runs the native tool in a fresh directory holding the files only. The
// files' times are set to zero first, as the page does, so that "written" means
// the same on both sides: created or written to by the run.
export function runNative(files, setName) {
  const run = (stdio) => {
    const dir = tempDir();
    for (const [name, bytes] of Object.entries(files)) {
      writeFileSync(path.join(dir, name), bytes);
      utimesSync(path.join(dir, name), 0, 0);
    }
    const result = spawnSync(path.join(nativeBuild, 'tool/qdf4game'), [setName], { cwd: dir, stdio });
    return { dir, result };
  };
  const apart = run(['ignore', 'pipe', 'pipe']);
  const written = {};
  for (const name of readdirSync(apart.dir)) {
    const stat = statSync(path.join(apart.dir, name));
    if (stat.isFile() && stat.mtimeMs !== 0) written[name] = readFileSync(path.join(apart.dir, name));
  }
  rmSync(apart.dir, { recursive: true, force: true });

  // Both streams into one file give the order in which the tool wrote them.
  const both = path.join(tempDir(), 'both');
  const fd = openSync(both, 'w');
  const together = run(['ignore', fd, fd]);
  closeSync(fd);
  const combined = readFileSync(both);
  rmSync(together.dir, { recursive: true, force: true });
  rmSync(path.dirname(both), { recursive: true, force: true });

  return {
    status: apart.result.status,
    stdout: shiftJis.decode(apart.result.stdout),
    stderr: shiftJis.decode(apart.result.stderr),
    combined: shiftJis.decode(combined),
    written,
  };
}

export async function openPage(page, url = pageUrl) {
  if (!watchedPages.has(page)) {
    watchedPages.add(page);
    page.on('worker', (worker) => { keepOutcomes(worker).catch(() => {}); });
  }
  await page.goto(url);
  await expect(page.locator('html')).toHaveAttribute('data-state', 'ready');
}

// Each worker of a page keeps the outcome of its last run (self.lastRun), as
// the worker handed it over, for readRun to hold the page's sentences against.
const watchedPages = new WeakSet();
async function keepOutcomes(worker) {
  await worker.evaluate(async () => {
    while (typeof self.onmessage !== 'function') await new Promise((resolve) => setTimeout(resolve, 1));
    const answer = self.onmessage;
    let asked = null;
    self.onmessage = (event) => {
      if (event.data.setName !== undefined) {
        asked = {setName: event.data.setName,
                 files: event.data.files.map((file) => ({name: file.name, length: file.bytes.length}))};
      }
      return answer(event);
    };
    const post = self.postMessage.bind(self);
    let runs = 0;
    self.postMessage = (message, transfer) => {
      if (message && 'written' in message && asked !== null) {
        self.lastRun = {outcome: message.outcome, at: ++runs, time: performance.timeOrigin + performance.now()};
      }
      return post(message, transfer);
    };
  });
}

// The outcome of the page's last run, as its worker handed it to the page.
export async function lastOutcome(page) {
  let last = null;
  for (const worker of page.workers()) {
    const run = await worker.evaluate(() => self.lastRun ?? null).catch(() => null);
    if (run !== null && (last === null || run.time > last.time)) last = run;
  }
  return last?.outcome ?? null;
}

// What the page's sentences go by, in the outcome: the status, how many
// Disk B, whether the disk holds the loader and the programs, the files the
// run did not find or found empty, the cuts whose sectors could not be read,
// and the loader files judged short.
export function outcomeFacts(run) {
  const fromFiles = run.loads.filter((load) => load.from === 'file');
  return {
    status: run.status,
    diskB: run.diskB.count,
    filled: run.disk.filled,
    missing: fromFiles.filter((load) => !load.found).map((load) => load.file),
    empty: fromFiles.filter((load) => load.found && load.length === 0).map((load) => load.file),
    notCut: [...new Set(run.cuts.filter((cut) => !cut.read).map((cut) => cut.file))],
    short: run.loads.filter((load) => load.fit === 'short').map((load) => load.file),
  };
}

// Opens the page and runs patch inside its worker before any run: the tests'
// way to stand in for the tool there (a run held busy, a tool that hands its
// messages over). The worker made after a stop is a new one, unpatched.
export async function openPageWithWorkerPatch(page, patch, arg) {
  const workerMade = page.waitForEvent('worker');
  await openPage(page);
  const worker = await workerMade;
  await worker.evaluate(async () => {
    while (typeof self.createQdf4game !== 'function') await new Promise((resolve) => setTimeout(resolve, 1));
  });
  await worker.evaluate(patch, arg);
}

const asInputFiles = (files) => Object.entries(files).map(
    ([name, bytes]) => ({ name, mimeType: 'application/octet-stream', buffer: bytes }));

// Adds the files to those the page holds, through the file chooser.
export async function giveFiles(page, files) {
  await page.setInputFiles('#files', asInputFiles(files));
}

export async function chooseFiles(chooser, files) {
  await chooser.setFiles(asInputFiles(files));
}

// Waits until the tool has told what each of the count D88 files given holds.
export async function waitForLists(page, count) {
  await expect(page.locator('#gathered .holds:not([data-holds="listing"])')).toHaveCount(count);
}

// Has the worker that lists D88 files keep every list it is asked for until
// lister.evaluate(() => self.goOn()): the page while a list runs.
export async function holdLists(lister) {
  await lister.evaluate(() => {
    const answer = self.onmessage;
    self.held = [];
    self.onmessage = (event) => { if (event.data.list === undefined) answer(event); else self.held.push(event); };
    self.goOn = () => { for (const event of self.held.splice(0)) answer(event); };
  });
}

// Gives a file that is no D88 file, which makes the worker that lists, and
// holds that worker's lists from then on; returns the worker.
export async function giveAndHoldLists(page) {
  const listerMade = page.waitForEvent('worker');
  await giveFiles(page, { 'NOTES.D88': Buffer.from('This is a text file, not a disk image.\n') });
  const lister = await listerMade;
  await waitForLists(page, 1);
  await holdLists(lister);
  return lister;
}

// Presses the page's button and waits for the run to end.
export async function pressMake(page) {
  const runs = Number(await page.locator('html').getAttribute('data-runs') ?? 0);
  // The lists of the D88 files given first: one that comes as the button is
  // pressed moves it (the images are listed above it).
  await expect(page.locator('#make')).toBeEnabled();
  await expect(page.locator('#gathered .holds[data-holds="listing"]')).toHaveCount(0);
  await page.locator('#make').click();
  await expect(page.locator('html')).toHaveAttribute('data-runs', String(runs + 1));
}

export async function makeDisk(page) {
  await pressMake(page);
  return readRun(page);
}

// Gives exactly these files (removing those of an earlier run), all at once.
export async function giveOnly(page, files) {
  const clear = page.locator('#clear');
  if (await clear.isEnabled()) await clear.click();
  await giveFiles(page, files);
}

export async function runPage(page, files) {
  await giveOnly(page, files);
  return makeDisk(page);
}

// The run as the page shows it; every file is fetched by clicking its link.
// What the tool wrote to its streams is read from the original line of each
// message; the reason and next-step lines go to no stream.
export async function readRun(page) {
  const heading = await page.locator('#result-heading').textContent();
  const next = await page.locator('#result-next').textContent();
  const statusText = await page.locator('#status').textContent();
  const status = Number(await page.locator('#status').getAttribute('data-status'));
  const lines = await page.locator('#log .line').evaluateAll((nodes) => nodes.map((node) => ({
    stream: node.dataset.stream,
    kind: node.dataset.kind,
    text: node.querySelector('.text').textContent,
    original: (node.querySelector('.original') ?? node.querySelector('.text')).textContent,
  })));
  const links = [];
  for (const link of await page.locator('#result a[download]').all()) {
    const primary = (await link.getAttribute('id')) === 'primary-link';
    const item = link.locator('xpath=..');  // the list item, or the paragraph of the primary download
    const name = await link.getAttribute('download');
    const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
    links.push({
      name, primary,
      text: await link.textContent(),
      suggested: download.suggestedFilename(),
      sizeText: await item.locator('.size').textContent(),
      label: await item.locator('.label').count() ? await item.locator('.label').textContent() : '',
      bytes: readFileSync(await download.path()),
    });
  }
  const toolLines = lines.filter((line) => line.kind === 'line');
  const text = (stream) => toolLines.filter((line) => stream === undefined || line.stream === stream)
                                    .map((line) => `${line.original}\n`).join('');
  return {
    heading, next, status, statusText, lines, links,
    stdout: text('stdout'), stderr: text('stderr'), combined: text(),
    outcome: await lastOutcome(page),
  };
}

// The page's run and the native run agree in everything a user sees, and the
// new disk is the run's result only when the run succeeded.
export function expectSameRun(shown, native) {
  expect(shown.status).toBe(native.status);
  // The outcome the page wrote its sentences from is this run's.
  expect(shown.outcome, 'the outcome the page was handed').not.toBeNull();
  expect(shown.outcome.status).toBe(native.status);
  expect(shown.outcome.disk.written).toBe('QDF4GAME.D88' in native.written);
  expect(shown.outcome.diskB.count).toBe((native.stdout.match(/Disk B を認識しました/g) ?? []).length);
  expect(shown.stdout).toBe(native.stdout);
  expect(shown.stderr).toBe(native.stderr);
  expect(shown.combined).toBe(native.combined);
  const nativeNames = Object.keys(native.written);
  expect(shown.links.map((link) => link.name).sort()).toEqual(nativeNames.sort());
  const primary = shown.links.filter((link) => link.primary).map((link) => link.name);
  expect(primary).toEqual(native.status === 0 && nativeNames.includes('QDF4GAME.D88') ? ['QDF4GAME.D88'] : []);
  for (const link of shown.links) {
    expect(link.suggested).toBe(link.name);
    expect(link.text).toContain(link.name);
    expect(link.sizeText).toBe(`${link.bytes.length.toLocaleString('en')} bytes`);
    expect(firstDifference(link.bytes, native.written[link.name]), link.name).toBe('');
    if (link.name === 'QDF4GAME.D88' && !link.primary) expect(link.label).toContain('blank disk');
  }
}
// Every rule axe-core has for WCAG 2.1 A and AA and its best practices, run
// on the whole page as it stands (closed details opened first, so that what
// they hold is checked as well).
export async function expectNoViolations(page) {
  await page.evaluate(axeSource);
  await page.evaluate(() => document.querySelectorAll('details').forEach((node) => { node.open = true; }));
  const { violations } = await page.evaluate(() => window.axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] },
  }));
  const found = violations.map((v) => `${v.id}: ${v.help}\n    ${v.nodes.map((n) => n.target.join(' ')).join('\n    ')}`);
  expect(found, found.join('\n')).toEqual([]);
}

// '' when the two are equal, else both sides in hex around the first byte
// that differs, so that a failure can be read at once.
function firstDifference(shown, wanted) {
  if (Buffer.compare(shown, wanted) === 0) return '';
  let at = 0;
  while (at < shown.length && at < wanted.length && shown[at] === wanted[at]) ++at;
  const around = (bytes) => bytes.subarray(at & ~15, (at & ~15) + 32).toString('hex').replace(/(..)/g, '$1 ');
  return `sizes ${shown.length} / ${wanted.length}, first difference at ${at}:\n` +
         `  page   ${around(shown)}\n  native ${around(wanted)}`;
}
