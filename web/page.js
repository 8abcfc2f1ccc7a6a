// The page's front end. It gathers the files a person gives, in any order and
// any number of steps, hands them to the tool's own main in a Web Worker, and
// shows what the tool printed and wrote, led by one plain sentence. What a
// set is, what to read and what to write is decided by the tool alone: this
// script moves files, reads the exit status and the files the tool wrote or
// looked for in vain, and shows the tool's messages.
'use strict';

// The names the tool reads from its folder. A file given under another letter
// case goes into the folder under this name, as a person means it.
const kLoaderAndPrograms = ['IPL.BIN', 'IPL2.BIN', 'GAME1', 'GAME2'];
// What the user came for.
const kNewDisk = 'QDF4GAME.D88';
// Every file the tool writes; a set under one of these names would be overwritten.
const kOutputNames = ['GAME1', 'GAME1.BIN', 'GAME2', 'GAME2.BIN', kNewDisk];
const kRoles = [
  {role: 'set', what: 'The D88 set', needed: true},
  {role: 'IPL.BIN', what: 'IPL.BIN, the first part of the boot loader', needed: true},
  {role: 'IPL2.BIN', what: 'IPL2.BIN, the second part of the boot loader', needed: true},
  {role: 'GAME1', what: 'GAME1 of an earlier run (optional: for a set without Disk B)'},
  {role: 'GAME2', what: 'GAME2 of an earlier run (optional: for a set without Disk B)'},
  {role: 'other', what: 'Other files (put into the folder as they are)'},
];

const root = document.documentElement;
const byId = (id) => document.getElementById(id);
const japaneseUi = (navigator.language || '').toLowerCase().startsWith('ja');
let compiledTool = null;  // compiled once, instantiated anew for every run
let worker = null;
let workerFailure = null;  // why the worker could not start, if it could not
let finishRun = null;     // resolves the run in progress with its result
let gathered = [];        // {name: the name in the tool's folder, given, role, bytes}
let chosenSet = null;     // the name of the set among several D88 files
let downloadUrls = [];
let runCount = 0;

