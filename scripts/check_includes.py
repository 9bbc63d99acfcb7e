#!/usr/bin/env python3
"""Fails when an include points up the floors (docs/architecture.md) or a library below the screens uses
QtWidgets. Usage: check_includes.py SRC_FOLDER"""
import re
import sys
from pathlib import Path

# Top to bottom. A folder may include its own folder and anything ranked below it. Folders of one row share
# a rank only where the row says so; the areas are ranked in their order, each above those after it.
AREAS = ["cogo", "roads", "stakeout", "measure", "gnss", "instruments", "linework", "data", "setup", "coordsys",
         "landxml", "map", "settings", "units"]
PLATFORM = [["widgets"], ["scene"], ["surface", "geodesy", "devices", "xbase"], ["survey"], ["base"]]
WIDGET_FLOORS = {"app", "ui", "platform/widgets"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
WIDGET_INCLUDE = re.compile(r'^\s*#\s*include\s+<(QtWidgets|Q(Widget|Dialog|Label|PushButton|LineEdit|Layout|'
                            r'MainWindow|Application|AbstractButton|ComboBox|MessageBox|TreeView|TableView|'
                            r'ScrollArea|ToolBar|DockWidget|Frame|CheckBox|BoxLayout|GridLayout|FormLayout)\b)', re.M)


def floor_of(path: str):
    """(rank, name, is_widget_floor) of the folder that a path below src/ lies in."""
    parts = path.split("/")
    if parts[0] == "app":
        return (0, "app", True)
    if len(parts) > 1 and parts[0] in AREAS and "ui" in parts[1:-1]:
        return (10 + AREAS.index(parts[0]), parts[0] + "/ui", True)
    if parts[0] == "ui":
        return (50, "ui", True)
    if parts[0] in AREAS:
        return (100 + AREAS.index(parts[0]), parts[0], False)
    if parts[0] == "platform" and len(parts) > 2:
        for rank, row in enumerate(PLATFORM):
            if parts[1] in row:
                same = "platform/" + parts[1]
                return (200 + rank, same, parts[1] == "widgets")
    return None


def main():
    src = Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    problems = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in {".h", ".cpp"}:
            continue
        relative = file.relative_to(src).as_posix()
        own = floor_of(relative)
        if own is None:
            problems.append(f"{relative}: lies in no floor")
            continue
        text = file.read_text(errors="replace")
        for included in INCLUDE.findall(text):
            target = floor_of(included)
            if target is None:
                continue
            if target[1] != own[1] and target[0] <= own[0]:
                problems.append(f"{relative}: includes {included}, which is not below {own[1]}")
        if not own[2] and WIDGET_INCLUDE.search(text):
            problems.append(f"{relative}: uses QtWidgets below the screens")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} includes point up the floors")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
