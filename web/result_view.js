// The result view: the run's outcome in the page's own sentences (what
// happened, cause first, and the one thing to do next), the files it wrote
// as downloads, and the tool's messages under "Details". This module alone
// holds the run on screen and the addresses of its downloads.
import { byId, makeElement } from './dom.js';
import { fitWarning, kLoaderFiles, kNewDisk } from './gather.js';
import { currentLanguage, listOfNames, pieces, text } from './texts.js';

let shown = null;         // {result, files, setName}: the run on screen
let downloadUrls = [];

// A result shown belongs to the files it was made from: once they change, it
// goes. True when there was one.
export function dropResult() {
  const hadResult = shown !== null;
  shown = null;
  for (const url of downloadUrls) URL.revokeObjectURL(url);
  downloadUrls = [];
  byId('result').hidden = true;
  for (const id of ['result-heading', 'result-next', 'result-warnings', 'primary', 'downloads', 'log']) {
    byId(id).replaceChildren();
  }
  return hadResult;
}

// Each message as {stream, kind, text, original}: text in the reader's
// language, original the tool's Japanese line. When the tool hands its
// messages over itself (onMessage: one print call in both languages, and the
// reason and next-step lines that only a person gets), those are used, each
// line put together from its calls; otherwise the streams' Shift_JIS bytes
// are decoded, as a pipe would show them. They are shown, never read: what
// the run did comes from its outcome.
function messageLines(result) {
  const lines = [];
  if (result.messages && result.messages.length > 0) {
    const open = {};  // per stream, the line still waiting for its end
    for (const {stream, kind, english, japanese} of result.messages) {
      let line = open[stream];
      if (line === undefined || line.kind !== kind) {
        line = {stream, kind, english: '', japanese: ''};
        lines.push(line);
      }
      line.english += english;
      line.japanese += japanese;
      open[stream] = line.japanese.endsWith('\n') || line.english.endsWith('\n') ? undefined : line;
    }
    return lines.map((line) => {
      const english = line.english.replace(/\n$/, '');
      const japanese = line.japanese.replace(/\n$/, '');
      return {stream: line.stream, kind: line.kind, text: currentLanguage() === 'ja' ? japanese : english, original: japanese};
    });
  }
  const shiftJis = new TextDecoder('shift_jis');
  for (const chunk of result.output ?? []) {
    const texts = shiftJis.decode(new Uint8Array(chunk.bytes)).split('\n');
    if (texts[texts.length - 1] === '') texts.pop();
    for (const line of texts) lines.push({stream: chunk.stream, kind: 'line', text: line, original: line});
  }
  return lines;
}

function showMessages(lines) {
  const log = byId('log');
  log.replaceChildren();
  let translated = false;
  for (const {stream, kind, text: said, original} of lines) {
    const line = makeElement('span', 'line');
    line.dataset.stream = stream;
    line.dataset.kind = kind;
    if (kind === 'hint') line.append(makeElement('span', 'tag hint', text('tag-note')));
    else if (stream === 'stderr') line.append(makeElement('span', 'tag', text('tag-error')));
    const shownText = makeElement('span', 'text', said);
    if (said === original) shownText.lang = 'ja';
    line.append(shownText);
    if (original !== said) {
      translated = true;
      line.title = original;
      const beside = makeElement('span', 'original', original);
      beside.lang = 'ja';
      line.append(beside);
    }
    line.append('\n');
    log.append(line);
  }
  if (lines.length === 0) log.append(makeElement('span', 'none', text('nothing')));
  byId('originals-choice').hidden = !translated;
}

const loaderLink = () => ({link: text('about-loader'), href: '#loader-help'});

const unique = (names) => [...new Set(names)];
const isProgram = (name) => name === 'GAME1' || name === 'GAME2';