function base64ToBytes(text) {
  const binary = atob(text.trim());
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function makeElement(tag, className, text) {
  const element = document.createElement(tag);
  if (className) element.className = className;
  if (text !== undefined) element.textContent = text;
  return element;
}

const byteCount = (count) => `${count.toLocaleString('en')} ${count === 1 ? 'byte' : 'bytes'}`;
const listOfNames = (names) => (names.length < 2 ? names.join('') :
    `${names.slice(0, -1).join(', ')} and ${names[names.length - 1]}`);

function setState(state) {
  root.dataset.state = state;
  showGathered();
}

// ---- The files given so far --------------------------------------------

function roleOf(name) {
  const upper = name.toUpperCase();
  if (kLoaderAndPrograms.includes(upper)) return {role: upper, name: upper};
  if (upper.endsWith('.D88')) return {role: 'set', name};
  return {role: 'other', name};
}

const sets = () => gathered.filter((file) => file.role === 'set');

function theSet() {
  const candidates = sets();
  if (candidates.length === 1) return candidates[0].name;
  return candidates.some((file) => file.name === chosenSet) ? chosenSet : null;
}

// A file of a name already given replaces it; the rest are added.
async function addFiles(fileList) {
  if (fileList.length === 0) return;
  if (root.dataset.state === 'running') {
    byId('notice').textContent = 'Not added: the disk is being made. Add them when it is done, or stop it.';
    return;
  }
  if (root.dataset.state !== 'ready') return;
  const given = await Promise.all(Array.from(fileList, async (file) => (
    {given: file.name, ...roleOf(file.name), bytes: new Uint8Array(await file.arrayBuffer())})));
  const replaced = [];
  for (const file of given) {
    const at = gathered.findIndex((old) => old.name === file.name);
    if (at >= 0) {
      replaced.push(file.name);
      gathered.splice(at, 1);
    }
    gathered.push(file);
  }
  const added = given.map((file) => (file.given === file.name ? file.name : `${file.given} (as ${file.name})`));
  byId('notice').textContent = `Added ${listOfNames(added)}` +
      (replaced.length ? `, in place of the earlier ${listOfNames(replaced)}` : '') + '.';
  showGathered();
}

function removeFile(name) {
  gathered = gathered.filter((file) => file.name !== name);
  byId('notice').textContent = `Removed ${name}.`;
  showGathered();
  byId('files').focus();
}

function fileEntry(file, several) {
  const item = makeElement('span', 'file');
  if (several) {
    const radio = makeElement('input');
    radio.type = 'radio';
    radio.name = 'set';
    radio.value = file.name;
    radio.id = `set-${gathered.indexOf(file)}`;
    radio.checked = file.name === chosenSet;
    radio.addEventListener('change', () => {
      chosenSet = radio.value;
      showNeeded();
    });
    const label = makeElement('label', 'name', file.name);
    label.htmlFor = radio.id;
    item.append(radio, ' ', label);
  } else {
    item.append(makeElement('span', 'name', file.name));
  }
  if (file.given !== file.name) item.append(' ', makeElement('span', 'note', `(given as ${file.given})`));
  item.append(' ', makeElement('span', 'size', byteCount(file.bytes.length)), ' ');
  const remove = makeElement('button', 'remove secondary', 'Remove');
  remove.type = 'button';
  remove.setAttribute('aria-label', `Remove ${file.name}`);
  remove.disabled = root.dataset.state !== 'ready';
  remove.addEventListener('click', () => removeFile(file.name));
  item.append(remove);
  return item;
}

function showGathered() {
  const list = byId('gathered');
  list.replaceChildren();
  const several = sets().length > 1;
  for (const {role, what, needed} of kRoles) {
    const files = gathered.filter((file) => file.role === role);
    if (files.length === 0 && !needed) continue;
    const item = makeElement('li');
    item.dataset.role = role;
    const heading = makeElement('span', 'role',
        several && role === 'set' ? 'The D88 set: several D88 files, which one is the set?' : what);
    item.append(heading);
    if (files.length === 0) item.append(makeElement('span', 'missing', 'still needed'));
    const entries = makeElement('span', 'entries');
    for (const file of files) entries.append(fileEntry(file, several && role === 'set'));
    if (files.length > 0) item.append(entries);
    if (several && role === 'set') {
      entries.setAttribute('role', 'radiogroup');
      entries.setAttribute('aria-label', 'Which D88 file is the set?');
    }
    list.append(item);
  }
  showNeeded();
}

function showNeeded() {
  const ready = root.dataset.state === 'ready';
  const missing = kRoles.filter(({role, needed}) => needed && !gathered.some((file) => file.role === role))
                        .map(({role}) => (role === 'set' ? 'the D88 set' : role));
  const set = theSet();
  let text;
  if (sets().length > 1 && set === null) {
    text = 'Choose which D88 file is the set.';
  } else if (missing.length > 0) {
    text = `Still needed: ${listOfNames(missing)}.`;
  } else {
    text = 'Everything is here.';
  }
  if (set !== null && missing.length > 0) text += ' You can make the disk now and see what is missing.';
  byId('needed').textContent = text;
  byId('make').disabled = !ready || set === null;
  byId('clear').disabled = !ready || gathered.length === 0;
  byId('files').disabled = !ready;
}

// ---- The run, in a worker ----------------------------------------------

function makeWorker() {
  const source = [byId('qdf4game-runtime').textContent, '\n', byId('qdf4game-worker').textContent];
  const url = URL.createObjectURL(new Blob(source, {type: 'text/javascript'}));
  worker = new Worker(url);
  URL.revokeObjectURL(url);
  worker.onmessage = (event) => finishRun?.(event.data);
  workerFailure = null;
  worker.onerror = (event) => {
    event.preventDefault();
    const why = event.message || 'the worker failed';
    if (finishRun === null) {
      workerFailure = why;  // failed as it started: every run would
      return;
    }
    worker.terminate();
    makeWorker();
    finishRun({startFailure: why});
  };
}

// Ending the worker ends the run wherever it is; the next run gets a new one.
function stopRun() {
  if (finishRun === null) return;
  worker.terminate();
  makeWorker();
  finishRun({stopped: true});
}

function runInWorker(files, setName) {
  if (workerFailure !== null) return Promise.resolve({startFailure: workerFailure});
  return new Promise((resolve) => {
    finishRun = (result) => {
      finishRun = null;
      resolve(result);
    };
    worker.postMessage({module: compiledTool, files, setName});
  });
}

// The times of a run and of the page's start are left as performance
// entries, for bench/web to read.
async function makeDisk() {
  const setName = theSet();
  if (setName === null || root.dataset.state !== 'ready') return;
  const files = gathered.map((file) => ({name: file.name, bytes: file.bytes}));
  const runStart = performance.now();
  // Posted first, so that the worker starts while the page shows that it runs.
  const running = runInWorker(files, setName);
  setState('running');
  byId('notice').textContent = '';
  byId('running').hidden = false;
  byId('stop').focus();
  const result = await running;
  byId('running').hidden = true;
  if (result.mainStart !== undefined) {
    performance.measure('qdf4game-main', {start: result.mainStart - performance.timeOrigin, duration: result.mainTime});
  }
  showResult(result, files, setName);
  performance.measure('qdf4game-run', {start: runStart});
  root.dataset.runs = String(++runCount);
  setState('ready');
  byId('result-heading').focus();
}

// ---- The tool's messages: shown here and nowhere else -------------------

// Each message as {stream, kind, text, original}: text in the reader's
// language, original the tool's Japanese line. When the tool hands its
// messages over itself (onMessage: one print call in both languages, and the
// reason and next-step lines that only a person gets), those are used, each
// line put together from its calls; otherwise the streams' Shift_JIS bytes
// are decoded, as a pipe would show them.
// The tool's line for a file it cannot find, as its Japanese original reads.
const kNotFoundLine = /^(.+) ファイルが見つかりません\.$/;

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
      return {stream: line.stream, kind: line.kind, text: japaneseUi ? japanese : english, original: japanese};
    });
  }
  const shiftJis = new TextDecoder('shift_jis');
  for (const chunk of result.output ?? []) {
    const texts = shiftJis.decode(new Uint8Array(chunk.bytes)).split('\n');
    if (texts[texts.length - 1] === '') texts.pop();
    for (const text of texts) lines.push({stream: chunk.stream, kind: 'line', text, original: text});
  }
  return lines;
}

