// The page's front end. It gathers the files a person gives, in any order and
// any number of steps, hands them to the tool's own main in a Web Worker, and
// shows what the tool printed and wrote, led by one plain sentence in the
// reader's language. What a set is, what to read and what to write is decided
// by the tool alone, and so is what size a loader file must have (the page
// asks the tool in its worker), and so is what a D88 file holds (the page
// shows the tool's own --list --json of it), and so is what a run did (the
// tool hands its outcome over as data): the page moves files and writes out
// what the tool says.
//
// This module starts the page and wires its parts, each a module that holds
// its own state: texts.js (the words and the language), bridge.js (the
// workers), gather.js (the files given), list_view.js (what a D88 file holds)
// and result_view.js (the run's result). The build puts them into the one
// page as one script (inline.mjs).
import { runInWorker, startTool, stopRun } from './bridge.js';
import { byId, pageState } from './dom.js';
import { addFiles, filesForRun, learnLoaderSizes, removeAll, setNotice, showGathered, showLoaderSizes, showNotice,
         whenFilesChange } from './gather.js';
import { dropResult, showAgain, showRun } from './result_view.js';
import { chooseLanguage, text, useLanguage } from './texts.js';

let runCount = 0;

function setLanguage(chosen, keep) {
  useLanguage(chosen, keep);
  showLoaderSizes();
  showNotice();
  showGathered();
  showAgain();
}

function setState(state) {
  document.documentElement.dataset.state = state;
  showGathered();
}

// The times of a run and of the page's start are left as performance
// entries, for bench/web to read.
async function makeDisk() {
  if (pageState() !== 'ready') return;
  const run = filesForRun();
  if (run === null) return;
  const {files: given, setName} = run;
  const files = given.map((file) => ({name: file.name, bytes: file.bytes}));
  const runStart = performance.now();
  // Posted first, so that the worker starts while the page shows that it runs.
  const running = runInWorker(files, setName);
  dropResult();
  setState('running');
  setNotice(null);
  byId('running').hidden = false;
  byId('stop').focus();
  const result = await running;
  byId('running').hidden = true;
  if (result.mainStart !== undefined) {
    performance.measure('qdf4game-main', {start: result.mainStart - performance.timeOrigin, duration: result.mainTime});
  }
  showRun(result, given, setName);
  performance.measure('qdf4game-run', {start: runStart});
  document.documentElement.dataset.runs = String(++runCount);
  setState('ready');
  byId('result').scrollIntoView({block: 'start'});
  byId('result-heading').focus({preventScroll: true});
}

function listen() {
  const input = byId('files');
  input.addEventListener('change', () => {
    const files = Array.from(input.files);
    input.value = '';  // so that the same file can be given again
    addFiles(files);
  });
  byId('make').addEventListener('click', makeDisk);
  byId('stop').addEventListener('click', stopRun);
  byId('clear').addEventListener('click', removeAll);
  byId('originals').addEventListener('change', (event) => {
    byId('log').classList.toggle('with-originals', event.target.checked);
  });
  for (const button of document.querySelectorAll('button.language')) {
    button.addEventListener('click', () => setLanguage(button.dataset.language, true));
  }
  // The whole page is the drop area; a drop anywhere never opens the file
  // in place of the page.
  const carriesFiles = (event) => event.dataTransfer && event.dataTransfer.types.includes('Files');
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = pageState() === 'ready' ? 'copy' : 'none';
    document.documentElement.classList.add('dropping');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) document.documentElement.classList.remove('dropping');
  });
  document.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    document.documentElement.classList.remove('dropping');
    addFiles(Array.from(event.dataTransfer.files));
  });
}

async function start() {
  whenFilesChange(dropResult);
  listen();
  setLanguage(chooseLanguage(), false);
  try {
    await startTool();
  } catch (error) {
    document.documentElement.dataset.state = 'broken';
    setNotice(() => text('cannot-run', error));
    return;
  }
  await learnLoaderSizes();
  setState('ready');
  performance.mark('qdf4game-ready');
}

start();