// The loader files whose size the run judged short or longer, as the list
// marks them ([{name, fit}]), where the disk holds them: a blank disk holds
// no loader bytes, so no size of a loader file says anything of it.
export function sizeWarnings(run) {
  if (!run?.disk?.filled) return [];
  return run.loads.filter((load) => load.fit === 'short' || load.fit === 'longer')
      .map((load) => ({name: load.file, fit: load.fit}));
}

// The page's own sentences for the run, {heading, next, ok}: what happened,
// cause first, and the one thing to do next. They are written from the run's
// outcome (result.outcome, the document of qdf4game --json), the facts the
// tool itself recorded, and from nothing the tool printed. setShown is the
// set's name as the person gave it. A blank disk that took the place of a
// whole one the person gave the page is said first.
export function runSentences(result, setShown) {
  const said = whatHappened(result, setShown);
  if (!result.outcome?.disk?.blankOverOther) return said;
  return {...said, next: [text('blank-over-other', kNewDisk), ' ', ...[said.next].flat()]};
}

function whatHappened(result, setShown) {
  if (result.stopped) return {heading: text('stopped'), next: text('stopped-next')};
  if (result.startFailure !== undefined) {
    return {heading: text('not-started'), next: text('browser-said', result.startFailure)};
  }
  if (result.failure !== null && result.failure !== undefined) {
    return {heading: text('crashed'), next: text('browser-said', result.failure)};
  }
  const run = result.outcome;
  if (run === undefined || run === null) {
    return {heading: text('no-outcome', result.status), next: text('other-status-next')};
  }
  // A file that is no D88 set is called so, by the tool's own judgement,
  // before anything is said of a Disk B it could not hold.
  const notASet = run.set.d88 === false && run.diskB.count === 0;
  if (notASet && run.status === 0 && run.disk.written) {
    return {heading: text('not-a-set-earlier', setShown), next: text('not-a-set-next')};
  }
  if (notASet && run.status === 3) return {heading: text('not-a-set', setShown), next: text('not-a-set-next')};
  if (run.status === 0 && run.disk.written) {
    const short = sizeWarnings(run).filter((file) => file.fit === 'short').map((file) => file.name);
    if (short.length === 0) return {heading: text('ready'), ok: true, next: text('ready-next', kNewDisk)};
    return {heading: text('made-short', listOfNames(short)),
            next: [text('made-short-next', listOfNames(short), short.length), ' ', loaderLink()]};
  }
  if (run.status === 3) {
    // Read from this run's directory and not there (or refused), and read
    // there but empty: the loader files, and the programs of an earlier run.
    const fromFiles = run.loads.filter((load) => load.from === 'file');
    const missing = fromFiles.filter((load) => !load.found).map((load) => load.file);
    const empty = fromFiles.filter((load) => load.found && load.length === 0).map((load) => load.file);
    const programs = missing.filter(isProgram);
    if (programs.length && run.diskB.count === 0) {
      const others = missing.filter((name) => !isProgram(name));
      if (others.length === 0) return {heading: text('no-disk-b', setShown), next: text('no-disk-b-next')};
      return {heading: text('no-disk-b-and', setShown, listOfNames(others), others.length),
              next: [text('no-disk-b-and-next', listOfNames(others)), ' ', loaderLink()]};
    }
    if (missing.length || empty.length) {
      const heading = text('blank-because', missing.length ? listOfNames(missing) : '', missing.length,
                           empty.length ? listOfNames(empty) : '', empty.length);
      const step = missing.length && empty.length ? text('add-replace-next', listOfNames(missing), listOfNames(empty)) :
          missing.length ? text('add-next', listOfNames(missing)) : text('replace-next', listOfNames(empty));
      const aboutLoader = [...missing, ...empty].some((name) => kLoaderFiles.includes(name));
      return {heading, next: aboutLoader ? [step, ' ', loaderLink()] : step};
    }
    // The programs this run could not take because their sectors on Disk B
    // could not be read.
    const notCut = unique(run.cuts.filter((cut) => !cut.read && isProgram(cut.file)).map((cut) => cut.file))
        .filter((name) => run.loads.some((load) => load.file === name && load.from === 'none'));
    if (notCut.length) return {heading: text('not-cut', listOfNames(notCut)), next: text('not-cut-next')};
    return {heading: text('blank-unknown'), next: text('see-details')};
  }
  if (run.status === 1) return {heading: text('set-unusable', setShown), next: text('set-unusable-next')};
  if (run.status === 2) return {heading: text('not-written'), next: text('not-written-next')};
  return {heading: text('other-status', run.status), next: text('other-status-next')};
}

