"""Parses pages as an HTML5 browser does (html5lib) and prints each parse
error, one a line: PAGE <tab> LINE:COLUMN <tab> CODE <tab> ELEMENT."""
import sys

import html5lib

for page in sys.argv[1:]:
    with open(page, "rb") as source:
        data = source.read()
    parser = html5lib.HTMLParser(strict=False)
    # The pages declare no character set; a browser reads them as windows-1252.
    parser.parse(data, transport_encoding="windows-1252")
    for (line, column), code, details in parser.errors:
        element = (details or {}).get("name", "")
        print(f"{page}\t{line}:{column}\t{code}\t{element}")
