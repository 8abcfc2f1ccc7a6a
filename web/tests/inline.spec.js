// The inliner that joins the page's modules into the one script: modules
// share functions and constants, never a variable, and never import each
// other in a circle. Each case is a small set of modules put through
// inline.mjs as the build runs it, with stand-ins for the other parts.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test, expect } from '@playwright/test';

const inliner = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'inline.mjs');

function inline(modules) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'qdf4game-inline-'));
  try {
    const parts = {
      'page.html': '<style>/*@style@*/</style><script id="w">@wasm@</script><script id="k">@worker@</script>' +
                   '<script>/*@script@*/</script><p>@version@</p>',
      'page.css': 'p { color: red; }',
      'worker.js': 'self.onmessage = () => {};',
      'runtime.js': 'var createQdf4game = () => {};',
      'tool.wasm': '\0asm',
      ...modules,
    };
    for (const [name, text] of Object.entries(parts)) writeFileSync(path.join(dir, name), text);
    const out = path.join(dir, 'out.html');
    const run = spawnSync(process.execPath, [inliner, ...['page.html', 'page.css', 'page.js', 'worker.js', 'runtime.js',
                                                          'tool.wasm'].map((name) => path.join(dir, name)), '1.0', out],
                          { encoding: 'utf8', env: { ...process.env, NODE_PATH: process.env.NODE_PATH ?? '/usr/share/nodejs' } });
    return { status: run.status, stderr: run.stderr, page: run.status === 0 ? readFileSync(out, 'utf8') : '' };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('modules that share a function and a constant become one script that runs them in the order of their imports',
     () => {
  const made = inline({
    'page.js': "import { twice, kBase as base } from './numbers.js';\nglobalThis.result = twice(base);\n",
    'numbers.js': 'export const kBase = 21;\nexport function twice(value) { return 2 * value; }\n',
  });
  expect(made.stderr).toBe('');
  expect(made.status).toBe(0);
  const script = /<script>([\s\S]*?)<\/script><p>/.exec(made.page)[1];
  const scope = {};
  new Function('globalThis', script)(scope);
  expect(scope.result).toBe(42);
});

const refused = [
  { name: 'a let exported', modules: { 'page.js': "import { count } from './a.js';\n", 'a.js': 'export let count = 0;\n' },
    says: "a module's let stays its own" },
  { name: 'a var exported', modules: { 'page.js': "import { count } from './a.js';\n", 'a.js': 'export var count = 0;\n' },
    says: "a module's var stays its own" },
  { name: 'modules importing each other',
    modules: { 'page.js': "import { a } from './a.js';\n", 'a.js': "import { b } from './b.js';\nexport function a() {}\n",
               'b.js': "import { a } from './a.js';\nexport function b() {}\n" },
    says: 'the modules import each other' },
  { name: 'a name the module does not export',
    modules: { 'page.js': "import { nothing } from './a.js';\n", 'a.js': 'export function a() {}\n' },
    says: './a.js exports no nothing' },
  { name: 'a default export', modules: { 'page.js': "import { a } from './a.js';\n", 'a.js': 'export default 1;\n' },
    says: 'only "export function" and "export const NAME" are taken' },
];

for (const c of refused) {
  test(`the inliner refuses ${c.name}`, () => {
    const made = inline(c.modules);
    expect(made.status).toBe(1);
    expect(made.stderr).toContain(c.says);
  });
}
