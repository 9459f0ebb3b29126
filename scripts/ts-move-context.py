#!/usr/bin/env python3
"""Carries finished translations over to the unfinished messages of a .ts file.

lupdate marks a text unfinished when it moved to another translation context
(a merged Tr per layer) or when its source changed (a %n count in place of a
hand-made singular/plural pair). This fills such messages and leaves every
other message as it is:

  ts-move-context.py TARGET.ts --from OLD.ts [--from OLD2.ts ...]
                     [--map OLDCONTEXT=NEWCONTEXT ...] [--set TEXTS.json]

--from  .ts files to take finished translations from (e.g. the committed file
        before lupdate ran: git show HEAD:res/translations/x_ko.ts > /tmp/x.ts).
        A message takes the translation of the same source text in the same
        context, or in a context that --map sends to its context.
--set   a JSON file {"context": {"source": "translation" | ["form", ...]}} for
        texts whose source changed; a list gives the numerus forms.

Then run the layer's lupdate target once more, so the file is written the way
lupdate writes it (the translation check compares byte for byte), and look at
what is still unfinished:

  ts-move-context.py TARGET.ts --check

exits 1 and lists every message still unfinished.
"""
import argparse
import json
import sys
import xml.etree.ElementTree as ET


def messages(root):
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message


def finished(message):
    translation = message.find("translation")
    return translation is not None and translation.get("type") is None


def copy_translation(target, forms):
    translation = target.find("translation")
    for child in list(translation):
        translation.remove(child)
    translation.text = None
    translation.attrib.pop("type", None)
    if target.get("numerus") == "yes":
        for form in forms:
            ET.SubElement(translation, "numerusform").text = form
    else:
        translation.text = forms[0]


def forms_of(message):
    translation = message.find("translation")
    numerus = translation.findall("numerusform")
    return [form.text or "" for form in numerus] if numerus else [translation.text or ""]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("target")
    parser.add_argument("--from", dest="sources", action="append", default=[])
    parser.add_argument("--map", action="append", default=[])
    parser.add_argument("--set", dest="texts")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    tree = ET.parse(args.target)
    if args.check:
        left = [(c, m.findtext("source")) for c, m in messages(tree.getroot()) if not finished(m)]
        for context, source in left:
            print(f"unfinished: {context}: {source!r}")
        return 1 if left else 0

    moved = dict(item.split("=", 1) for item in args.map)
    known = {}
    for path in args.sources:
        for context, message in messages(ET.parse(path).getroot()):
            if finished(message):
                known.setdefault((moved.get(context, context), message.findtext("source")), forms_of(message))
    if args.texts:
        with open(args.texts, encoding="utf-8") as f:
            for context, texts in json.load(f).items():
                for source, forms in texts.items():
                    known[(context, source)] = forms if isinstance(forms, list) else [forms]

    filled = 0
    for context, message in messages(tree.getroot()):
        if finished(message):
            continue
        forms = known.get((context, message.findtext("source")))
        if forms is not None:
            copy_translation(message, forms)
            filled += 1
    tree.write(args.target, encoding="utf-8", xml_declaration=True)
    print(f"{args.target}: {filled} translations carried over", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
