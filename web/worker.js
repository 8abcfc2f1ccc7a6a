// The tool's run, inside a Web Worker: a long run never freezes the page, and
// the page stops one by ending the worker. The page builds the worker from the
// Emscripten runtime (which defines createQdf4game) followed by this script,
// as one Blob, so that the page stays one file. Besides runs, the page asks
// here how the tool judges a loader file's size, from an instance kept for
// such questions (the rule is the tool's, exported from its wasm). What a D88
// file holds is the tool's --list --json, run in a fresh instance as a run is.
//   in:  {module, files: [{name, bytes}], setName}
//   out: {status, failure, output, messages, outcome, written, readOpens, mainStart, mainTime}
//        (outcome: what the run did, the tool's own record, as --json prints
//        it; doc/run-json.md. Null where the run ended before it was told.)
//   in:  {module, question, lengths: {name: length}}
//   out: {answer: question, fits: {name: 'empty' | 'short' | 'whole' | 'longer'}, sizes: {name: length}}
//   in:  {module, list, files: [{bytes}]}
//   out: {listed: list, status, files: [the tool's facts of each file, in order]} or {listed: list, failure}
'use strict';

const kWorkDir = '/work';
const kAccessModeMask = 3;  // O_ACCMODE; reading only is 0

// A new instance of the tool with these stream handlers.
async function instantiate(module, streams) {
  // The runtime waits for receive and for nothing else, so a failed
  // instantiation must end the wait here.
  let notInstantiated;
  const instantiationFailed = new Promise((resolve, reject) => { notInstantiated = reject; });
  return Promise.race([instantiationFailed, createQdf4game({
    thisProgram: 'qdf4game',
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance), notInstantiated);
      return {};
    },
    stdin: () => null,
    ...streams,
  })]);
}

// The instance that answers the page's questions; main never runs in it.
let judge = null;
const kFits = ['empty', 'short', 'whole', 'longer'];

async function judgeLoaderFiles(module, lengths) {
  judge ??= instantiate(module, {stdout: () => {}, stderr: () => {}});
  const tool = await judge;
  const rules = {
    'IPL.BIN': {judge: tool._JudgeIplFile, size: tool._IplFileLength()},
    'IPL2.BIN': {judge: tool._JudgeIpl2File, size: tool._Ipl2FileLength()},
  };
  const fits = {};
  const sizes = {};
  for (const [name, rule] of Object.entries(rules)) {
    sizes[name] = rule.size;
    if (name in lengths) fits[name] = kFits[rule.judge(lengths[name])];
  }
  return {fits, sizes};
}

// One run, as one process: a new instance (so workBuf and every other global
// start at zero), standard streams that are not terminals (so the tool writes
// Shift_JIS, as into a pipe), and a working directory holding the given files
// only. Files whose time is no longer zero afterwards are the ones it wrote.
async function runTool(module, files, setName) {
  const output = [];    // {stream, bytes}: what each stream got, in the order written
  const messages = [];  // {stream, kind, english, japanese}: what the tool handed over itself
  let outcome = null;   // the run's outcome, handed over as its JSON text when the run ends
  const capture = (stream) => (byte) => {
    if (byte === null) return;
    const last = output[output.length - 1];
    if (last && last.stream === stream) {
      last.bytes.push(byte & 0xff);
    } else {
      output.push({stream, bytes: [byte & 0xff]});
    }
  };
  const tool = await instantiate(module, {
    stdout: capture('stdout'),
    stderr: capture('stderr'),
    onMessage(stream, kind, english, japanese) {
      messages.push({stream, kind, english, japanese});
    },
    onOutcome(json) {
      outcome = JSON.parse(json);
    },
  });
  const fs = tool.FS;
  fs.mkdir(kWorkDir);
  for (const file of files) {
    const path = `${kWorkDir}/${file.name}`;
    fs.writeFile(path, file.bytes);
    fs.utime(path, 0, 0);
  }
  fs.chdir(kWorkDir);

  // Which files the tool read: what the page needs to tell an empty file
  // from a missing one, seen rather than guessed. (A missing one the tool
  // names itself; it looks at a name before it opens anything there.)
  const readOpens = [];
  const open = fs.open;
  fs.open = function(path, flags, ...rest) {
    const reading = typeof flags === 'number' && (flags & kAccessModeMask) === 0;
    const stream = open.call(this, path, flags, ...rest);
    if (reading) readOpens.push(String(path));
    return stream;
  };

  let status = null;
  let failure = null;
  const mainStart = performance.now();
  try {
    status = tool.callMain([setName]);
  } catch (error) {
    failure = String(error);
  }
  const mainTime = performance.now() - mainStart;
  fs.open = open;

  const written = [];
  for (const name of fs.readdir(kWorkDir)) {
    const path = `${kWorkDir}/${name}`;
    const stat = fs.stat(path);
    if (fs.isFile(stat.mode) && stat.mtime.getTime() !== 0) {
      written.push({name, bytes: fs.readFile(path)});
    }
  }
  const inFolder = (path) => (path.startsWith(`${kWorkDir}/`) ? path.slice(kWorkDir.length + 1) : path);
  return {
    status, failure, output, messages, outcome, written,
    readOpens: readOpens.map(inFolder),
    mainStart: performance.timeOrigin + mainStart, mainTime,
  };
}

// The files go into the folder under names of their place in the list, so
// that no name a person gave can read as an option or clash with another;
// the facts come back in the same order.
async function listFiles(module, files) {
  const stdout = [];
  const tool = await instantiate(module, {
    stdout: (byte) => { if (byte !== null) stdout.push(byte & 0xff); },
    stderr: () => {},
  });
  const fs = tool.FS;
  fs.mkdir(kWorkDir);
  const names = files.map((file, index) => `${index + 1}.D88`);
  files.forEach((file, index) => fs.writeFile(`${kWorkDir}/${names[index]}`, file.bytes));
  fs.chdir(kWorkDir);
  const status = tool.callMain(['--list', '--json', '--', ...names]);
  const document = JSON.parse(new TextDecoder('utf-8').decode(new Uint8Array(stdout)));
  return {status, files: document.files};
}

// One answer to the page: the tag that says which question it answers, and
// what the work gave, or why it failed.
async function answerWith(tag, work) {
  let answer;
  try {
    answer = {...tag, ...await work()};
  } catch (error) {
    answer = {...tag, failure: String(error)};
  }
  self.postMessage(answer);
}

self.onmessage = async (event) => {
  const {module, files, setName, question, lengths, list} = event.data;
  if (list !== undefined) return answerWith({listed: list}, () => listFiles(module, files));
  if (question !== undefined) {
    return answerWith({answer: question}, () => judgeLoaderFiles(module, lengths));
  }
  let result;
  try {
    result = await runTool(module, files, setName);
  } catch (error) {
    result = {startFailure: String(error)};
  }
  self.postMessage(result, (result.written ?? []).map((file) => file.bytes.buffer));
};