function downloadLink(file, className) {
  const url = URL.createObjectURL(new Blob([file.bytes], {type: 'application/octet-stream'}));
  downloadUrls.push(url);
  const link = makeElement('a', className, file.name);
  link.href = url;
  link.download = file.name;
  return link;
}

function showDownloads(result, ok, madeShort) {
  for (const url of downloadUrls) URL.revokeObjectURL(url);
  downloadUrls = [];
  const written = [...(result.written ?? [])].sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  const primary = ok || madeShort ? written.find((file) => file.name === kNewDisk) : undefined;
  const place = byId('primary');
  place.replaceChildren();
  place.hidden = primary === undefined;
  if (primary) {
    const link = downloadLink(primary, 'button');
    link.id = 'primary-link';
    link.textContent = text('download', primary.name);
    place.append(link, ' ', makeElement('span', 'size', text('bytes', primary.bytes.length)));
  }
  const others = written.filter((file) => file !== primary);
  const list = byId('downloads');
  list.replaceChildren();
  for (const file of others) {
    const item = makeElement('li');
    item.append(downloadLink(file), ' ', makeElement('span', 'size', text('bytes', file.bytes.length)));
    if (file.name === kNewDisk) {
      item.className = 'blank';
      item.append(' ', makeElement('span', 'label', text('blank-label')));
    }
    list.append(item);
  }
  byId('secondary').hidden = others.length === 0;
  const cuts = others.filter((file) => file.name !== kNewDisk).length > 0;
  byId('secondary-help').textContent = text(cuts ? 'cuts-help' : 'blank-help');
}

// Shows a run's result, which stays on screen until the files change.
export function showRun(result, files, setName) {
  shown = {result, files, setName};
  showResult();
}

// Says the result on screen again, in the language of the moment.
export function showAgain() {
  if (shown !== null) showResult();
}

function showResult() {
  const {result, files, setName} = shown;
  const setShown = files.find((file) => file.name === setName)?.given ?? setName;
  const {heading, next, ok} = runSentences(result, setShown);
  byId('result-heading').textContent = heading;
  byId('result-next').replaceChildren(...pieces(next));
  byId('outcome').className = ok ? 'ok' : 'failed';
  // A loader file longer than the tool takes, beside the result it led to;
  // a short one the heading names already.
  const warnings = byId('result-warnings');
  const odd = sizeWarnings(result.outcome);
  warnings.replaceChildren(...odd.filter((file) => file.fit === 'longer').map((file) => {
    const item = makeElement('li', `fit ${file.fit}`, `${file.name}: ${fitWarning(file)}`);
    item.dataset.fit = file.fit;
    return item;
  }));
  warnings.hidden = warnings.childElementCount === 0;
  const madeShort = !ok && result.outcome?.status === 0 && odd.some((file) => file.fit === 'short');
  showDownloads(result, ok, madeShort);
  showMessages(result.stopped ? [] : messageLines(result));

  const status = byId('status');
  status.dataset.status = result.status ?? '';
  status.textContent = result.stopped ? text('stopped-status') :
      result.status === null || result.status === undefined ? text('no-status') : text('exit-status', result.status);
  const names = files.map((file) => file.name).sort();
  const command = pieces(text('command', `qdf4game ${setName}`, names.join(', ')));
  const set = files.find((file) => file.name === setName);
  if (set && set.given !== set.name) command.push(text('command-renamed', set.given, set.name));
  byId('command').replaceChildren(...command);
  byId('result').hidden = false;
}
