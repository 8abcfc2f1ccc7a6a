import { chromium } from '@playwright/test';
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
const page = await browser.newPage({ locale: 'ja-JP', viewport: { width: 375, height: 700 } });
await page.goto(`file://${process.env.PAGE}`);
await page.waitForSelector(`html[data-state="ready"]`, { state: 'attached' });
await page.evaluate(() => document.querySelectorAll('details').forEach((d) => { d.open = true; }));
await page.locator('.table-frame').screenshot({ path: `/tmp/table-ja.png` });
await browser.close();
