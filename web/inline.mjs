// Makes the one self-contained page: the style sheet, the page's script, the
// wasm and the worker's script (the runtime followed by worker.js) and the
// project's version go into the HTML template at their markers. The page's
// script is written as modules (page.js and the modules it imports); here
// they become one classic script, each module a function of its own that
// hands back what it exports, in the order of their imports. The page is
// shipped as one file that a person opens from disk, where no server
// compresses it, so the build makes it small itself: the scripts minified
// (terser; every string, the texts of both languages among them, stays as it
// is), the style sheet and the template stripped of comments and indentation,
// and the wasm and the worker's script, which only the page's script reads,
// deflated and put in as base64, each once. The page inflates them with the
// browser's own DecompressionStream.
//   node inline.mjs page.html page.css page.js worker.js qdf4game.js qdf4game.wasm VERSION OUT
// It needs terser and acorn where require finds them (NODE_PATH).
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { deflateSync, constants } from 'node:zlib';

const [template, css, frontEnd, worker, runtime, wasm, version, out] = process.argv.slice(2);
if (out === undefined) {
  console.error('usage: node inline.mjs page.html page.css page.js worker.js qdf4game.js qdf4game.wasm VERSION OUT');
  process.exit(2);
}

let minify;
let parse;
try {
  ({ minify } = createRequire(import.meta.url)('terser'));
  ({ parse } = createRequire(import.meta.url)('acorn'));
} catch (error) {
  console.error(`inline.mjs needs terser and acorn (Debian's packages terser and node-acorn, found through NODE_PATH): ${error.message}`);
  process.exit(1);
}

function fail(message) {
  console.error(message);
  process.exit(1);
}

// The page's modules as one classic script. A module imports named functions
// and constants from another by a relative path ("import { a, b as c } from
// './x.js'") and exports its function and const declarations; nothing else
// of the module syntax is taken. A module's let and var stay its own: what
// another module needs of its state it asks through a function, so no
// exported let can be seen going stale in the destructured copy. Each module
// becomes
//   const module$x = (() => { const {a, b: c} = module$y; ...; return {f, g}; })();
// after the modules it imports, and all of them one function, so that the
// minifier can shorten every name inside.
function bundled(entry) {
  const modules = new Map();  // path -> {name, code}, in the order they must run
  const visiting = [];
  const variable = (file) => `module$${path.basename(file, '.js').replace(/[^A-Za-z0-9_$]/g, '_')}`;
  function visit(file) {
    if (modules.has(file)) return modules.get(file);
    if (visiting.includes(file)) fail(`${file}: the modules import each other: ${[...visiting, file].join(' -> ')}`);
    visiting.push(file);
    const text = readFileSync(file, 'utf8');
    let program;
    try {
      program = parse(text, { ecmaVersion: 2022, sourceType: 'module' });
    } catch (error) {
      fail(`${file}: ${error.message}`);
    }
    const imports = [];
    const exports = [];
    const cuts = [];  // [start, end, replacement], in order
    for (const node of program.body) {
      const where = `${file}:${text.slice(0, node.start).split('\n').length}`;
      if (node.type === 'ImportDeclaration') {
        const from = node.source.value;
        if (!from.startsWith('./') || !from.endsWith('.js')) fail(`${where}: import from ${from}: only './NAME.js' is taken`);
        if (node.specifiers.some((specifier) => specifier.type !== 'ImportSpecifier')) {
          fail(`${where}: only named imports ({ a, b as c }) are taken`);
        }
        const imported = visit(path.join(path.dirname(file), from));
        for (const specifier of node.specifiers) {
          if (!imported.exports.includes(specifier.imported.name)) {
            fail(`${where}: ${from} exports no ${specifier.imported.name}`);
          }
        }
        imports.push(`const {${node.specifiers.map((specifier) => (specifier.imported.name === specifier.local.name ?
            specifier.local.name : `${specifier.imported.name}: ${specifier.local.name}`)).join(', ')}} = ${imported.name};`);
        cuts.push([node.start, node.end, '']);
      } else if (node.type.startsWith('Export')) {
        const declaration = node.type === 'ExportNamedDeclaration' ? node.declaration : null;
        if (declaration?.type === 'FunctionDeclaration') {
          exports.push(declaration.id.name);
        } else if (declaration?.type === 'VariableDeclaration' && declaration.kind === 'const' &&
                   declaration.declarations.every((one) => one.id.type === 'Identifier')) {
          exports.push(...declaration.declarations.map((one) => one.id.name));
        } else if (declaration?.type === 'VariableDeclaration') {
          fail(`${where}: a module's ${declaration.kind} stays its own; export a function that reaches it`);
        } else {
          fail(`${where}: only "export function" and "export const NAME" are taken`);
        }
        cuts.push([node.start, declaration.start, '']);
      }
    }
    let code = '';
    let at = 0;
    for (const [start, end, replacement] of cuts) {
      code += text.slice(at, start) + replacement;
      at = end;
    }
    code += text.slice(at);
    const module = { name: variable(file), exports, code: `${imports.join('\n')}\n${code}` };
    if ([...modules.values()].some((other) => other.name === module.name)) fail(`${file}: a second module named ${module.name}`);
    visiting.pop();
    modules.set(file, module);
    return module;
  }
  visit(path.resolve(entry));
  return `'use strict';\n(() => {\n${[...modules.values()].map((module) =>
      `const ${module.name} = (() => {\n${module.code}\nreturn {${module.exports.join(', ')}};\n})();`).join('\n')}\n})();\n`;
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
// (the worker's createQdf4game is one that the tests stand in for); the
// page's has none but the one function that holds its modules.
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
  '/*@script@*/': checkedRawText(frontEnd, await minified(frontEnd, bundled(frontEnd)), 'script'),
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
