#!/usr/bin/env python3
"""The layers' fence for quoted includes that the include trees cannot stop.

Each layer compiles against an include tree that holds only the folders it may include,
so `#include "quiz/screen.h"` fails in a layer that does not link the quiz. A quoted
include is first looked for beside the file that includes it, though, and a path may climb
out of a folder with `..`: `#include "../quiz/screen.h"` from src/questions/ or
`#include "core/../platform/posix/paths.h"` from the core find their header all the same.
This resolves every quoted include of the build's sources and of the headers beside them
the way the compiler does (beside the file, then each -iquote and -I folder in order) and
fails when the header found lies outside every folder the file's layer may include.

  check_includes.py BUILD_DIR                   check the whole build (compile_commands.json)
  check_includes.py BUILD_DIR --probe FILE LINE check one line as if it stood in FILE
"""
import json
import os
import re
import shlex
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".cpp", ".cc", ".c", ".h", ".hpp")


def arguments(entry):
    if "arguments" in entry:
        return entry["arguments"]
    return shlex.split(entry["command"])


def search_paths(entry):
    """The -iquote and -I folders of a compile command, in the compiler's order."""
    quote, angle = [], []
    args = arguments(entry)
    i = 0
    while i < len(args):
        arg = args[i]
        for flag, into in (("-iquote", quote), ("-I", angle)):
            if arg == flag and i + 1 < len(args):
                into.append(os.path.join(entry["directory"], args[i + 1]))
                i += 1
                break
            if arg.startswith(flag) and len(arg) > len(flag):
                into.append(os.path.join(entry["directory"], arg[len(flag):]))
                break
        i += 1
    return quote + angle


def allowed_roots(paths, trees):
    """What a file compiled with these folders may include: the targets of the links in each
    layer's include tree, and any other folder on the search path as a whole."""
    roots = set()
    for path in paths:
        real = os.path.realpath(path)
        if os.path.commonpath([os.path.abspath(path), trees]) != trees:
            roots.add(real)
            continue
        for here, dirs, _ in os.walk(path):
            for name in list(dirs):
                full = os.path.join(here, name)
                if os.path.islink(full):
                    roots.add(os.path.realpath(full))
                    dirs.remove(name)
    return roots


def within(path, roots):
    return any(os.path.commonpath([path, root]) == root for root in roots)


def resolve(include, including, paths):
    for folder in [os.path.dirname(including)] + paths:
        candidate = os.path.join(folder, include)
        if os.path.isfile(candidate):
            return candidate
    return None


def check_lines(path, lines, paths, roots):
    faults = []
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        found = resolve(match.group(1), path, paths)
        if found is None:
            continue  # the compiler reports it; nothing reached
        real = os.path.realpath(found)
        beside = os.path.dirname(real) == os.path.dirname(os.path.realpath(path))
        if not beside and not within(real, roots):
            faults.append(f'{path}:{number}: #include "{match.group(1)}" reaches {real}, '
                          "outside every folder this file's layer may include")
    return faults


def main(argv):
    if len(argv) < 2 or (len(argv) > 2 and (argv[2] != "--probe" or len(argv) != 5)):
        print(__doc__.strip().splitlines()[-2:][0], file=sys.stderr)
        print("usage: check_includes.py BUILD_DIR [--probe FILE LINE]", file=sys.stderr)
        return 2
    build = os.path.realpath(argv[1])
    trees = os.path.join(build, "include")
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    # A compiled file is checked with its own search path; a header with that of the first
    # file compiled in its folder.
    by_file = {}
    by_folder = {}
    for entry in entries:
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if os.path.commonpath([source, build]) == build:
            continue  # generated and probe sources
        by_file.setdefault(source, search_paths(entry))
        by_folder.setdefault(os.path.dirname(source), by_file[source])
    if len(argv) == 5:
        probe = os.path.abspath(argv[3])
        paths = by_folder.get(os.path.dirname(os.path.realpath(probe)))
        if paths is None:
            print(f"check_includes: no compiled file in the folder of {probe}", file=sys.stderr)
            return 2
        faults = check_lines(probe, [argv[4]], paths, allowed_roots(paths, trees))
        print("\n".join(faults) if faults else f"allowed: {argv[4]}")
        return 1 if faults else 0
    faults = []
    checked = 0
    roots_of = {}
    for folder, folder_paths in sorted(by_folder.items()):
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not name.endswith(SOURCE_SUFFIXES) or not os.path.isfile(path):
                continue
            paths = by_file.get(path, folder_paths)
            key = tuple(paths)
            if key not in roots_of:
                roots_of[key] = allowed_roots(paths, trees)
            with open(path, encoding="utf-8", errors="replace") as f:
                faults += check_lines(path, f.read().splitlines(), paths, roots_of[key])
            checked += 1
    for fault in faults:
        print(fault)
    print(f"check_includes: {checked} files, {len(faults)} includes outside their layer")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
