#!/usr/bin/env python3
"""Writes import/html_entities.inc: every named character reference of
HTML5 that ends in ";", sorted by name for a binary search, as the C++
initialisers {"name", "its numeric references"}, "frac13" -> "&#8531;". Python's standard library carries
the list (html.entities.html5), so the table is made from it rather than
typed; run this again only if that list grows.

    python3 import/make_html_entities.py > import/html_entities.inc
"""
import html.entities


def numeric_references(text):
    return "".join("&#%d;" % ord(c) for c in text)


def main():
    names = sorted(name for name in html.entities.html5 if name.endswith(";"))
    print("// Made by import/make_html_entities.py: do not edit by hand.")
    for name in names:
        print('{"%s", "%s"},' % (name[:-1], numeric_references(html.entities.html5[name])))


if __name__ == "__main__":
    main()