function showMessages(lines) {
  const log = byId('log');
  log.replaceChildren();
  let translated = false;
  for (const {stream, kind, text, original} of lines) {
    const line = makeElement('span', 'line');
    line.dataset.stream = stream;
    line.dataset.kind = kind;
    if (kind === 'hint') line.append(makeElement('span', 'tag hint', 'note'));
    else if (stream === 'stderr') line.append(makeElement('span', 'tag', 'error'));
    const shown = makeElement('span', 'text', text);
    if (text === original) shown.lang = 'ja';
    line.append(shown);
    if (original !== text) {
      translated = true;
      line.title = original;
      const beside = makeElement('span', 'original', original);
      beside.lang = 'ja';
      line.append(beside);
    }
    line.append('\n');
    log.append(line);
  }
  if (lines.length === 0) log.append(makeElement('span', 'none', '(nothing)'));
  byId('originals-choice').hidden = !translated;

  const hints = byId('hints');
  hints.replaceChildren(...lines.filter((line) => line.kind === 'hint').map((line) => makeElement('li', '', line.text)));
  hints.hidden = hints.childElementCount === 0;
}

// ---- The result ----------------------------------------------------------

// The page's own sentence for the run: what happened and what to do next.
function outcome(result, files, setName) {
  if (result.stopped) {
    return {heading: 'Stopped: no disk was made.',
            next: 'Your files are still here: make the disk again when you are ready.'};
  }
  if (result.startFailure !== undefined) {
    return {heading: 'The tool could not be started.', next: `The browser said: ${result.startFailure}`};
  }
  if (result.failure !== null) {
    return {heading: 'The tool stopped abnormally.', next: `The browser said: ${result.failure}`};
  }
  const madeDisk = result.written.some((file) => file.name === kNewDisk);
  if (result.status === 0 && madeDisk) {
    return {heading: 'Your disk is ready.', ok: true,
            next: `Download ${kNewDisk}, open it in the emulator's first drive and reset the machine: it boots the bonus game.`};
  }
  if (result.status === 3) {
    // The files the tool said it could not find, by its own line for each.
    const missing = [...new Set(messageLines(result)
        .map((line) => line.stream === 'stderr' && kNotFoundLine.exec(line.original))
        .filter((found) => found && found[1] !== setName)
        .map((found) => found[1]))];
    const empty = [...new Set(result.readOpens.filter((name) => name !== setName &&
        files.some((file) => file.name === name && file.bytes.length === 0)))];
    const programs = missing.filter((name) => name === 'GAME1' || name === 'GAME2');
    // Whether this run found Disk B is read from what the tool did: it names
    // Disk B on standard output, or it wrote the programs.
    const foundDiskB = result.written.some((file) => file.name === 'GAME1' || file.name === 'GAME2') ||
        messageLines(result).some((line) => line.stream === 'stdout' && line.original.includes('Disk B'));
    if (programs.length && !foundDiskB) {
      const others = missing.filter((name) => !programs.includes(name));
      return {heading: `No Disk B was found in ${setName}: give the set that holds Disk B and make the disk again.`,
              next: (others.length ? `${listOfNames(others)} ${others.length > 1 ? 'are' : 'is'} missing too. ` : '') +
                  'The other way is to add GAME1 and GAME2 of an earlier run.'};
    }
    const parts = [];
    if (missing.length) parts.push(`${listOfNames(missing)} ${missing.length > 1 ? 'are' : 'is'} missing`);
    if (empty.length) parts.push(`${listOfNames(empty)} ${empty.length > 1 ? 'are' : 'is'} empty`);
    const what = missing.length + empty.length > 1 ? 'them' : 'it';
    const heading = parts.length ?
        `The disk is blank because ${parts.join(' and ')}: ${missing.length ? 'add' : 'replace'} ${what} and make the disk again.` :
        'The disk is blank: a part of the boot loader or a program could not be loaded.';
    const next = programs.length ?
        `${listOfNames(programs)} ${programs.length > 1 ? 'are' : 'is'} cut from the set's Disk B; this set gave none. Give the set that holds Disk B, or add the GAME1 and GAME2 of an earlier run.` :
        missing.length || empty.length ?
        'IPL.BIN and IPL2.BIN are the boot loader you supply yourself. The tool\'s own messages are under "Details" below.' :
        'The tool\'s own messages, under "Details" below, say which.';
    return {heading, next};
  }
  if (result.status === 1 && kOutputNames.includes(setName.toUpperCase())) {
    return {heading: `No disk was made: the set is named ${setName}, as a file the tool writes.`,
            next: 'Rename it (to GAMESET.D88, say), add it again and make the disk again.'};
  }
  if (result.status === 1) {
    return {heading: `No disk was made: ${setName} could not be used as the set.`,
            next: 'The tool\'s own messages, under "Details" below, say why. Give another set and make the disk again.'};
  }
  if (result.status === 2) {
    return {heading: 'No disk was made: the new disk could not be written.',
            next: 'The tool\'s own messages, under "Details" below, say why.'};
  }
  return {heading: `The tool ended with status ${result.status}.`,
          next: 'The tool\'s own messages are under "Details" below.'};
}

