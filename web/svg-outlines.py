#!/usr/bin/python3
"""Turns the text of an SVG picture into outlines of Liberation Sans, for the page's copies of the
artwork: svg-outlines.py <font-dir> <in.svg> <out.svg>.

An SVG picture shown by <img> can use only the fonts installed on the device, and a phone or
tablet has no Arial and no Liberation Sans: there each picture's text would fall back to
another face, wider or narrower, and be cut off. Drawn as outlines it looks the same everywhere.

Each <text> becomes a <g> of glyphs placed as a browser places them: Arial is Liberation Sans
(the same metrics), each glyph advances by its width, pairs are kerned as the font's GPOS
'kern' feature says (the only positioning a browser applies to these texts by default), spaces
collapse as in SVG, and text-anchor moves the whole line. Each glyph's outline is written
once, in font units, and used where it stands. A text feature the pictures do not use (a
tspan with its own x or y, dx, dy, rotate, letter-spacing, another family) stops the build
rather than being drawn wrong.

Given several pictures, it writes them as one sheet instead: svg-outlines.py <font-dir> <out.svg>
<in.svg>... Each picture is a nested <svg> named by its file (ad0.svg is #ad0), shown only when
the sheet's address names it (<img src="pictures.svg#ad0">), and drawn as its own file would be
in the same box. The glyphs' outlines are written once for the whole sheet: a picture shown by
<img> can share nothing with another file, and the pictures' text is most of their weight. A
language's copy of a picture (banner_t.de.svg) has the English one's name in its sheet."""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

SVG = 'http://www.w3.org/2000/svg'
ElementTree.register_namespace('', SVG)
ElementTree.register_namespace('xlink', 'http://www.w3.org/1999/xlink')
# The families the pictures may name, all drawn with Liberation Sans.
FAMILIES = {'arial', 'liberation sans', 'sans-serif'}
FONT_ATTRIBUTES = ('font-family', 'font-size', 'font-weight', 'font-style', 'text-anchor')
UNSUPPORTED = ('x', 'y', 'dx', 'dy', 'rotate', 'textLength', 'lengthAdjust', 'letter-spacing',
               'word-spacing', 'style', 'font', 'font-variant', 'font-stretch', 'writing-mode',
               'dominant-baseline', 'alignment-baseline', 'baseline-shift', 'xml:space')


def tag(element):
    return element.tag.split('}', 1)[-1]


def fail(message):
    sys.exit(f'svg-outlines.py: {message}')


class Face:
    """One face of Liberation Sans: its glyphs' advances, kerning and outlines."""

    def __init__(self, path, key):
        self.font = TTFont(path)
        self.key = key
        self.units = self.font['head'].unitsPerEm
        self.cmap = self.font.getBestCmap()
        self.advances = self.font['hmtx'].metrics
        self.glyphs = self.font.getGlyphSet()
        self.pairs, self.classes = self._kerning()

    def _kerning(self):
        """The 'kern' feature's pair adjustments (x advance of the first glyph): single pairs,
        and class pairs as (first glyph's coverage, class definitions, values)."""
        pairs = {}
        classes = []
        table = self.font['GPOS'].table
        lookups = set()
        for record in table.FeatureList.FeatureRecord:
            if record.FeatureTag == 'kern':
                lookups.update(record.Feature.LookupListIndex)
        for index in sorted(lookups):
            lookup = table.LookupList.Lookup[index]
            subtables = lookup.SubTable
            if lookup.LookupType == 9:
                subtables = [extension.ExtSubTable for extension in subtables]
            for subtable in subtables:
                if subtable.Format == 1:
                    for first, pair_set in zip(subtable.Coverage.glyphs, subtable.PairSet):
                        for record in pair_set.PairValueRecord:
                            value = getattr(record.Value1, 'XAdvance', 0) if record.Value1 else 0
                            pairs.setdefault((first, record.SecondGlyph), value)
                elif subtable.Format == 2:
                    classes.append((set(subtable.Coverage.glyphs), subtable.ClassDef1.classDefs,
                                    subtable.ClassDef2.classDefs, subtable.Class1Record))
        return pairs, classes

    def kern(self, first, second):
        """The kerning between two glyphs, in font units: the first lookup that has the pair wins."""
        if (first, second) in self.pairs:
            return self.pairs[(first, second)]
        for coverage, class1, class2, records in self.classes:
            if first in coverage:
                value = records[class1.get(first, 0)].Class2Record[class2.get(second, 0)].Value1
                return getattr(value, 'XAdvance', 0) if value else 0
        return 0

    def glyph(self, character):
        name = self.cmap.get(ord(character))
        if name is None:
            fail(f'Liberation Sans has no glyph for {character!r}')
        return name

    def outline(self, name):
        """The glyph's outline in whole font units, y down as in SVG."""
        pen = CompactPathPen(self.glyphs)
        self.glyphs[name].draw(pen)
        return pen.path()


