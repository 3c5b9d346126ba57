#!/usr/bin/env python3
"""Writes assets/pages/licences.html, the page the settings page's "Licences" link opens:
what of the game comes from elsewhere, its licence and its attribution, with the full
texts from assets/licences/ and assets/fonts/. Run it again after changing any of them:

    python3 tools/make_licences_page.py
"""
import html
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Heading, what it is, and the licence files whose full text follows.
PARTS = [
    ("Country data: world-countries 5.1.0",
     "The capitals, currencies, continents, borders and areas behind the Flags, World Capitals and Geography "
     "questions, by Mohammed Le Doze and contributors, under the Open Database License 1.0.",
     ["licences/world-countries.txt"]),
    ("Flags: flag-icons 7.5.0",
     "The flag of every country, by Panayiotis Lipiridis and contributors, under the MIT License.",
     ["licences/flag-icons.txt"]),
    ("Fonts: DejaVu Sans 2.37",
     "The game's typeface: Bitstream Vera licence, DejaVu changes in the public domain.",
     ["fonts/DejaVu-LICENSE.txt"]),
    ("Fonts: Droid Sans Fallback",
     "The fall-back for Chinese, Japanese and Korean characters, under the Apache License 2.0.",
     ["fonts/DroidSansFallback-LICENSE.txt", "fonts/Apache-2.0.txt"]),
]


def main():
    out = ['<!doctype html>', '<html lang="en">', '<head>', '<meta charset="utf-8">',
           '<meta name="viewport" content="width=device-width, initial-scale=1">', '<title>Trivium: licences</title>',
           '<link rel="stylesheet" href="page.css">',
           '<style>pre { white-space: pre-wrap; font-size: 0.8em; color: #C7D2FE; }</style>', '</head>', '<body>',
           '<main>', '<h1>Licences</h1>',
           '<p class="lead">Trivium is free software under the MIT (Expat) licence. These parts come from '
           'elsewhere, each with its own licence; this page is written from the licence files that ship with '
           'the game.</p>']
    for heading, what, files in PARTS:
        out.append('<h2>%s</h2>' % html.escape(heading))
        out.append('<p>%s</p>' % html.escape(what))
        for name in files:
            with open(os.path.join(ROOT, "assets", name), encoding="utf-8") as f:
                out.append('<pre>%s</pre>' % html.escape(f.read().strip()))
    out += ['</main>', '</body>', '</html>', '']
    path = os.path.join(ROOT, "assets", "pages", "licences.html")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))
    print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