function downloadLink(file, className) {
  const url = URL.createObjectURL(new Blob([file.bytes], {type: 'application/octet-stream'}));
  downloadUrls.push(url);
  const link = makeElement('a', className, file.name);
  link.href = url;
  link.download = file.name;
  return link;
}

function showDownloads(result, ok) {
  for (const url of downloadUrls) URL.revokeObjectURL(url);
  downloadUrls = [];
  const written = [...(result.written ?? [])].sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  const primary = ok ? written.find((file) => file.name === kNewDisk) : undefined;
  const place = byId('primary');
  place.replaceChildren();
  place.hidden = primary === undefined;
  if (primary) {
    const link = downloadLink(primary, 'button');
    link.id = 'primary-link';
    link.textContent = `Download ${primary.name}`;
    place.append(link, ' ', makeElement('span', 'size', byteCount(primary.bytes.length)));
  }
  const others = written.filter((file) => file !== primary);
  const list = byId('downloads');
  list.replaceChildren();
  for (const file of others) {
    const item = makeElement('li');
    item.append(downloadLink(file), ' ', makeElement('span', 'size', byteCount(file.bytes.length)));
    if (file.name === kNewDisk) {
      item.className = 'blank';
      item.append(' ', makeElement('span', 'label', 'a blank disk: it does not boot'));
    }
    list.append(item);
  }
  byId('secondary').hidden = others.length === 0;
  const cuts = others.filter((file) => file.name !== kNewDisk).length > 0;
  byId('secondary-help').textContent = cuts ?
      'GAME1 and GAME2 are the bonus game\'s two programs as cut from Disk B; the .BIN files hold the same ' +
      'behind a BSAVE header. The disk needs none of them; keep GAME1 and GAME2 to make a disk from a set without Disk B.' :
      'Kept only to look at: do not use it as a boot disk.';
}