class CompactPathPen(BasePen):
    """SVG path data of a glyph, short: relative commands, whole font units (a unit is under a
    hundredth of a pixel at the pictures' sizes), y flipped, no separator a sign makes needless."""

    def __init__(self, glyph_set):
        super().__init__(glyph_set)
        self.parts = []
        self.at = (0, 0)
        self.start = (0, 0)

    def _relative(self, command, *points):
        numbers = []
        x, y = self.at
        for point in points:
            px, py = round(point[0]), -round(point[1])
            numbers += [px - x, py - y]
        self.at = (round(points[-1][0]), -round(points[-1][1]))
        text = command
        for value in numbers:
            if text[-1].isdigit() and value >= 0:
                text += ' '
            text += str(value)
        self.parts.append(text)

    def _moveTo(self, point):
        self._relative('m', point)
        self.start = self.at

    def _lineTo(self, point):
        self._relative('l', point)

    def _qCurveToOne(self, control, point):
        self._relative('q', control, point)

    def _curveToOne(self, control1, control2, point):
        self._relative('c', control1, control2, point)

    def _closePath(self):
        # A closed subpath leaves the current point at its start.
        self.parts.append('z')
        self.at = self.start

    def _endPath(self):
        self.at = self.start

    def path(self):
        return ''.join(self.parts)


def number(value):
    text = f'{value:.2f}'.rstrip('0').rstrip('.')
    return '0' if text == '-0' else text


def collapse(runs):
    """SVG's default white space over the whole line: tabs and newlines become spaces, runs of
    spaces one, and the line loses its leading and trailing spaces. Runs are (text, style) pairs."""
    out = []
    last_space = True  # at the line's start a space goes
    for text, style in runs:
        kept = []
        for character in re.sub(r'[\t\n\r]', ' ', text):
            if character == ' ' and last_space:
                continue
            kept.append(character)
            last_space = character == ' '
        out.append([''.join(kept), style])
    for run in reversed(out):
        run[0] = run[0].rstrip(' ')
        if run[0]:
            break
    return [(text, style) for text, style in out if text]


