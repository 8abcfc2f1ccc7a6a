// Makes the one self-contained page: the style sheet, the wasm (as base64),
// the page's script, and the runtime and worker script (kept as text, from
// which the page makes its worker) and the project's version go into the HTML
// template at their markers.
//   node inline.mjs page.html page.css page.js worker.js qdf4game.js qdf4game.wasm VERSION OUT
import { readFileSync, writeFileSync } from 'node:fs';

const [template, css, frontEnd, worker, runtime, wasm, version, out] = process.argv.slice(2);
if (out === undefined) {
  console.error('usage: node inline.mjs page.html page.css page.js worker.js qdf4game.js qdf4game.wasm VERSION OUT');
  process.exit(2);
}

// Inside <style> and <script> only these sequences can end the element early
// or change how the rest is parsed.
function checkedRawText(path, element) {
  const text = readFileSync(path, 'utf8');
  const bad = new RegExp(`</${element}|<!--|<script`, 'i').exec(text);
  if (bad) {
    console.error(`${path}: "${bad[0]}" at ${bad.index} cannot stand inside <${element}>`);
    process.exit(1);
  }
  return text;
}

// The version stands in the page as it is: letters, digits and dots only.
if (!/^[0-9A-Za-z.+-]+$/.test(version)) {
  console.error(`the version "${version}" cannot stand in the page as it is`);
  process.exit(1);
}

const parts = {
  '/*@style@*/': checkedRawText(css, 'style'),
  '@wasm@': readFileSync(wasm).toString('base64'),
  '/*@runtime@*/': checkedRawText(runtime, 'script'),
  '/*@worker@*/': checkedRawText(worker, 'script'),
  '/*@script@*/': checkedRawText(frontEnd, 'script'),
  '@version@': version,
};
let page = readFileSync(template, 'utf8');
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
