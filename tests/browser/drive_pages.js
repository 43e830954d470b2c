// Opens a generated page in headless Chromium and reports, one fact per line
// (fields separated by tabs, tabs and line breaks inside a field written as
// \t, \r and \n), what a visitor would get:
//   form  PAGE INDEX FIELDS.json  fills form INDEX (0-based), submits it and
//                                 prints its action, the confirm text and the
//                                 body the browser posted
//   morph PAGE KEYWORD            answers the keyword prompt, prints the
//                                 prompt, the rows of the result table and
//                                 the markup the script wrote
//   find  PAGE                    follows every "Goto Ad" link and prints
//                                 where it led and which ad stands there
//   text  PAGE                    prints the text the page shows, line by line
//   submit URL INDEX FIELDS.json  fills form INDEX of the page served at URL,
//                                 submits it to its own action (accepting the
//                                 confirm box) and prints each page response
//                                 on the way, where the browser landed and
//                                 the heading it shows there
//   request METHOD URL TYPE BODY COUNT  sends the file BODY as TYPE COUNT
//                                 times, redirects not followed, and prints
//                                 each answer's status and its Location,
//                                 Allow and Retry-After
//   status URL...                 GETs each URL, redirects not followed, and
//                                 prints its status as request does
//   look  PAGE WxH PNG [KEYWORD]  opens the page in a W x H viewport (a phone
//                                 one with touch), answers a prompt with
//                                 KEYWORD, saves a full-page screenshot and
//                                 prints what a reader meets: the widths,
//                                 each text's size and contrast, each control's
//                                 box and each table's box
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
const {chromiumOnPath} = require('./chromium_path');

function field(text) {
  return String(text).replace(/\\/g, '\\\\').replace(/\t/g, '\\t').replace(/\r/g, '\\r').replace(/\n/g, '\\n');
}

function report(...fields) {
  process.stdout.write(fields.map(field).join('\t') + '\n');
}

async function fillFields(form, fields) {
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
}

