#!/usr/bin/env python3
"""Every screenshot a runner script reports must be a PNG of the logical screen size.

    check_screenshots.py NAME OUTPUT.jsonl     (NAME starts each complaint)
"""
import json
import struct
import sys

name, output = sys.argv[1], sys.argv[2]
for line in open(output):
    entry = json.loads(line)
    if "screenshot" not in entry:
        continue
    with open(entry["screenshot"], "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        sys.exit(f"{name}: {entry['screenshot']} is not a PNG")
    size = struct.unpack(">II", head[16:24])
    if size != (1080, 1920):
        sys.exit(f"{name}: {entry['screenshot']} is {size[0]} x {size[1]}, not 1080 x 1920")
