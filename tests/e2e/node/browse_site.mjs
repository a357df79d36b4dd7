// Opens a static site in headless Chromium as a reader would, through the
// DevTools protocol on a pipe (no network, no extra packages):
//   node browse_site.mjs CHROMIUM SITE_DIR OUT_DIR PAGE...
// For each PAGE (a file of SITE_DIR) it loads the page, takes a screenshot
// (OUT_DIR/PAGE.png), and collects console messages and uncaught errors;
// then it follows every internal link of every loaded page (SVG links of
// the graph included), loading each target page and checking that the
// element the fragment names exists. It prints its findings as lines:
//   title PAGE TEXT / count PAGE SELECTOR N / links N / broken WHAT / console TEXT
// The exit status is 0 when the browser ran.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';

const [chromium, siteDir, outDir, ...pages] = process.argv.slice(2);
const profile = mkdtempSync(join(tmpdir(), 'tarvo-chromium-'));
const browser = spawn(chromium, [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--remote-debugging-pipe',
  `--user-data-dir=${profile}`, '--window-size=1200,900', 'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let browserLog = '';
browser.stderr.on('data', (d) => { browserLog += d; });

// The protocol: JSON messages ended by NUL, written to fd 3, read from fd 4.
let nextId = 1;
const waiting = new Map();
const listeners = [];
let pending = '';
browser.stdio[4].on('data', (chunk) => {
  pending += chunk.toString('utf8');
  let end;
  while ((end = pending.indexOf('\0')) >= 0) {
    const message = JSON.parse(pending.slice(0, end));
    pending = pending.slice(end + 1);
    if (message.id && waiting.has(message.id)) {
      const { ok, fail } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) fail(new Error(JSON.stringify(message.error)));
      else ok(message.result);
    } else {
      for (const listen of listeners) listen(message);
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  return new Promise((ok, fail) => waiting.set(id, { ok, fail }));
}
function once(method, sessionId) {
  return new Promise((ok) => {
    const listen = (m) => {
      if (m.method === method && m.sessionId === sessionId) {
        listeners.splice(listeners.indexOf(listen), 1);
        ok(m.params);
      }
    };
    listeners.push(listen);
  });
}

// Chromium's helper processes may still write into the profile for a moment
// after the browser has exited: removing it is retried, and a profile that
// stays is reported, not taken for a fault of the site.
function removeProfile() {
  try {
    rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch (error) {
    console.error(`profile ${profile} not removed: ${error.message}`);
  }
}

const consoleErrors = [];
const report = { pages: {}, links: 0, broken: [] };
const timer = setTimeout(() => {
  console.error('browser timed out\n' + browserLog);
  browser.kill('SIGKILL');
  removeProfile();
  process.exit(3);
}, 90000);
try {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  listeners.push((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Runtime.consoleAPICalled' && (m.params.type === 'error' || m.params.type === 'warning'))
      consoleErrors.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
    if (m.method === 'Runtime.exceptionThrown') consoleErrors.push(m.params.exceptionDetails.text);
    if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error') consoleErrors.push(m.params.entry.text);
  });
  await send('Page.enable', {}, sessionId);
  await send('Runtime.enable', {}, sessionId);
  await send('Log.enable', {}, sessionId);
  const evaluate = async (expression) =>
    (await send('Runtime.evaluate', { expression, returnByValue: true }, sessionId)).result.value;
  const load = async (url) => {
    const loaded = once('Page.loadEventFired', sessionId);
    await send('Page.navigate', { url }, sessionId);
    await loaded;
  };

  const site = resolve(siteDir);
  const linksOf = new Map();  // page file -> [absolute href]
  const idsOf = new Map();    // page file -> Set of ids
  const visit = async (file) => {
    await load(pathToFileURL(join(site, file)).href);
    const seen = await evaluate(`(() => {
      const hrefs = [...document.querySelectorAll('a')].map((a) =>
        a.href instanceof SVGAnimatedString ? new URL(a.href.baseVal, document.baseURI).href : a.href);
      return { hrefs, ids: [...document.querySelectorAll('[id]')].map((e) => e.id) };
    })()`);
    linksOf.set(file, seen.hrefs.filter((h) => h));
    idsOf.set(file, new Set(seen.ids));
  };
  for (const file of pages) {
    await visit(file);
    const shot = await send('Page.captureScreenshot', { format: 'png', captureBeyondViewport: false }, sessionId);
    writeFileSync(join(outDir, file + '.png'), Buffer.from(shot.data, 'base64'));
    report.pages[file] = await evaluate(`({
      title: document.title,
      counts: Object.fromEntries(['h1', 'h2', 'svg', 'svg a', 'pre.listing', '.r', '.d', '.m', '.f', '.w',
        'table', '#graph', '#contents', '#findings', '#xref', 'section.xref', 'a[href]']
        .map((s) => [s, document.querySelectorAll(s).length])),
    })`);
  }
  for (const file of pages) {
    for (const href of linksOf.get(file)) {
      report.links += 1;
      if (!href.startsWith('file:')) { report.broken.push(`${file}: external ${href}`); continue; }
      const url = new URL(href);
      const target = fileURLToPath(url).slice(site.length + 1);
      if (!idsOf.has(target)) {
        try { await visit(target); } catch (e) { idsOf.set(target, null); }
      }
      const ids = idsOf.get(target);
      const fragment = decodeURIComponent(url.hash.slice(1));
      if (!ids) report.broken.push(`${file}: ${href} (no page)`);
      else if (fragment && !ids.has(fragment)) report.broken.push(`${file}: ${href} (no element)`);
    }
  }
  await send('Browser.close');
} catch (error) {
  console.error(`${error.stack}\n${browserLog}`);
  process.exitCode = 1;
} finally {
  clearTimeout(timer);
  if (browser.exitCode === null) {
    const exited = new Promise((ok) => browser.once('exit', ok));
    browser.kill();
    await exited;
  }
  removeProfile();
}
if (process.exitCode) process.exit();
for (const [file, page] of Object.entries(report.pages)) {
  console.log(`title ${file} ${page.title}`);
  for (const [selector, n] of Object.entries(page.counts)) console.log(`count ${file} ${selector} ${n}`);
}
console.log(`links ${report.links}`);
for (const broken of report.broken) console.log(`broken ${broken}`);
for (const text of consoleErrors) console.log(`console ${text}`);
