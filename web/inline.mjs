// Makes the one self-contained page: the style sheet, the page's script, the
// wasm and the worker's script (the runtime followed by worker.js) and the
// project's version go into the HTML template at their markers. The page is
// shipped as one file that a person opens from disk, where no server
// compresses it, so the build makes it small itself: the scripts minified
// (terser; every string, the texts of both languages among them, stays as it
// is), the style sheet and the template stripped of comments and indentation,
// and the wasm and the worker's script, which only the page's script reads,
// deflated and put in as base64, each once. The page inflates them with the
// browser's own DecompressionStream.
//   node inline.mjs page.html page.css page.js worker.js qdf4game.js qdf4game.wasm VERSION OUT
// It needs terser where require finds it (NODE_PATH).
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { deflateSync, constants } from 'node:zlib';

const [template, css, frontEnd, worker, runtime, wasm, version, out] = process.argv.slice(2);
if (out === undefined) {
  console.error('usage: node inline.mjs page.html page.css page.js worker.js qdf4game.js qdf4game.wasm VERSION OUT');
  process.exit(2);
}

let minify;
try {
  ({ minify } = createRequire(import.meta.url)('terser'));
} catch (error) {
  console.error(`inline.mjs needs terser (Debian's package terser, found through NODE_PATH): ${error.message}`);
  process.exit(1);
}

// Inside <style> and <script> only these sequences can end the element early
// or change how the rest is parsed. What is checked is the text as it goes in.
function checkedRawText(name, text, element) {
  const bad = new RegExp(`</${element}|<!--|<script`, 'i').exec(text);
  if (bad) {
    console.error(`${name}: "${bad[0]}" at ${bad.index} cannot stand inside <${element}>`);
    process.exit(1);
  }
  return text;
}

// The version stands in the page as it is: letters, digits and dots only.
if (!/^[0-9A-Za-z.+-]+$/.test(version)) {
  console.error(`the version "${version}" cannot stand in the page as it is`);
  process.exit(1);
}

// Both scripts are classic scripts, not modules: their top-level names stay
// (the worker's createQdf4game is one that the tests stand in for).
async function minified(name, text) {
  const result = await minify(text, { ecma: 2020, compress: { passes: 2 }, mangle: true,
                                      format: { ascii_only: false, inline_script: true } });
  if (result.code === undefined) {
    console.error(`${name}: terser gave no code`);
    process.exit(1);
  }
  return result.code;
}

// Comments and the spaces around punctuation go; strings stay as they are,
// and so does every space that separates words (as in "0 auto" or "and (").
function minifiedCss(text) {
  const pieces = text.split(/("(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')/);
  return pieces.map((piece, index) => (index % 2 === 1 ? piece : piece
      .replace(/\/\*[\s\S]*?\*\//g, '')
      .replace(/\s+/g, ' ')
      .replace(/\s*([{};,>])\s*/g, '$1')
      .replace(/:\s+/g, ':')
      .replace(/;}/g, '}'))).join('').trim();
}

// The template's comments are for its readers; a line's indentation shows as
// the one space its line break shows as anyway (the page has no <pre> text
// of its own).
function minifiedHtml(text) {
  return text.replace(/<!--[\s\S]*?-->/g, '').replace(/\n\s*/g, '\n');
}

const deflated = (bytes) => deflateSync(bytes, { level: constants.Z_BEST_COMPRESSION }).toString('base64');

const workerText = await minified('qdf4game.js + worker.js',
                                  `${readFileSync(runtime, 'utf8')}\n${readFileSync(worker, 'utf8')}`);
const parts = {
  '/*@style@*/': checkedRawText(css, minifiedCss(readFileSync(css, 'utf8')), 'style'),
  '@wasm@': deflated(readFileSync(wasm)),
  '@worker@': deflated(Buffer.from(workerText, 'utf8')),
  '/*@script@*/': checkedRawText(frontEnd, await minified(frontEnd, readFileSync(frontEnd, 'utf8')), 'script'),
  '@version@': version,
};
let page = minifiedHtml(readFileSync(template, 'utf8'));
for (const [marker, text] of Object.entries(parts)) {
  const at = page.indexOf(marker);
  if (at < 0 || page.indexOf(marker, at + 1) >= 0) {
    console.error(`${template}: the marker ${marker} must occur exactly once`);
    process.exit(1);
  }
  // A function replacement, so that "$&" and the like in the text stay as they are.
  page = page.replace(marker, () => text);
}
writeFileSync(out, page);