function showResult(result, files, setName) {
  const {heading, next, ok} = outcome(result, files, setName);
  byId('result-heading').textContent = heading;
  byId('result-next').textContent = next;
  byId('outcome').className = ok ? 'ok' : 'failed';
  showDownloads(result, ok);
  showMessages(messageLines(result));

  const status = byId('status');
  status.dataset.status = result.status ?? '';
  status.textContent = result.stopped ? 'Stopped before the end: the tool wrote nothing that is shown here.' :
      result.status === null || result.status === undefined ? 'No exit status.' :
      `The tool's exit status: ${result.status}.`;
  const names = files.map((file) => file.name).sort();
  byId('command').replaceChildren('The tool ran as ', makeElement('code', '', `qdf4game ${setName}`),
                                  ` in a folder holding ${names.join(', ')}.`);
  byId('result').hidden = false;
}

// ---- Files in, and the start ---------------------------------------------

function listen() {
  const input = byId('files');
  input.addEventListener('change', () => {
    const files = Array.from(input.files);
    input.value = '';  // so that the same file can be given again
    addFiles(files);
  });
  byId('make').addEventListener('click', makeDisk);
  byId('stop').addEventListener('click', stopRun);
  byId('clear').addEventListener('click', () => {
    gathered = [];
    chosenSet = null;
    byId('notice').textContent = 'Removed all files.';
    showGathered();
    byId('files').focus();
  });
  byId('originals').addEventListener('change', (event) => {
    byId('log').classList.toggle('with-originals', event.target.checked);
  });
  // The whole page is the drop area; a drop anywhere never opens the file
  // in place of the page.
  const carriesFiles = (event) => event.dataTransfer && event.dataTransfer.types.includes('Files');
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = root.dataset.state === 'ready' ? 'copy' : 'none';
    root.classList.add('dropping');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) root.classList.remove('dropping');
  });
  document.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    root.classList.remove('dropping');
    addFiles(Array.from(event.dataTransfer.files));
  });
}

async function start() {
  listen();
  showGathered();
  try {
    compiledTool = await WebAssembly.compile(base64ToBytes(byId('qdf4game-wasm').textContent));
    makeWorker();
  } catch (error) {
    root.dataset.state = 'broken';
    byId('notice').textContent = `This browser cannot run the tool: ${error}`;
    return;
  }
  setState('ready');
  performance.mark('qdf4game-ready');
}

start();
