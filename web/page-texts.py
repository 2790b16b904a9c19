#!/usr/bin/python3
"""Writes one language's texts file for the page, from the page page_html writes in English and in
that language, and the language's catalogue:

    page-texts.py <english.html> <language.html> <catalogue.json> <module.wasm> <out.json>

The page is always sent in English; a texts file holds what another language changes in it, which
page.js applies by element id. The two pages must be the same elements in the same order, with the
same ids; where they differ, the differing element must have an id of its own:

- "lang": the <html> element's language;
- "title": the document's title;
- "elements": {id: {attribute: value, "#": content}}, only what differs from the English; an
  attribute the language's page does not have is null. A content is its text, or, where it marks
  an access key ("E<u>x</u>it"), a list of runs whose odd runs are the underlined letters;
- "catalogue": the language's [source, text, ...] pairs (po-tables.py json), only those whose
  English source the module holds: those are the texts it composes and looks up (the results in
  words, the order, the slip), and a source it does not hold it never asks for.

A difference anywhere else (an element without an id, a structure that differs) stops the build,
with the element's place: the page could not apply it."""
import html.parser
import json
import os
import sys

VOID = {'area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'source', 'track', 'wbr'}


def fail(message):
    sys.exit(f'page-texts.py: {message}')


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag = tag
        self.attrs = dict(attrs)
        self.children = []
        self.parent = parent

    @property
    def id(self):
        return self.attrs.get('id')

    def place(self):
        """Where the element is, for a message: its tag and the nearest ids above it."""
        parts = []
        node = self
        while node is not None:
            parts.append(node.tag + (f'#{node.id}' if node.id else ''))
            node = node.parent
        return ' < '.join(parts)


class Tree(html.parser.HTMLParser):
    def __init__(self, path):
        super().__init__(convert_charrefs=True)
        self.root = Node('#document', [], None)
        self.open = self.root
        with open(path, encoding='utf-8') as source:
            self.feed(source.read())
        self.close()

    def handle_starttag(self, tag, attrs):
        node = Node(tag, [(name, '' if value is None else value) for name, value in attrs], self.open)
        self.open.children.append(node)
        if tag not in VOID:
            self.open = node

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.open = self.open.parent

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if self.open.tag != tag:
            fail(f'</{tag}> closes <{self.open.tag}> ({self.open.place()})')
        self.open = self.open.parent

    def handle_data(self, data):
        self.open.children.append(data)


def own_content(node):
    """What an element shows of its own: its texts and the elements inside it that have no id (as
    tag, attributes and content); an element with an id stands for itself, compared on its own."""
    content = []
    for child in node.children:
        if isinstance(child, str):
            content.append(child)
        elif child.id:
            content.append(('#', child.id))
        else:
            content.append((child.tag, tuple(sorted(child.attrs.items())), tuple(own_content(child))))
    return tuple(content)


def runs(node, content):
    """The content as the texts file holds it: a text, or runs with the access key's letter underlined."""
    if all(isinstance(part, str) for part in content):
        return ''.join(content)
    out = ['']
    for part in content:
        if isinstance(part, str):
            out[-1] += part
        elif part[0] == 'u' and not part[1] and all(isinstance(p, str) for p in part[2]):
            out += [''.join(part[2]), '']
        else:
            fail(f'{node.place()}: its content differs and is more than a text with its access key: '
                 'give the element that differs an id of its own')
    return out


class Differ:
    def __init__(self):
        self.lang = None
        self.title = None
        self.elements = {}

    def compare(self, english, other):
        """Both pages: every element with an id by its id, the same ids in the same order, and the
        elements outside them alike but for the page's language and title."""
        ids = [[node.id for node in with_ids(page)] for page in (english, other)]
        if ids[0] != ids[1]:
            at = next((i for i, (a, b) in enumerate(zip(*ids)) if a != b), min(map(len, ids)))
            fail(f'the pages have other elements with ids, from the {at + 1}th on: '
                 f'{ids[0][at:at + 1]} in English, {ids[1][at:at + 1]} in the language')
        for a, b in zip(with_ids(english), with_ids(other)):
            if a.tag != b.tag:
                fail(f'{a.place()} is a {b.tag} in the language')
            self.element(a, b)
        self.outside(english, other)

    def element(self, english, other):
        changes = {}
        for name in sorted(set(english.attrs) | set(other.attrs)):
            if english.attrs.get(name) != other.attrs.get(name):
                changes[name] = other.attrs.get(name)
        if own_content(english) != own_content(other):
            changes['#'] = runs(other, own_content(other))
        if changes:
            self.elements[english.id] = changes

    def outside(self, english, other):
        """An element without an id and not inside one: only the page's language and title may differ."""
        if english.tag != other.tag:
            fail(f'{english.place()} is a {other.tag} in the language')
        for name in sorted(set(english.attrs) | set(other.attrs)):
            if english.attrs.get(name) == other.attrs.get(name):
                continue
            if english.tag == 'html' and name == 'lang':
                self.lang = other.attrs.get(name)
            else:
                fail(f'{english.place()}: its {name} differs and it has no id')
        texts = [''.join(c for c in node.children if isinstance(c, str)) for node in (english, other)]
        if texts[0] != texts[1]:
            if english.tag != 'title':
                fail(f'{english.place()}: a text differs outside any element with an id ({texts[1].strip()!r})')
            self.title = texts[1]
        inside = [[c for c in node.children if not isinstance(c, str) and not c.id] for node in (english, other)]
        if len(inside[0]) != len(inside[1]):
            fail(f'the pages differ in their structure in {english.place()}')
        for a, b in zip(*inside):
            self.outside(a, b)


def with_ids(node):
    """The elements with an id, in document order."""
    for child in node.children:
        if not isinstance(child, str):
            if child.id:
                yield child
            yield from with_ids(child)


def module_pairs(catalogue_path, module_path):
    with open(catalogue_path, encoding='utf-8') as source:
        pairs = json.load(source)
    with open(module_path, 'rb') as source:
        module = source.read()
    kept = []
    for source_text, text in pairs:
        if source_text.encode('utf-8') in module:
            kept += [source_text, text]
    return kept


def main():
    if len(sys.argv) != 6:
        sys.exit('usage: page-texts.py <english.html> <language.html> <catalogue.json> <module.wasm> <out.json>')
    english_path, language_path, catalogue_path, module_path, out_path = sys.argv[1:]
    differ = Differ()
    differ.compare(Tree(english_path).root, Tree(language_path).root)
    if not differ.lang:
        fail(f'{language_path} is not in a language of its own (<html lang>)')
    texts = {'lang': differ.lang}
    if differ.title is not None:
        texts['title'] = differ.title
    texts['elements'] = differ.elements
    texts['catalogue'] = module_pairs(catalogue_path, module_path)
    # Written aside and moved into place, so that a failed run leaves no half file.
    with open(out_path + '.tmp', 'w', encoding='utf-8') as out:
        json.dump(texts, out, ensure_ascii=False, separators=(',', ':'))
    os.replace(out_path + '.tmp', out_path)


main()
