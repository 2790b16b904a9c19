#!/usr/bin/env python3
"""The catalogue's build step refuses a faulty PO file, naming the file and line of the fault.

  check-po-faults.py <po-tables.py> <scratch folder>

Runs po-tables.py on the small PO files beside this script against template.pot, one row of
CASES each, and requires its exit code and, for a fault, "error: <file>:<line>: " and the words
that name the fault. A faulty file in the "cxx" mode (the build's) writes no tables either.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATE = os.path.join(HERE, "template.pot")

# (row, mode, PO file, where the fault is: (file, line) or None for none, words of the message)
CASES = [
    ("complete and well formed", "check", "good.po", None, None),
    ("complete and well formed, tables written", "cxx", "good.po", None, None),
    ("placeholder renamed", "check", "bad-placeholder.po", ("bad-placeholder.po", 12), "placeholders"),
    ("brace that is no placeholder", "check", "stray-brace.po", ("stray-brace.po", 12), "brace"),
    ("access key doubled", "check", "doubled-access-key.po", ("doubled-access-key.po", 8), "access key"),
    ("access key lost", "check", "lost-access-key.po", ("lost-access-key.po", 8), "access key"),
    ("access key on a blank", "check", "access-key-on-a-blank.po", ("access-key-on-a-blank.po", 8), "before a letter"),
    ("access key the English has not", "check", "access-key-not-in-english.po",
     ("access-key-not-in-english.po", 16), "where the English has none"),
    ("empty translation", "check", "empty-translation.po", ("empty-translation.po", 15), "no finished translation"),
    ("fuzzy translation", "check", "fuzzy.po", ("fuzzy.po", 12), "no finished translation"),
    ("template text missing", "check", "missing-entry.po", ("template.pot", 11), "no entry for 'Range {range}'"),
    ("stale entry", "check", "stale-entry.po", ("stale-entry.po", 19), "stale"),
    ("second entry for a text", "check", "second-entry.po", ("second-entry.po", 19), "second entry"),
    ("fuzzy translation, in the build", "cxx", "fuzzy.po", ("fuzzy.po", 12), "no finished translation"),
]


def run(tables, scratch, row):
    name, mode, po, where, words = row
    po_path = os.path.join(HERE, po)
    out = os.path.join(scratch, os.path.splitext(po)[0] + ".cpp")
    if os.path.exists(out):
        os.remove(out)
    args = [sys.executable, tables, mode] + ([out] if mode == "cxx" else []) + [TEMPLATE, po_path]
    result = subprocess.run(args, capture_output=True, text=True)
    faults = []
    if where is None:
        if result.returncode != 0:
            faults.append(f"refused a good file: {result.stderr.strip()}")
        if mode == "cxx" and not os.path.exists(out):
            faults.append("wrote no tables")
    else:
        place = f"error: {os.path.join(HERE, where[0])}:{where[1]}: "
        if result.returncode != 1:
            faults.append(f"exit code {result.returncode}, not 1")
        if not result.stderr.startswith(place):
            faults.append(f"the message does not begin with {place!r}: {result.stderr.strip()!r}")
        if words not in result.stderr:
            faults.append(f"the message does not say {words!r}: {result.stderr.strip()!r}")
        if mode == "cxx" and os.path.exists(out):
            faults.append("wrote tables from a faulty file")
    return [f"{name}: {fault}" for fault in faults]


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    tables, scratch = argv[1], argv[2]
    os.makedirs(scratch, exist_ok=True)
    faults = []
    for row in CASES:
        found = run(tables, scratch, row)
        print(("FAIL " if found else "PASS ") + row[0])
        faults += found
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
