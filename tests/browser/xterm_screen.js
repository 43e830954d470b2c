// Shows what a program sent to its terminal in xterm.js (@xterm/xterm, its
// default theme and renderer) in headless Chromium, and reports every cell
// with the colours the browser resolved for it, one fact per line:
//   cell ROW COLUMN CHARACTER FOREGROUND BACKGROUND   (colours as #rrggbb)
// Usage: node xterm_screen.js BYTES ROWS COLUMNS [SCREENSHOT.png]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {chromium} = require('playwright-core');
const {chromiumOnPath} = require('./chromium_path');

async function main() {
  const [bytesFile, rows, columns, screenshot] = process.argv.slice(2);
  const bytes = fs.readFileSync(bytesFile);
  const xterm = path.join(__dirname, 'node_modules', '@xterm', 'xterm');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvera-xterm-'));
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(),
    headless: true,
    args: [
      '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'
    ],
    viewport: {width: 1000, height: 900},
  });
  try {
    const page = browser.pages()[0] || (await browser.newPage());
    await page.setContent(
        '<!DOCTYPE html><html><body style="margin:0;background:#000"><div id="t"></div></body></html>');
    await page.addStyleTag({path: path.join(xterm, 'css', 'xterm.css')});
    await page.addScriptTag({path: path.join(xterm, 'lib', 'xterm.js')});
    const cells = await page.evaluate(async ({data, rows, columns}) => {
      // No options besides the size: the default theme, as a page that
      // embeds xterm.js without a theme shows it.
      const term = new window.Terminal({rows, cols: columns});
      term.open(document.getElementById('t'));
      await new Promise((resolve) => term.write(Uint8Array.from(data), resolve));
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const hex = (css) => {
        const parts = css.match(/[\d.]+/g).map(Number);
        if (parts.length === 4 && parts[3] === 0) return null;  // transparent: the terminal's background
        return '#' + parts.slice(0, 3).map((v) => v.toString(16).padStart(2, '0')).join('');
      };
      const background = hex(getComputedStyle(document.querySelector('.xterm-viewport')).backgroundColor) || '#000000';
      const foreground = hex(getComputedStyle(document.querySelector('.xterm-rows')).color);
      const out = [];
      document.querySelectorAll('.xterm-rows > div').forEach((rowElement, row) => {
        let column = 0;
        for (const node of rowElement.childNodes) {
          const text = node.textContent;
          const style = node.nodeType === 1 ? getComputedStyle(node) : null;
          const fg = style ? hex(style.color) || foreground : foreground;
          const bg = (style && hex(style.backgroundColor)) || background;
          for (const ch of text) out.push([row + 1, ++column, ch, fg, bg]);
        }
      });
      return out;
    }, {data: [...bytes], rows: Number(rows), columns: Number(columns)});
    for (const [row, column, ch, fg, bg] of cells)
      process.stdout.write(`cell\t${row}\t${column}\t${ch}\t${fg}\t${bg}\n`);
    if (screenshot) await page.locator('.xterm-screen').screenshot({path: screenshot});
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().catch((error) => {
  process.stderr.write(String(error && error.stack || error) + '\n');
  process.exit(1);
});
