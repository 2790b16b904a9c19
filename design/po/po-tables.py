#!/usr/bin/env python3
"""The catalogue's build step: reads the template and every language's PO file, checks each, and
writes the constant tables both faces read.

  po-tables.py check <template.pot> <xx.po>...          check only
  po-tables.py cxx <out.cpp> <template.pot> <xx.po>...  the C++ tables (design/catalogue.h)
  po-tables.py json <out.json> <template.pot> <xx.po>   one language's pairs, for the page

A PO file is refused, with its file and line, for: an entry the template lacks (stale), an empty
or fuzzy translation, a "{name}" placeholder that the English has not (or the reverse), or an
access key ("&") that is missing, doubled or not before a letter; and for a template text it lacks,
with the template's file and line of that text.
"""
import json
import os
import re
import sys

PLACEHOLDER = re.compile(r"\{([a-z0-9_]+)\}")


class Failure(Exception):
    pass


def unquote(text, where):
    if not (text.startswith('"') and text.endswith('"')):
        raise Failure(f"{where}: expected a quoted string")
    body = text[1:-1]
    out = []
    i = 0
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    while i < len(body):
        c = body[i]
        if c == "\\":
            if i + 1 >= len(body) or body[i + 1] not in escapes:
                raise Failure(f"{where}: unknown escape in a string")
            out.append(escapes[body[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_po(path):
    """The entries of a PO file: (msgid, msgstr, line of msgid, fuzzy), header apart."""
    entries = []
    current = None
    field = None
    fuzzy = False
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")

    def finish():
        nonlocal current
        if current is not None and current["msgid"] != "":
            entries.append(current)
        current = None

    for number, raw in enumerate(lines, 1):
        line = raw.strip()
        where = f"{path}:{number}"
        if line == "":
            finish()
            field = None
            fuzzy = False
        elif line.startswith("#,"):
            fuzzy = fuzzy or "fuzzy" in line
        elif line.startswith("#"):
            continue
        elif line.startswith("msgctxt") or line.startswith("msgid_plural"):
            raise Failure(f"{where}: contexts and plurals are not used by this catalogue")
        elif line.startswith("msgid "):
            finish()
            current = {"msgid": unquote(line[6:].strip(), where), "msgstr": "", "line": number, "fuzzy": fuzzy}
            field = "msgid"
            fuzzy = False
        elif line.startswith("msgstr "):
            if current is None:
                raise Failure(f"{where}: msgstr without msgid")
            current["msgstr"] = unquote(line[7:].strip(), where)
            current["str_line"] = number
            field = "msgstr"
        elif line.startswith('"'):
            if current is None or field is None:
                raise Failure(f"{where}: a string outside an entry")
            current[field] += unquote(line, where)
        else:
            raise Failure(f"{where}: not a PO line")
    finish()
    return entries


def access_key_fault(source, text):
    if "&" not in source:
        return "&" in text and "an access key (&) where the English has none"
    at = text.find("&")
    if at < 0 or text.count("&") != 1 or at + 1 >= len(text) or not text[at + 1].isalpha():
        return "the access key (&) must stand once, before a letter"
    return None


def check(template, po):
    wanted = {e["msgid"]: e["line"] for e in read_po(template)}
    entries = read_po(po)
    seen = set()
    for e in entries:
        where = f"{po}:{e['line']}"
        source, text = e["msgid"], e["msgstr"]
        if source in seen:
            raise Failure(f"{where}: a second entry for {source!r}")
        seen.add(source)
        if source not in wanted:
            raise Failure(f"{where}: {source!r} is not in the template (a stale entry)")
        if text == "" or e["fuzzy"]:
            raise Failure(f"{where}: {source!r} has no finished translation")
        where = f"{po}:{e.get('str_line', e['line'])}"
        if sorted(PLACEHOLDER.findall(source)) != sorted(PLACEHOLDER.findall(text)):
            raise Failure(
                f"{where}: the placeholders of {text!r} must be those of the English: "
                + (", ".join("{" + p + "}" for p in PLACEHOLDER.findall(source)) or "none")
            )
        if "{" in PLACEHOLDER.sub("", text) or "}" in PLACEHOLDER.sub("", text):
            raise Failure(f"{where}: a brace that is not a placeholder in {text!r}")
        fault = access_key_fault(source, text)
        if fault:
            raise Failure(f"{where}: {fault}, in {text!r}")
    missing = [source for source in wanted if source not in seen]
    if missing:
        raise Failure(
            f"{template}:{wanted[missing[0]]}: {po} has no entry for {missing[0]!r}"
            + (f" and {len(missing) - 1} more" if len(missing) > 1 else "")
        )
    return sorted(((e["msgid"], e["msgstr"]) for e in entries), key=lambda p: p[0].encode("utf-8"))


def cxx_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def language_of(po):
    return os.path.splitext(os.path.basename(po))[0]


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path + ".part", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".part", path)


def cxx(out, template, pos):
    parts = [
        "// Made by design/po/po-tables.py from the PO files: the built-in translations.",
        '#include "design/catalogue.h"',
        "",
        "namespace brolvent::texts {",
        "",
        "namespace {",
        "",
    ]
    names = []
    for po in pos:
        code = language_of(po)
        pairs = check(template, po)
        names.append(code)
        parts.append(f"constexpr Translation catalogue_{code}[] = {{")
        parts += [f"    {{{cxx_string(s)}, {cxx_string(t)}}}," for s, t in pairs]
        parts.append("};")
        parts.append("")
    parts += ["} // namespace", "", "std::span<const Translation> built_in_catalogue(Language language)", "{"]
    parts.append("    switch (language) {")
    for code in names:
        parts.append(f"    case Language::{code}:")
        parts.append(f"        return catalogue_{code};")
    parts += ["    default:", "        return {};", "    }", "}", "", "} // namespace brolvent::texts", ""]
    write_if_changed(out, "\n".join(parts))


def main(argv):
    try:
        if len(argv) >= 3 and argv[1] == "check":
            for po in argv[3:]:
                check(argv[2], po)
        elif len(argv) >= 4 and argv[1] == "cxx":
            cxx(argv[2], argv[3], argv[4:])
        elif len(argv) == 5 and argv[1] == "json":
            pairs = check(argv[3], argv[4])
            write_if_changed(argv[2], json.dumps(pairs, ensure_ascii=False, separators=(",", ":")))
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except (Failure, OSError) as failure:
        print(f"error: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