class Outliner:
    def __init__(self, font_dir):
        self.font_dir = font_dir
        self.faces = {}
        self.used = {}  # glyph id -> outline, in order of first use

    def face(self, style):
        family = style.get('font-family', 'Arial').strip().strip('\'"').lower()
        if family not in FAMILIES:
            fail(f'font-family {style.get("font-family")!r} is not Arial or Liberation Sans')
        bold = style.get('font-weight', 'normal') in ('bold', 'bolder', '600', '700', '800', '900')
        italic = style.get('font-style', 'normal') in ('italic', 'oblique')
        name = {(False, False): 'Regular', (True, False): 'Bold', (False, True): 'Italic',
                (True, True): 'BoldItalic'}[(bold, italic)]
        if name not in self.faces:
            self.faces[name] = Face(f'{self.font_dir}/LiberationSans-{name}.ttf', name[0] + name[-1].lower())
        return self.faces[name]

    def glyph_id(self, face, name):
        key = f'{face.key}-{re.sub(r"[^A-Za-z0-9]", "_", name)}'
        if key not in self.used:
            self.used[key] = face.outline(name)
        return key

    def runs(self, element, style, paint):
        """The element's text as (text, (style, paint)) runs, its tspans' included, in order;
        paint is what the tspans around a run set besides the font (its fill)."""
        style = dict(style)
        for name in FONT_ATTRIBUTES:
            if element.get(name) is not None:
                style[name] = element.get(name)
        runs = [(element.text or '', (style, paint))]
        for child in element:
            if tag(child) != 'tspan':
                fail(f'<{tag(child)}> inside <text> is not supported')
            for name in UNSUPPORTED:
                if child.get(name) is not None:
                    fail(f'a <tspan> with {name} is not supported')
            child_paint = dict(paint)
            child_paint.update((name, value) for name, value in child.attrib.items() if name not in FONT_ATTRIBUTES)
            runs.extend(self.runs(child, style, child_paint))
            runs.append((child.tail or '', (style, paint)))
        return runs

    def replace(self, text, inherited):
        """A <g> drawing the <text> element `text` as outlines."""
        for name in UNSUPPORTED:
            if name not in ('x', 'y') and text.get(name) is not None:
                fail(f'a <text> with {name} is not supported')
        style = dict(inherited)
        for name in FONT_ATTRIBUTES:
            if text.get(name) is not None:
                style[name] = text.get(name)
        runs = collapse(self.runs(text, inherited, {}))
        # Each glyph as (face, glyph name, x in px, size, paint of its tspan).
        placed = []
        x = 0.0
        previous = None
        for run_text, (run_style, paint) in runs:
            face = self.face(run_style)
            size = float(run_style.get('font-size', '16'))
            scale = size / face.units
            for character in run_text:
                name = face.glyph(character)
                # Kerning applies within one face only, as a browser shapes each run on its own.
                if previous is not None and previous[0] is face:
                    x += face.kern(previous[1], name) * scale
                placed.append((face, name, x, size, paint))
                x += face.advances[name][0] * scale
                previous = (face, name)
        anchor = style.get('text-anchor', 'start')
        shift = {'start': 0.0, 'middle': -x / 2, 'end': -x}.get(anchor)
        if shift is None:
            fail(f'text-anchor {anchor!r} is not supported')
        origin_x = float(text.get('x', '0')) + shift
        origin_y = float(text.get('y', '0'))

        group = ElementTree.Element(f'{{{SVG}}}g')
        for name, value in text.attrib.items():
            if name not in FONT_ATTRIBUTES and name not in ('x', 'y'):
                group.set(name, value)
        # Glyphs of one paint and size share a scaled group; each glyph is a <use> of its outline.
        current = None
        for face, name, glyph_x, size, paint in placed:
            key = (size, tuple(sorted(paint.items())))
            if current is None or current[0] != key:
                holder = ElementTree.SubElement(group, f'{{{SVG}}}g', dict(paint))
                scale = size / face.units
                holder.set('transform', f'translate({number(origin_x)} {number(origin_y)}) scale({scale:.6g})')
                current = (key, holder, scale)
            _, holder, scale = current
            if not self.used.get(self.glyph_id(face, name)):
                continue  # a blank glyph (the space) draws nothing
            ElementTree.SubElement(holder, f'{{{SVG}}}use', {
                'href': f'#{self.glyph_id(face, name)}', 'x': number(glyph_x / scale)})
        return group

    def convert(self, root):
        self._walk(root, {})
        outlines = {key: path for key, path in self.used.items() if path}
        if outlines:
            defs = ElementTree.Element(f'{{{SVG}}}defs')
            for key, path in outlines.items():
                ElementTree.SubElement(defs, f'{{{SVG}}}path', {'id': key, 'd': path})
            root.insert(0, defs)

    def _walk(self, element, inherited):
        style = dict(inherited)
        for name in FONT_ATTRIBUTES:
            if element.get(name) is not None:
                style[name] = element.get(name)
        for index, child in enumerate(list(element)):
            if tag(child) == 'text':
                replacement = self.replace(child, style)
                replacement.tail = child.tail
                element[index] = replacement
            else:
                self._walk(child, style)
        if tag(element) == 'g':
            for name in FONT_ATTRIBUTES:
                element.attrib.pop(name, None)


