#!/usr/bin/python3
"""Writes a language's copy of a picture whose text lines are catalogue texts (the lens types'
banners, the splash logo's line under the name):
localise-svg.py <font-dir> <template.pot> <xx.po> <in.svg> <out.svg> [<name>...].

Each <text> of the picture is one line whose words, its bold <tspan> read as "{mm}", are an
English text of the template; the copy has the PO file's translation there instead, the tspan
kept as it is between the words around "{mm}". A line whose words are one of the names given
(the program's, the maker's) stays as it is. Nothing else of the file changes: same shapes, same
places, same fonts. A line of the picture that the template lacks stops the build, as does a
translated line wider than the picture leaves it: its advance in Liberation Sans (Arial's metrics)
at the line's font size, weight and slant, the tspan in bold, must fit between the line's x and a
right margin as wide as that x; a centred line (text-anchor="middle"), around its x, within the
picture less a margin of its font size on either side. The message then gives the PO file's line
of the translation: word it shorter.
"""
import html
import importlib.util
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

from fontTools.ttLib import TTFont

SVG = "{http://www.w3.org/2000/svg}"
TEXT = re.compile(r"<text\b[^>]*>.*?</text>", re.S)
TSPAN = re.compile(r"(<tspan\b[^>]*>)(.*?)</tspan>", re.S)
MM = "{mm}"


def fail(message):
    sys.exit(f"error: {message}")


def po_tables():
    """design/po/po-tables.py, whose reading and checks of PO files the tables' build uses."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "design", "po", "po-tables.py")
    located = importlib.util.spec_from_file_location("po_tables", path)
    module = importlib.util.module_from_spec(located)
    located.loader.exec_module(module)
    return module


class Face:
    """A face of Liberation Sans: each character's advance, in font units."""

    def __init__(self, path):
        font = TTFont(path)
        self.units = font["head"].unitsPerEm
        self.cmap = font.getBestCmap()
        self.advances = font["hmtx"].metrics

    def width(self, text, size):
        missing = [c for c in text if ord(c) not in self.cmap]
        if missing:
            fail(f"Liberation Sans has no glyph for {missing[0]!r}")
        return sum(self.advances[self.cmap[ord(c)]][0] for c in text) * size / self.units


def words(text):
    """A line's words as SVG shows them: runs of blanks as one, none at either end."""
    return " ".join(text.split())


def picture_width(root):
    view_box = root.get("viewBox")
    if view_box:
        return float(view_box.split()[2])
    return float(root.get("width"))


STYLE = ("font-size", "font-weight", "font-style", "text-anchor")


def text_styles(root):
    """Each <text> element's font size, weight, slant and anchor, inherited from its groups."""
    styles = {}

    def walk(element, inherited):
        style = dict(inherited)
        style.update((name, element.get(name)) for name in STYLE if element.get(name) is not None)
        if element.tag == SVG + "text":
            if not float(style.get("font-size", 0)):
                fail("a text line of the picture has no font size")
            styles[element] = style
        for child in element:
            walk(child, style)

    walk(root, {})
    return [styles[e] for e in root.iter(SVG + "text")]


def room(style, x, width):
    """The width a line may take: from its x to a right margin as wide, or, centred on its x,
    the picture less a margin of the font size on either side."""
    anchor = style.get("text-anchor", "start")
    if anchor == "start":
        return width - 2 * x
    if anchor == "middle":
        return 2 * min(x, width - x) - 2 * float(style["font-size"])
    fail(f"text-anchor {anchor!r} is not supported")


def main(argv):
    if len(argv) < 6:
        print(__doc__, file=sys.stderr)
        return 2
    font_dir, template, po, source, out = argv[1:6]
    names = set(argv[6:])
    tables = po_tables()
    try:
        tables.check(template, po)
        entries = {e["msgid"]: e for e in tables.read_po(po)}
    except tables.Failure as failure:
        fail(failure)
    faces = {}

    def face(bold, italic):
        """Liberation Sans in the weight and slant asked for, read once."""
        style = ("Bold" if bold else "") + ("Italic" if italic else "")
        if style not in faces:
            faces[style] = Face(os.path.join(font_dir, f"LiberationSans-{style or 'Regular'}.ttf"))
        return faces[style]

    with open(source, encoding="utf-8") as f:
        picture = f.read()
    root = ElementTree.fromstring(picture.encode("utf-8"))
    width = picture_width(root)
    styles = text_styles(root)
    lines = TEXT.findall(picture)
    if len(lines) != len(styles):
        fail(f"{source}: its text lines could not be told apart")

    def localised(index, raw):
        element = ElementTree.fromstring(raw.replace("<text", f'<text xmlns="{SVG[1:-1]}"', 1))
        if words("".join(element.itertext())) in names:
            return raw
        spans = list(element)
        if len(spans) > 1 or any(span.tag != SVG + "tspan" or list(span) for span in spans):
            fail(f"{source}: a text line holds more than one plain <tspan>: {raw}")
        english = words((element.text or "") + (MM + (spans[0].tail or "") if spans else ""))
        entry = entries.get(english)
        if entry is None:
            fail(f"{source}: the line {english!r} is not a text of {template}")
        translation = entry["msgstr"]
        if (MM in translation) != bool(spans):
            fail(f"{po}:{entry['str_line']}: {translation!r} must hold {MM} where the picture's line has bold")
        before, _, after = translation.partition(MM)
        style = styles[index]
        size = float(style["font-size"])
        italic = style.get("font-style") in ("italic", "oblique")
        shown = face(style.get("font-weight") == "bold", italic).width(before + after, size)
        if spans:
            shown += face(True, italic).width(spans[0].text or "", size)
        fits = room(style, float(element.get("x", 0)), width)
        if shown > fits:
            fail(
                f"{po}:{entry['str_line']}: the line {translation!r} is {shown:.1f} px wide in {os.path.basename(source)}, "
                f"at {size:g} px, where {fits:g} px fit within its margins: word it shorter"
            )
        opening = raw[: raw.index(">") + 1]
        body = html.escape(before, quote=False)
        if spans:
            tspan = TSPAN.search(raw)
            body += tspan.group(1) + tspan.group(2) + "</tspan>" + html.escape(after, quote=False)
        return opening + body + "</text>"

    written = ""
    end = 0
    for index, match in enumerate(TEXT.finditer(picture)):
        written += picture[end : match.start()] + localised(index, match.group(0))
        end = match.end()
    written += picture[end:]
    part = out + ".part"
    with open(part, "w", encoding="utf-8") as f:
        f.write(written)
    os.replace(part, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
