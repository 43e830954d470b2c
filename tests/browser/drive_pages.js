// Opens a generated page in headless Chromium and reports, one fact per line
// (fields separated by tabs, tabs and line breaks inside a field written as
// \t, \r and \n), what a visitor would get:
//   form  PAGE INDEX FIELDS.json  fills form INDEX (0-based), submits it and
//                                 prints its action, the confirm text and the
//                                 body the browser posted
//   morph PAGE KEYWORD            answers the keyword prompt, prints the
//                                 prompt and the rows of the result table
//   find  PAGE                    follows every "Goto Ad" link and prints
//                                 where it led and which ad stands there
//   text  PAGE                    prints the text the page shows, line by line
// With "--charset NAME" before the command the page's directory is served
// over HTTP on the loopback, every page declared as that character set, and
// the page is opened from there. Every command also prints the character
// set the browser took the page in.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');

function chromiumOnPath() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (_) {}
  }
  throw new Error('chromium was not found on PATH');
}

function field(text) {
  return String(text).replace(/\\/g, '\\\\').replace(/\t/g, '\\t').replace(/\r/g, '\\r').replace(/\n/g, '\\n');
}

function report(...fields) {
  process.stdout.write(fields.map(field).join('\t') + '\n');
}

async function fillForm(page, index, fields) {
  const form = page.locator('form').nth(index);
  for (const [name, value] of fields) {
    const control = form.locator(`[name="${name}"]`);
    const tag = await control.first().evaluate((element) => element.tagName + ':' + (element.type || ''));
    if (tag.startsWith('SELECT')) {
      await control.selectOption({ label: value });
    } else if (tag.endsWith(':radio')) {
      await form.locator(`[name="${name}"][value="${value}"]`).check();
    } else {
      await control.fill(value);
    }
  }
  // The form mails itself; to see the very body the browser would post, the
  // submission is sent to a stand-in address instead and caught on its way.
  report('action', await form.getAttribute('action'));
  const standIn = 'http://form-post.invalid/';
  let body = null;
  await page.route(standIn + '**', async (route) => {
    body = route.request().postData();
    await route.fulfill({ status: 200, contentType: 'text/html', body: '<html>posted</html>' });
  });
  // Submitting asks for confirmation first.
  page.once('dialog', async (dialog) => {
    report('confirm', dialog.type() + ':' + dialog.message());
    await dialog.accept();
  });
  await form.evaluate((element, url) => { element.action = url; }, standIn);
  await Promise.all([page.waitForURL(standIn + '**'), form.evaluate((element) => element.requestSubmit())]);
  report('body', body);
}

async function searchWithPrompt(context, pageUrl, keyword) {
  const page = await context.newPage();
  page.on('dialog', async (dialog) => {
    report('prompt', dialog.type(), dialog.message(), dialog.defaultValue());
    await dialog.accept(keyword);
  });
  await page.goto(pageUrl);
  await reportCharset(page);
  report('heading', await page.evaluate(() => document.body.innerText.split('\n')[0]));
  const rows = await page.evaluate(() =>
    Array.from(document.querySelectorAll('table tr')).map((row) => {
      const cells = Array.from(row.querySelectorAll('td'));
      const link = row.querySelector('a');
      return [
        ...cells.slice(0, 3).map((cell) => cell.textContent),
        link ? link.getAttribute('href') : '',
        String(cells.slice(0, 3).reduce((count, cell) => count + cell.querySelectorAll('*').length, 0)),
      ];
    }));
  for (const row of rows) report('row', ...row);
}

async function followFindLinks(context, pageUrl) {
  const page = await context.newPage();
  await page.goto(pageUrl);
  const count = await page.locator('a', { hasText: 'Goto Ad' }).count();
  for (let i = 0; i < count; ++i) {
    await page.goto(pageUrl);
    const link = page.locator('a', { hasText: 'Goto Ad' }).nth(i);
    const href = await link.getAttribute('href');
    await link.click();
    await page.waitForURL((url) => url.href !== pageUrl);
    const landed = await page.evaluate(() => {
      const name = decodeURIComponent(location.hash.slice(1));
      const anchor = document.getElementsByName(name)[0];
      const label = anchor && anchor.nextElementSibling;
      const value = label && label.nextElementSibling;
      return [location.pathname.split('/').pop() + location.hash, anchor ? 'anchor' : 'no anchor',
              value ? value.textContent : ''];
    });
    report('link', href, ...landed);
  }
}

async function reportCharset(page) {
  report('charset', await page.evaluate(() => document.characterSet));
}

async function showText(context, pageUrl) {
  const page = await context.newPage();
  await page.goto(pageUrl);
  await reportCharset(page);
  for (const line of (await page.evaluate(() => document.body.innerText)).split('\n')) report('text', line);
}

// Serves the files of `directory` on 127.0.0.1, pages as text/html in `charset`.
async function serveDirectory(directory, charset) {
  const server = http.createServer((request, response) => {
    const name = path.basename(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    fs.readFile(path.join(directory, name), (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const type = /\.html?$/i.test(name) ? 'text/html; charset=' + charset : 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type }).end(bytes);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

async function main() {
  const args = process.argv.slice(2);
  let charset = null;
  if (args[0] === '--charset') charset = args.splice(0, 2)[1];
  const [command, pageFile, ...rest] = args;
  let pageUrl = pathToFileURL(path.resolve(pageFile)).href;
  const server = charset ? await serveDirectory(path.dirname(path.resolve(pageFile)), charset) : null;
  if (server) pageUrl = `http://127.0.0.1:${server.address().port}/${path.basename(pageFile)}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvera-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    if (command === 'form') {
      const page = await context.newPage();
      await page.goto(pageUrl);
      await reportCharset(page);
      await fillForm(page, Number(rest[0]), JSON.parse(fs.readFileSync(rest[1], 'utf8')));
    } else if (command === 'morph') {
      await searchWithPrompt(context, pageUrl, rest[0]);
    } else if (command === 'find') {
      await followFindLinks(context, pageUrl);
    } else if (command === 'text') {
      await showText(context, pageUrl);
    } else {
      throw new Error('unknown command ' + command);
    }
  } finally {
    await context.close();
    if (server) server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error && error.stack ? error.stack : String(error));
  process.exit(1);
});
