// The page as shipped: one file of at most 150 KB, which carries the wasm once
// and the runtime once, and a wasm without names or debugging sections. The
// page is read as a file here, the way a person gets it.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { test, expect } from '@playwright/test';

const kMostBytes = 150 * 1024;
const kWasmMagic = Buffer.from([0x00, 0x61, 0x73, 0x6d]);  // "\0asm"

const page = readFileSync(process.env.QDF4GAME_PAGE);
const pageText = page.toString('utf8');

// The bytes that one of the page's deflated elements holds.
function inflatedElement(id) {
  const found = new RegExp(`<script[^>]* id="${id}">([A-Za-z0-9+/=\\s]*)</script>`).exec(pageText);
  expect(found, `the page has an element ${id} of base64`).not.toBeNull();
  return inflateSync(Buffer.from(found[1], 'base64'));
}

function readLeb128(bytes, at) {
  let value = 0;
  for (let shift = 0; ; shift += 7) {
    const byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    if (byte < 0x80) return [value, at];
  }
}

// The ids of a wasm module's sections, in order (0 for a custom section, such
// as "name" or ".debug_info").
function sectionIds(wasm) {
  const ids = [];
  for (let at = 8; at < wasm.length;) {
    const id = wasm[at];
    const [size, body] = readLeb128(wasm, at + 1);
    ids.push(id);
    at = body + size;
    expect(at).toBeLessThanOrEqual(wasm.length);
  }
  return ids;
}

test('the page as shipped is at most 150 KB', () => {
  expect(page.length).toBeLessThanOrEqual(kMostBytes);
});

test('the page carries the wasm once, stripped, and the runtime once', () => {
  const wasm = inflatedElement('qdf4game-wasm');
  expect(wasm.subarray(0, 4)).toEqual(kWasmMagic);
  const ids = sectionIds(wasm);
  expect(ids).toContain(10);  // the code
  expect(ids).not.toContain(0);

  // No second copy of the wasm, as base64 in the runtime or bare anywhere.
  const workerScript = inflatedElement('qdf4game-worker').toString('utf8');
  const magicAsBase64 = kWasmMagic.toString('base64').slice(0, 5);
  expect(workerScript.includes(magicAsBase64), 'the runtime carries the wasm as base64').toBe(false);
  expect(pageText.includes(magicAsBase64), 'the page carries the wasm as base64').toBe(false);
  expect(page.indexOf(kWasmMagic)).toBe(-1);
  // The runtime stands in the worker's script alone, once.
  expect(workerScript.match(/var createQdf4game\s*=/g)).toHaveLength(1);
  expect(pageText).not.toContain('createQdf4game');
});
