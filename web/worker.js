// The tool's run, inside a Web Worker: a long run never freezes the page, and
// the page stops one by ending the worker. The page builds the worker from the
// Emscripten runtime (which defines createQdf4game) followed by this script,
// as one Blob, so that the page stays one file.
//   in:  {module, files: [{name, bytes}], setName}
//   out: {status, failure, output, messages, written, readOpens, mainStart, mainTime}
'use strict';

const kWorkDir = '/work';
const kAccessModeMask = 3;  // O_ACCMODE; reading only is 0

// One run, as one process: a new instance (so workBuf and every other global
// start at zero), standard streams that are not terminals (so the tool writes
// Shift_JIS, as into a pipe), and a working directory holding the given files
// only. Files whose time is no longer zero afterwards are the ones it wrote.
async function runTool(module, files, setName) {
  const output = [];    // {stream, bytes}: what each stream got, in the order written
  const messages = [];  // {stream, kind, english, japanese}: what the tool handed over itself
  const capture = (stream) => (byte) => {
    if (byte === null) return;
    const last = output[output.length - 1];
    if (last && last.stream === stream) {
      last.bytes.push(byte & 0xff);
    } else {
      output.push({stream, bytes: [byte & 0xff]});
    }
  };
  // The runtime waits for receive and for nothing else, so a failed
  // instantiation must end the wait here.
  let notInstantiated;
  const instantiationFailed = new Promise((resolve, reject) => { notInstantiated = reject; });
  const tool = await Promise.race([instantiationFailed, createQdf4game({
    thisProgram: 'qdf4game',
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance), notInstantiated);
      return {};
    },
    stdin: () => null,
    stdout: capture('stdout'),
    stderr: capture('stderr'),
    onMessage(stream, kind, english, japanese) {
      messages.push({stream, kind, english, japanese});
    },
  })]);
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
    status, failure, output, messages, written,
    readOpens: readOpens.map(inFolder),
    mainStart: performance.timeOrigin + mainStart, mainTime,
  };
}

self.onmessage = async (event) => {
  const {module, files, setName} = event.data;
  let result;
  try {
    result = await runTool(module, files, setName);
  } catch (error) {
    result = {startFailure: String(error)};
  }
  self.postMessage(result, (result.written ?? []).map((file) => file.bytes.buffer));
};
