// Where Debian's chromium is: the browser the scripts here drive (never
// one that playwright would download).
'use strict';
const fs = require('fs');
const path = require('path');

function chromiumOnPath() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (_) {
    }
  }
  throw new Error('chromium was not found on PATH');
}

module.exports = {chromiumOnPath};
