// The bridge to the tool's Web Workers: the wasm compiled once, the workers
// made from the worker's text, the questions asked of them, the lists of what
// D88 files hold, and the runs. This module alone holds the workers and what
// waits for their answers; the other parts call its functions, each of which
// answers with a promise.
import { byId } from './dom.js';

let compiledTool = null;  // compiled once, instantiated anew for every run
let workerScript = null;  // the text every worker is made from
let worker = null;
let workerFailure = null;  // why the worker could not start, if it could not
let finishRun = null;     // resolves the run in progress with its result
let answers = new Map();  // the page's questions to the worker, waiting for their answers
let questionCount = 0;
let lister = null;        // the worker that lists what D88 files hold, made when first needed
let listings = new Map(); // the lists asked for, waiting for their answers
let listCount = 0;

// The wasm and the worker's script stand in the page deflated, as base64,
// so that the one file stays small.
function inflated(id) {
  const binary = atob(byId(id).textContent.trim());
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return new Response(new Response(bytes).body.pipeThrough(new DecompressionStream('deflate')));
}

function newToolWorker() {
  const url = URL.createObjectURL(new Blob([workerScript], {type: 'text/javascript'}));
  const made = new Worker(url);
  URL.revokeObjectURL(url);
  return made;
}

function makeWorker() {
  worker = newToolWorker();
  worker.onmessage = (event) => {
    if (event.data.answer !== undefined) {
      answers.get(event.data.answer)?.(event.data);
      answers.delete(event.data.answer);
      return;
    }
    finishRun?.(event.data);
  };
  workerFailure = null;
  worker.onerror = (event) => {
    event.preventDefault();
    const why = event.message || 'the worker failed';
    // A question asked of a worker that failed gets no answer but this.
    for (const answer of answers.values()) answer({failure: why});
    answers = new Map();
    if (finishRun === null) {
      workerFailure = why;  // failed as it started: every run would
      return;
    }
    worker.terminate();
    makeWorker();
    finishRun({startFailure: why});
  };
}

// Inflates and compiles the tool and makes the worker for runs; what fails
// here is thrown, for the page to say that this browser cannot run the tool.
export async function startTool() {
  [compiledTool, workerScript] = await Promise.all([
    inflated('qdf4game-wasm').arrayBuffer().then((bytes) => WebAssembly.compile(bytes)),
    inflated('qdf4game-worker').text()]);
  makeWorker();
}

// The tool's judgement of loader files by their lengths ({name: length}):
// {fits: {name: 'empty' | 'short' | 'whole' | 'longer'}, sizes: {name: the size it must have}},
// or {failure}.
export function judgeLengths(lengths) {
  if (workerFailure !== null) return Promise.resolve({failure: workerFailure});
  const question = ++questionCount;
  return new Promise((resolve) => {
    answers.set(question, resolve);
    worker.postMessage({module: compiledTool, question, lengths});
  });
}

// The lists have a worker of their own, so that a list never waits for a
// run, and stopping a run never loses a list. One that fails answers what it
// was asked with its failure; the next list gets a new one.
export function listInWorker(files) {
  if (workerFailure !== null) return Promise.resolve({failure: workerFailure});
  if (lister === null) {
    lister = newToolWorker();
    lister.onmessage = (event) => {
      listings.get(event.data.listed)?.(event.data);
      listings.delete(event.data.listed);
    };
    lister.onerror = (event) => {
      event.preventDefault();
      for (const answer of listings.values()) answer({failure: event.message || 'the worker failed'});
      listings = new Map();
      lister.terminate();
      lister = null;
    };
  }
  const list = ++listCount;
  document.documentElement.dataset.lists = String(listCount);  // how many lists were asked, for the tests
  return new Promise((resolve) => {
    listings.set(list, resolve);
    lister.postMessage({module: compiledTool, list, files});
  });
}

// Ending the worker ends the run wherever it is; the next run gets a new one.
export function stopRun() {
  if (finishRun === null) return;
  worker.terminate();
  makeWorker();
  finishRun({stopped: true});
}

export function runInWorker(files, setName) {
  if (workerFailure !== null) return Promise.resolve({startFailure: workerFailure});
  return new Promise((resolve) => {
    finishRun = (result) => {
      finishRun = null;
      resolve(result);
    };
    worker.postMessage({module: compiledTool, files, setName});
  });
}
