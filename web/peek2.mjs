import { chromium } from '@playwright/test';
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
for (const locale of ['en-GB', 'ja-JP']) {
const page = await browser.newPage({ locale, viewport: { width: 375, height: 700 } });
await page.goto(`file://${process.env.PAGE}`);
await page.waitForSelector(`html[data-state="ready"]`, { state: 'attached' });
await page.evaluate(() => document.querySelectorAll('details').forEach((d) => { d.open = true; }));
console.log(await page.evaluate(() => [...document.querySelectorAll('*')].filter((e) => e.getBoundingClientRect().right > window.innerWidth).map((e) => e.tagName + '#' + e.id + '.' + e.className + ' ' + Math.round(e.getBoundingClientRect().right)).slice(0, 10)));
await page.locator('#loader-help').screenshot({ path: `/tmp/table-${locale}.png` });
}
await browser.close();