def picture_name(path):
    """A picture's name in its sheet: its file's, without the language a translated copy's name
    carries (banner_t.de.svg is #banner_t in the German banners' sheet)."""
    name = os.path.splitext(os.path.basename(path))[0]
    name = re.sub(r'\.[a-z]{2,3}$', '', name)
    if not re.fullmatch(r'[A-Za-z][A-Za-z0-9_]*', name):
        fail(f'{path}: a picture in a sheet is named by its file, which must be a plain name')
    return name


def own_ids(root, name):
    """Prefixes the picture's own ids (and what refers to them) with its name, so that the
    pictures of one sheet cannot take each other's gradients."""
    ids = {element.get('id') for element in root.iter() if element.get('id')}
    if not ids:
        return
    reference = re.compile(r'(url\(#|^#)(' + '|'.join(re.escape(i) for i in sorted(ids, key=len, reverse=True)) + r')\b')
    for element in root.iter():
        for attribute, value in element.attrib.items():
            if attribute == 'id':
                element.set(attribute, f'{name}-{value}')
            elif '#' in value:
                element.set(attribute, reference.sub(lambda m: f'{m.group(1)}{name}-{m.group(2)}', value))


def sheet(font_dir, in_paths):
    """The pictures as one sheet, their glyphs shared: see the module's description."""
    outliner = Outliner(font_dir)
    root = ElementTree.Element(f'{{{SVG}}}svg')
    # Only the picture the address names is drawn; the rest, and the glyphs, only lend themselves.
    style = ElementTree.SubElement(root, f'{{{SVG}}}style')
    style.text = 'svg svg:not(:target){display:none}'
    names = set()
    for path in in_paths:
        name = picture_name(path)
        if name in names:
            fail(f'two pictures named {name}')
        names.add(name)
        picture = ElementTree.parse(path).getroot()
        if tag(picture) != 'svg':
            fail(f'{path} is not an SVG picture')
        if picture.get('viewBox') is None:
            fail(f'{path} has no viewBox: in a sheet a picture is scaled to its box by it')
        if any(tag(element) == 'svg' for element in picture.iter() if element is not picture):
            fail(f'{path} holds an <svg> of its own, which the sheet would hide')
        own_ids(picture, name)
        outliner._walk(picture, {})
        # As its own file fills the <img>'s box, so does the picture the sheet's box.
        for attribute in ('width', 'height', 'version', 'baseProfile'):
            picture.attrib.pop(attribute, None)
        picture.set('id', name)
        picture.set('width', '100%')
        picture.set('height', '100%')
        root.append(picture)
    outlines = {key: path for key, path in outliner.used.items() if path}
    defs = ElementTree.Element(f'{{{SVG}}}defs')
    for key, path in outlines.items():
        ElementTree.SubElement(defs, f'{{{SVG}}}path', {'id': key, 'd': path})
    root.insert(1, defs)
    return ElementTree.ElementTree(root)


def main():
    if len(sys.argv) < 4:
        sys.exit('usage: svg-outlines.py <font-dir> <in.svg> <out.svg>\n'
                 '       svg-outlines.py <font-dir> <out.svg> <in.svg> <in.svg>...   (a sheet)')
    font_dir = sys.argv[1]
    if len(sys.argv) == 4:
        in_path, out_path = sys.argv[2:]
        tree = ElementTree.parse(in_path)
        root = tree.getroot()
        if tag(root) != 'svg':
            fail(f'{in_path} is not an SVG picture')
        Outliner(font_dir).convert(root)
    else:
        out_path = sys.argv[2]
        tree = sheet(font_dir, sys.argv[3:])
    # Written aside and moved into place, so a failed run leaves no half picture.
    temporary = out_path + '.tmp'
    tree.write(temporary, encoding='utf-8', xml_declaration=True)
    os.replace(temporary, out_path)


main()
