#!/usr/bin/env python3
"""Writes the downloadable copies of built-in banks, assets/banks/online/*.xml.

The scenes' online and hybrid categories download these from a local bank server that
serves assets/ (see docs/content.md):

    python3 -m http.server 8642 --bind 127.0.0.1 --directory assets

In a downloaded bank a picture is a web link, so each built-in picture name
"landmarks/colosseum" becomes "http://127.0.0.1:8642/Images/landmarks/colosseum.png",
which that server answers from assets/Images/landmarks/colosseum.png. Everything else is copied as it stands, so the
downloaded copy plays like the built-in one. Each downloadable bank has its built-in copy, assets/banks/<name>.xml, which is what it is
made from. Run this again after editing a source bank:

    python3 tools/make_online_banks.py
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SERVER = "http://127.0.0.1:8642"

# Downloadable bank <- built-in bank it is made from.
BANKS = [
    ("capitals", "capitals"),
    ("science_extra", "science_extra"),
]

IMAGE = re.compile(r"<Image>([^<]*)</Image>")


def picture_link(match, source):
    name = match.group(1)
    if len(name) < 2:  # text-only question
        return match.group(0)
    path = os.path.join(ROOT, "assets", "Images", name + ".png")
    if not os.path.isfile(path):
        sys.exit("%s: no picture assets/Images/%s.png to link to" % (source, name))
    return "<Image>%s/Images/%s.png</Image>" % (SERVER, name)


def main():
    out_dir = os.path.join(ROOT, "assets", "banks", "online")
    os.makedirs(out_dir, exist_ok=True)
    for out_name, source_name in BANKS:
        source = os.path.join("assets", "banks", source_name + ".xml")
        with open(os.path.join(ROOT, source), encoding="utf-8") as f:
            text = f.read()
        text = IMAGE.sub(lambda m: picture_link(m, source), text)
        path = os.path.join(out_dir, out_name + ".xml")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
