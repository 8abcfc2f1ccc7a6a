// Playwright drives Debian's chromium (never a browser of its own download):
// $CHROMIUM, else chromium on PATH, else /usr/bin/chromium. The page, the
// native tool and the sample generator come from the build directories that
// web/test builds; the screenshots and Playwright's results go beside the page.
import { defineConfig } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    return '/usr/bin/chromium';
  }
}

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
process.env.QDF4GAME_PAGE ??= path.join(root, 'build-wasm/web/qdf4game.html');
process.env.QDF4GAME_NATIVE_BUILD ??= path.join(root, 'build');
const outputs = path.dirname(process.env.QDF4GAME_PAGE);

export default defineConfig({
  testDir: 'tests',
  outputDir: path.join(outputs, 'test-results'),
  reporter: 'list',
  fullyParallel: true,
  forbidOnly: !!process.env.CI,
  use: {
    browserName: 'chromium',
    launchOptions: { executablePath: findChromium() },
    viewport: { width: 1280, height: 800 },
    // The page speaks the browser's language; the tests that want Japanese say so.
    locale: 'en-GB',
    acceptDownloads: true,
  },
});