async function fillForm(page, index, fields) {
  const form = page.locator('form').nth(index);
  await fillFields(form, fields);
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

async function submitForm(context, pageUrl, index, fields) {
  const page = await context.newPage();
  await page.goto(pageUrl);
  await reportCharset(page);
  const form = page.locator('form').nth(index);
  await fillFields(form, fields);
  report('action', await form.getAttribute('action'));
  page.on('dialog', async (dialog) => {
    report('confirm', dialog.type() + ':' + dialog.message());
    await dialog.accept();
  });
  const [landing] = await Promise.all(
      [page.waitForNavigation({waitUntil: 'load'}), form.evaluate((element) => element.requestSubmit())]);
  // The way there, redirects included, oldest first.
  const chain = [];
  for (let request = landing && landing.request(); request; request = request.redirectedFrom()) chain.unshift(request);
  for (const request of chain) {
    const response = await request.response();
    report('response', request.method(), response ? String(response.status()) : '', request.url());
  }
  report('landed', page.url());
  report('heading', await page.evaluate(() => (document.querySelector('h1') || {textContent: ''}).textContent));
}

function reportAnswer(response) {
  const headers = response.headers();
  report(
      'answer', String(response.status()), headers['location'] || '', headers['allow'] || '',
      headers['retry-after'] || '');
}

async function sendRequests(context, method, url, type, bodyFile, count) {
  const data = fs.readFileSync(bodyFile);
  for (let i = 0; i < count; ++i) {
    reportAnswer(await context.request.fetch(url, {
      method,
      headers: type ? {'Content-Type': type} : {},
      data: method === 'POST' ? data : undefined,
      maxRedirects: 0,
    }));
  }
}

async function searchWithPrompt(context, pageUrl, keyword) {
  const page = await context.newPage();
  page.on('dialog', async (dialog) => {
    report('prompt', dialog.type(), dialog.message(), dialog.defaultValue());
    await dialog.accept(keyword);
  });
  // What the script writes into the page, as the parser receives it.
  await page.addInitScript(() => {
    const write = document.write;
    window.writtenMarkup = [];
    document.write = function(...parts) {
      window.writtenMarkup.push(parts.join(''));
      return write.apply(this, parts);
    };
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
  report('written', ...(await page.evaluate(() => window.writtenMarkup)));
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

// What a reader meets, measured in the page itself. Contrast is WCAG's ratio
// of the text's colour to the background behind it: the first opaque
// background among the element and its ancestors (the white canvas at the
// end), translucent ones laid over it in turn.
function measurePage() {
  const parse = (colour) => {
    const parts = colour.match(/[\d.]+/g).map(Number);
    return {r: parts[0], g: parts[1], b: parts[2], a: parts.length > 3 ? parts[3] : 1};
  };
  const over = (top, bottom) => ({
    r: top.r * top.a + bottom.r * (1 - top.a),
    g: top.g * top.a + bottom.g * (1 - top.a),
    b: top.b * top.a + bottom.b * (1 - top.a),
    a: 1,
  });
  const background = (element) => {
    const layers = [];
    for (let at = element; at && at.nodeType === 1; at = at.parentElement) {
      const colour = parse(getComputedStyle(at).backgroundColor);
      if (colour.a > 0) layers.push(colour);
      if (colour.a >= 1) break;
    }
    return layers.reverse().reduce((below, layer) => over(layer, below), {r: 255, g: 255, b: 255, a: 1});
  };
  const luminance = ({r, g, b}) => {
    const linear = (channel) => {
      const c = channel / 255;
      return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const contrast = (element) => {
    const behind = background(element);
    const text = over(parse(getComputedStyle(element).color), behind);
    const [light, dark] = [luminance(text), luminance(behind)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  };
  const visible = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
  const facts = [];
  // Sizes as the reader sees them: CSS pixels times the zoom the browser
  // chose (a phone shows a page without a viewport shrunk to fit).
  const scale = window.visualViewport ? window.visualViewport.scale : 1;
  const px = (value) => (value * scale).toFixed(1);
  facts.push(['width', String(window.innerWidth), String(document.documentElement.scrollWidth), scale.toFixed(3)]);
  // Every text node a reader sees, by the element that holds it.
  const walker = document.createTreeWalker(document.body || document.documentElement, NodeFilter.SHOW_TEXT);
  const holders = new Map();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const holder = node.parentElement;
    if (!holder || /^(SCRIPT|STYLE|TITLE|OPTION|SELECT|TEXTAREA)$/.test(holder.tagName)) continue;
    if (!node.textContent.trim() || !visible(holder)) continue;
    holders.set(holder, (holders.get(holder) || '') + node.textContent);
  }
  const controls = Array.from(document.querySelectorAll('input, select, textarea, button'))
                       .filter((element) => element.type !== 'hidden' && visible(element));
  for (const control of controls) holders.set(control, control.value || control.tagName);
  for (const [holder, text] of holders) {
    facts.push([
      'text', holder.tagName, px(parseFloat(getComputedStyle(holder).fontSize)), contrast(holder).toFixed(2),
      text.trim().replace(/\s+/g, ' ').slice(0, 60)
    ]);
  }
  for (const control of controls) {
    const box = control.getBoundingClientRect();
    facts.push([
      'control', control.tagName + (control.type ? ':' + control.type : ''), control.name || '', px(box.height),
      px(box.width), px(box.left), px(control.parentElement.getBoundingClientRect().width)
    ]);
  }
  for (const table of document.querySelectorAll('table')) {
    const box = table.getBoundingClientRect();
    facts.push(['table', px(box.width), px(box.right), String(table.rows.length)]);
  }
  return facts;
}

async function lookAtPage(context, pageUrl, screenshot, keyword) {
  const page = await context.newPage();
  page.on('dialog', async (dialog) => {
    await (dialog.type() === 'prompt' ? dialog.accept(keyword || '') : dialog.accept());
  });
  await page.goto(pageUrl);
  await page.waitForLoadState('load');
  await page.screenshot({path: screenshot, fullPage: true});
  for (const fact of await page.evaluate(measurePage)) report(...fact);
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
  let pageUrl = /^https?:/.test(pageFile) ? pageFile : pathToFileURL(path.resolve(pageFile)).href;
  const server = charset ? await serveDirectory(path.dirname(path.resolve(pageFile)), charset) : null;
  if (server) pageUrl = `http://127.0.0.1:${server.address().port}/${path.basename(pageFile)}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvera-chromium-'));
  // "look" opens the page in a window of the size given: one narrower than
  // 800 pixels is a phone (a mobile viewport with touch, as a phone's browser).
  let screenOptions = {};
  if (command === 'look') {
    const [width, height] = rest.shift().split('x').map(Number);
    screenOptions = {viewport: {width, height}, isMobile: width < 800, hasTouch: width < 800, deviceScaleFactor: 1};
  }
  const context = await chromium.launchPersistentContext(profile, {
    ...screenOptions,
    executablePath: chromiumOnPath(),
    headless: true,
    args: [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'
    ],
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
    } else if (command === 'submit') {
      await submitForm(context, pageUrl, Number(rest[0]), JSON.parse(fs.readFileSync(rest[1], 'utf8')));
    } else if (command === 'status') {
      for (const url of [pageFile, ...rest]) reportAnswer(await context.request.get(url, {maxRedirects: 0}));
    } else if (command === 'request') {
      await sendRequests(context, pageFile, rest[0], rest[1], rest[2], Number(rest[3]));
    } else if (command === 'look') {
      await lookAtPage(context, pageUrl, rest[0], rest[1]);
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
