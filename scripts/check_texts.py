#!/usr/bin/env python3
"""The text catalogue: every `Text Name{id, "English"}` in the texts.h files (and the *_texts.h of a folder with several) below a folder.
  check_texts.py SRC                fails when two definitions share an id, or when a translated text is loaded
                                    and then formatted (format the `Text` itself: a translation whose
                                    conversions do not fit its values then gives way to the English)
  check_texts.py SRC --template F   also writes the translators' template F (a Qt .ts file keyed by id)"""
import html
import re
import sys
from pathlib import Path

LOADED_PATTERN = re.compile(r'\b(?:Q?Sprintf|fmt::sprintf)\(\s*CLoadStr\(')
DEFINITION = re.compile(r'Text\s+(\w+)\s*\{\s*(\d+)\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\}', re.S)


def catalogue(src: Path):
    for file in sorted(src.rglob("*texts.h")):
        for name, number, literal in DEFINITION.findall(file.read_text()):
            english = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', literal))
            english = bytes(english, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")
            yield int(number), name, english, file.relative_to(src).as_posix()


def main():
    src = Path(sys.argv[1])
    seen, problems, entries = {}, [], []
    for number, name, english, where in catalogue(src):
        if number in seen:
            problems.append(f"text id {number}: {name} in {where} and {seen[number]}")
        seen[number] = f"{name} in {where}"
        entries.append((number, english))
    for file in sorted(list(src.rglob("*.cpp")) + list(src.rglob("*.h"))):
        if file.relative_to(src).as_posix() == "platform/base/format.h":
            continue  # where the Text form loads its translation and falls back
        for number, line in enumerate(file.read_text().splitlines(), 1):
            if LOADED_PATTERN.search(line):
                problems.append(f"{file.relative_to(src).as_posix()}:{number}: a loaded text formatted; "
                                "format the Text itself, so that a translation that does not fit gives way to the English")
    for problem in problems:
        print(problem)
    if "--template" in sys.argv:
        out = Path(sys.argv[sys.argv.index("--template") + 1])
        lines = ['<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE TS>", '<TS version="2.1">', "<context>",
                 "<name></name>"]
        for number, english in sorted(entries):
            lines += [f'<message id="{number}">', f"<source>{html.escape(english)}</source>",
                      '<translation type="unfinished"></translation>', "</message>"]
        lines += ["</context>", "</TS>", ""]
        out.write_text("\n".join(lines), encoding="utf-8")
        print(f"{len(entries)} texts written to {out}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
