/*
 * Holds the default stylesheet as text and puts it into the site directory when no stylesheet is
 * there. The writing goes through a second name in the same directory: create, append, sync,
 * close, then rename without replacing. Each step relies on the one before it, because a file
 * under the live name is taken as finished and is left alone by later runs.
 */
#include "web/stylesheet.h"

namespace {

// Differs from the live name, so a file left here by a cut run does not pass for the stylesheet in
// the existence test.
constexpr const char* kPartialStylesheet = "tolvera.css~";

// Calm and legible on a phone and on a desktop without touching the markup.
// The pages have no doctype, so browsers lay them out in quirks mode: tables
// do not inherit the text size there, hence the rules for them.
constexpr std::string_view kDefault = R"~(/* tolvera.css: how the Tolvera pages look.
   Tolvera writes this file only when it is missing and never changes it:
   edit it as you like; delete it to get the default back at the next run. */

html {
  --text-font: system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans", sans-serif;
  -webkit-text-size-adjust: 100%;
  text-size-adjust: 100%;
  color-scheme: light;
}

body {
  box-sizing: border-box;
  max-width: 52rem;
  margin: 0 auto;
  padding: 1rem;
  background: #fcfcfa;
  color: #1f2328;
  font-family: var(--text-font);
  font-size: 1.0625rem;
  line-height: 1.55;
  overflow-wrap: break-word;
}

h1 {
  font-size: 1.75rem;
  line-height: 1.25;
  margin: 0.5em 0;
  text-wrap: balance;
}

a { color: #0b57d0; }
a:visited { color: #6b3fa0; }

hr {
  border: 0;
  border-top: 1px solid #d0d7de;
  margin: 1.25rem 0;
}

img { max-width: 100%; height: auto; }

/* Quirks mode puts the bullet of an item outside a list inside it. */
li { list-style-position: outside; margin: 0 0 0 1.25rem; padding: 0.3rem 0; }

/* The pages' own colours, kept in spirit but dark enough to read. */
font[color] { color: inherit; }
font[color="red" i] { color: #a4262c; }
font[color="green" i] { color: #1d6b3a; }
/* Small print stays at the reading size, set off by a quieter colour. */
font[size] { font-size: 1rem; color: #525a63; }

pre, tt, code {
  font-family: ui-monospace, "DejaVu Sans Mono", "Liberation Mono", Menlo, monospace;
  font-size: 1rem;
}
pre {
  white-space: pre-wrap;
  overflow-wrap: anywhere;
}

input, select, textarea, button {
  font-family: var(--text-font);
  font-size: 1rem;
  line-height: 1.3;
}
input[type="text"], input[type="submit"], input[type="reset"], input[type="button"], select, textarea, button {
  box-sizing: border-box;
  max-width: 100%;
  min-height: 2.75rem;
  margin: 0.25rem 0;
  padding: 0.45rem 0.75rem;
  border: 1px solid #8c959f;
  border-radius: 0.375rem;
  background: #ffffff;
  color: #1f2328;
  vertical-align: middle;
}
input[type="submit"], input[type="button"], button {
  border-color: #0b57d0;
  background: #0b57d0;
  color: #ffffff;
  cursor: pointer;
}
input[type="reset"] { background: #eef1f4; cursor: pointer; }
input[type="radio"] {
  width: 1.5rem;
  height: 1.5rem;
  margin: 0.4rem 0.4rem 0.4rem 0;
  vertical-align: middle;
}
textarea { width: 100%; }
/* The payment choices: each radio button and its label a row of their own. */
menu {
  display: grid;
  grid-template-columns: auto 1fr;
  column-gap: 0.25rem;
  align-items: center;
  justify-items: start;
  width: fit-content;
  margin: 0.5rem auto;
  padding: 0;
  text-align: left;
}

table {
  border-collapse: collapse;
  width: 100%;
  margin: 0.5rem 0;
  color: inherit;
  font-size: inherit;
  line-height: inherit;
}
td, th {
  border: 1px solid #c5ccd3;
  padding: 0.5rem 0.6rem;
  text-align: left;
  vertical-align: top;
  overflow-wrap: anywhere;
}

/* A phone: one column, every field and button as wide as the screen, and
   each row of the search results a block of its own. */
@media (max-width: 40rem) {
  body { padding: 0.75rem; }
  h1 { font-size: 1.5rem; }
  input[type="text"], input[type="submit"], input[type="reset"], input[type="button"], select, textarea, button {
    display: block;
    width: 100%;
    margin: 0.35rem 0 0.75rem;
  }
  table, tbody, tr, td { display: block; width: auto; }
  table { border: 0; }
  tr {
    border: 1px solid #c5ccd3;
    border-radius: 0.375rem;
    margin: 0 0 0.75rem;
    padding: 0.35rem 0;
  }
  td { border: 0; padding: 0.15rem 0.75rem; }
}
)~";

}  // namespace

// The view points into a constant that lives as long as the program, so callers may keep it. The
// text starts at its opening comment, with no blank line before it, and ends with a line break.
std::string_view DefaultStylesheet() {
  return kDefault;
}

void WriteStylesheetIfMissing(Disk& disk, const SiteDirectory& site) {
  // Both names get the same prefix and so lie side by side, which keeps the rename within one
  // directory. With an empty prefix they are plain "tolvera.css" and "tolvera.css~"; with
  // "/srv/www/" both lie in that directory.
  const std::string stylesheet = site.Name(kStylesheet);
  const std::string partialStylesheet = site.Name(kPartialStylesheet);
  // Existence is the whole test: an empty or edited stylesheet counts too. A change to the default
  // text therefore reaches only sites that have no stylesheet yet.
  if (disk.Exists(stylesheet)) return;
  {
    // The inner block ends the handle's life before the file is renamed or deleted.
    auto partial = disk.Create(partialStylesheet);
    partial->Append(kDefault);
    // The content has to be on the disk before the live name points to it. Otherwise a crash after
    // the rename could leave a short file under that name, and the existence test above would keep
    // it for good.
    partial->Sync();
    partial->Close();
  }
  // One the operator put there meanwhile stays.
  if (!disk.RenameNew(partialStylesheet, stylesheet)) disk.Delete(partialStylesheet);
}
