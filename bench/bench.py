#!/usr/bin/env python3
"""Times trevano against the cost of copying the same bytes.

Generates a deterministic folder of recipes (the seed fixes every byte),
then runs, alternating round by round, `trevano BOOK` with the cookbook name
piped in and the floor: `cat` of the same recipe files into one file in the
same folder. Each round runs both, so the ratio trevano/cat is taken round
by round (a machine whose speed drifts moves both alike); it prints the
median of those ratios with their range, for wall time and for CPU time,
the median times, the bytes read and written, and trevano's peak resident
memory.

    bench/bench.py                      # 20,000 recipes and one 100 MB recipe
    bench/bench.py --recipes 2000 --rounds 9
    bench/bench.py --lint               # trevano-lint on the same recipes, beside
                                        # the build
    bench/bench.py --view               # trevano-view's listing, --check, --html
                                        # and --extract of the built book, each
                                        # paired round by round with the build,
                                        # on the recipes and on recipes rich in
                                        # spans (--spans runs those alone too)
    bench/bench.py --import             # trevano-import of 10,000 generated MealMaster
                                        # recipes, 10,000 MasterCook recipes and
                                        # 10,000 web pages, paired round by round
                                        # against the floor (bench/import_floor.cc:
                                        # the same files written from memory), and
                                        # against the floor that writes each file
                                        # whole or not at all (--whole), beside
                                        # trevano building the result
    bench/bench.py --page-memory        # trevano-import's peak memory on pages of
                                        # about 16 MB: one block, 16,026 blocks, a
                                        # 15 MB body, a 12 MB description, step or
                                        # ingredient
    bench/bench.py --view --baseline OTHER/trevano-view
                                        # the same, each paired round by round
                                        # against another build's viewer
    bench/bench.py --scaling            # 2,000, 20,000 and 200,000 recipes,
                                        # one recipe of 100 MB, and one recipe
                                        # whose one body line is 100 MB
    bench/bench.py --serve              # trevano-serve on the recipes: the first
                                        # index against trevano-lint of the same
                                        # folder, the index and the recipe's page
                                        # after one recipe is saved (by curl where
                                        # installed), recipe pages under 16
                                        # concurrent clients (our own client, and
                                        # wrk where installed), the pages again with
                                        # a browser's headers and with 100 idle and
                                        # 30 slow clients present, a save reaching 8
                                        # tabs of headless Chromium (where
                                        # installed), the index, /search and /book
                                        # by 16 clients at once, and peak memory;
                                        # then a 100 MB recipe's page by 8 clients

Build trevano first (see README); --trevano names another binary.
"""

import argparse
import http.client
import json
import os
import random
import resource
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import textwrap
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

WORDS = ("stir fold whisk simmer bake roast season chop slice dice the a of with "
         "until golden tender butter flour sugar salt pepper onion garlic stock "
         "cream eggs lemon thyme oven pan bowl minutes gently slowly").split()
ACCENTED = [b"caf\x82", b"cr\x8ame", b"pur\x82e", b"jalape\xa4o", b"fa\x87ade"]


def sentence(rng, words):
    return b" ".join(rng.choice(WORDS).encode() if rng.random() > 0.05 else rng.choice(ACCENTED)
                     for _ in range(words))


def recipe(rng, number):
    """A recipe of 40 to 80 lines: sections, headings, tab markers, spans, 8-bit bytes."""
    title = b"DISH-%d" % number
    lines = [b".TYPE", rng.choice([b"MC", b"DS", b"SP", b"BR"]), b".TITLE", title,
             b".SHORTDESC", sentence(rng, rng.randint(4, 10)), b".Ingredients"]
    total = rng.randint(40, 80)
    ingredients = (total - len(lines)) // 3
    for _ in range(ingredients):
        lines.append(b"%d g{IG}%s" % (rng.randint(5, 500), sentence(rng, rng.randint(1, 4))))
    lines.append(b".Method")
    while len(lines) < total:
        text = sentence(rng, rng.randint(6, 16))
        if rng.random() < 0.4:
            text += b" \\IT{" + sentence(rng, rng.randint(1, 3)) + b"} " + sentence(rng, 3)
        lines.append(text)
    return b"\r\n".join(lines) + b"\r\n"


def span_recipe(rng, number):
    """A recipe of 40 to 80 lines heavy in overstrike: a fifth of its lines
    hold underlined spans, a tenth a tab marker and its underlined tail, and
    a heading in bold every dozen lines or so."""
    title = b"SPAN-%d" % number
    lines = [b".TYPE", rng.choice([b"MC", b"DS", b"SP", b"BR"]), b".TITLE", title,
             b".SHORTDESC", sentence(rng, rng.randint(4, 10)), b".Method"]
    total = rng.randint(40, 80)
    while len(lines) < total:
        shape = rng.random()
        if shape < 0.2:
            spans = [b"\\IT{" + sentence(rng, rng.randint(1, 4)) + b"}"
                     for _ in range(rng.randint(1, 3))]
            lines.append(b" ".join(sentence(rng, rng.randint(2, 6)) + b" " + span
                                   for span in spans) + b" " + sentence(rng, 2))
        elif shape < 0.3:
            lines.append(b"%d g{IG}%s" % (rng.randint(5, 500), sentence(rng, rng.randint(2, 6))))
        elif shape < 0.38:
            lines.append(b"." + sentence(rng, rng.randint(1, 3)))
        else:
            lines.append(sentence(rng, rng.randint(6, 16)))
    return b"\r\n".join(lines) + b"\r\n"


def make_folder(folder, count, seed, make_recipe=recipe):
    rng = random.Random(seed)
    total = 0
    for number in range(count):
        data = make_recipe(rng, number)
        with open(os.path.join(folder, "R%06d.REC" % number), "wb") as f:
            f.write(data)
        total += len(data)
    return total


def make_big_recipe(folder, size):
    """One recipe of `size` bytes made of ordinary body lines."""
    rng = random.Random(1)
    line = sentence(rng, 12) + b"\r\n"
    with open(os.path.join(folder, "BIG.REC"), "wb") as f:
        f.write(b".TYPE\r\nBG\r\n.TITLE\r\nBIG\r\n.SHORTDESC\r\nOne very long recipe\r\n")
        for _ in range(size // len(line)):
            f.write(line)
    return os.path.getsize(os.path.join(folder, "BIG.REC"))


def make_long_line(folder, size):
    """One recipe whose one body line is `size` bytes: a tab marker and its
    underlined tail, the costliest markup per byte."""
    with open(os.path.join(folder, "LINE.REC"), "wb") as f:
        f.write(b".TYPE\r\nBG\r\n.TITLE\r\nLINE\r\n.SHORTDESC\r\nOne very long line\r\n")
        f.write(b"x{IG}")
        chunk = b"y" * 1_000_000
        for _ in range(size // len(chunk)):
            f.write(chunk)
        f.write(b"\r\n")
    return os.path.getsize(os.path.join(folder, "LINE.REC"))


def timed(command, folder, stdin_bytes):
    """Wall and CPU (user + system) seconds of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, cwd=folder, shell=isinstance(command, str), input=stdin_bytes,
                   stdout=subprocess.DEVNULL, check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def peak_memory_kib(trevano, folder):
    """trevano's peak resident memory, measured by /usr/bin/time: a child of
    this (large) Python process would inherit its high-water mark."""
    if not os.access("/usr/bin/time", os.X_OK):
        return None
    with tempfile.NamedTemporaryFile() as report_file:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report_file.name, trevano, "BOOK"],
                       cwd=folder, input=b"Benchmark Book\n", stdout=subprocess.DEVNULL, check=True)
        return int(report_file.read().split()[-1])


def lint_figures(lint, folder, rounds):
    """Median wall and CPU seconds of trevano-lint on the folder, and its
    peak memory."""
    runs = []
    for _ in range(rounds):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        subprocess.run([lint], cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wall = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        runs.append((wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)))
    peak = None
    if os.access("/usr/bin/time", os.X_OK):
        with tempfile.NamedTemporaryFile() as report_file:
            subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report_file.name, lint], cwd=folder,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            peak = int(report_file.read().split()[-1])
    return (statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs), peak)


VIEW_MODES = (("listing", []), ("--check", ["--check"]), ("--html", ["--html"]),
              ("--extract", ["--extract"]))


def view_command(viewer, args, folder):
    """The viewer on BOOK; --extract writes into a new folder each time."""
    if args == ["--extract"]:
        out = tempfile.mkdtemp(prefix="extract-", dir=folder)
        shutil.rmtree(out)
        return [viewer, "--extract", "BOOK", out], out
    return [viewer] + args + ["BOOK"], None


def view_run(binary, mode, folder):
    """Wall seconds of one viewer run; what --extract wrote is removed after."""
    command, out = view_command(binary, mode, folder)
    wall = timed(command, folder, b"")[0]
    if out:
        shutil.rmtree(out)
    return wall


def extract_floor(viewer, folder):
    """The floor under --extract, where import-floor is built: the files an
    extract writes, written whole from memory (an unnamed file, its bytes,
    a link, a close), with nothing read or translated. Its command, writing
    into FLOOR, or None."""
    floor = os.path.join(os.path.dirname(viewer), "import-floor")
    if not os.access(floor, os.X_OK):
        return None
    command, out = view_command(viewer, ["--extract"], folder)
    subprocess.run(command, cwd=folder, stdout=subprocess.DEVNULL, check=True)
    pack_folder(out, os.path.join(folder, "EXTRACT.PACK"))
    shutil.rmtree(out)
    return [floor, "--whole", "EXTRACT.PACK", "FLOOR"]


def floor_run(command, folder):
    wall = timed(command, folder, b"")[0]
    shutil.rmtree(os.path.join(folder, "FLOOR"))
    return wall


def view_figures(viewer, baseline, trevano, folder, rounds):
    """For each viewer mode, round by round: a build of the same recipes
    (into BUILD, so that BOOK stays as it is), the viewer and the baseline,
    and for --extract its floor, every other round in reverse order so that
    none always runs after another. Median wall seconds of the viewer, and
    its per-round ratios to the build (and to the baseline), and for
    --extract the floor's to the build and the extract's to the floor."""
    figures = []
    floor = extract_floor(viewer, folder)
    for label, mode in VIEW_MODES:
        walls, to_build, to_baseline, floor_ratios = [], [], [], []
        for number in range(rounds):
            runs = {"build": lambda: timed([trevano, "BUILD"], folder, b"Benchmark Book\n")[0],
                    "viewer": lambda: view_run(viewer, mode, folder)}
            if baseline:
                runs["baseline"] = lambda: view_run(baseline, mode, folder)
            if floor and mode == ["--extract"]:
                runs["floor"] = lambda: floor_run(floor, folder)
            order = list(runs) if number % 2 == 0 else list(reversed(runs))
            times = {name: runs[name]() for name in order}
            walls.append(times["viewer"])
            to_build.append(times["viewer"] / times["build"])
            if baseline:
                to_baseline.append(times["viewer"] / times["baseline"])
            if "floor" in times:
                floor_ratios.append((times["floor"] / times["build"], times["viewer"] / times["floor"]))
        figures.append((label, statistics.median(walls), to_build, to_baseline, floor_ratios))
    return figures


def median_range(ratios):
    return "%4.2f (%4.2f-%4.2f)" % (statistics.median(ratios), min(ratios), max(ratios))


def measure(trevano, folder, rounds):
    # The recipe names in trevano's order, listed once, so that the floor is
    # cat itself (xargs splits a list too long for one command line).
    names = sorted(name for name in os.listdir(folder) if name.upper().endswith(".REC"))
    with open(os.path.join(folder, "NAMES.LST"), "wb") as f:
        f.write(b"".join(name.encode() + b"\0" for name in names))
    floor = "xargs -0 -a NAMES.LST cat > FLOOR.OUT"
    rounds_seen = []
    for _ in range(rounds):
        cat = timed(floor, folder, b"")
        built = timed([trevano, "BOOK"], folder, b"Benchmark Book\n")
        rounds_seen.append((built, cat))
    written = sum(os.path.getsize(os.path.join(folder, name)) for name in ("BOOK.DAT", "BOOK.DEF"))
    return rounds_seen, peak_memory_kib(trevano, folder), written


def ratio_text(rounds_seen, which):
    """Median and range of trevano/cat taken round by round; which is 0 for
    wall time, 1 for CPU time."""
    ratios = [built[which] / cat[which] for built, cat in rounds_seen if cat[which] > 0]
    if not ratios:
        return "n/a"
    return "%4.2f (%4.2f-%4.2f)" % (statistics.median(ratios), min(ratios), max(ratios))


def report(label, read, result):
    rounds_seen, peak_kib, written = result
    megabytes = read / 1e6
    trevano_s = statistics.median(built[0] for built, _ in rounds_seen)
    cat_s = statistics.median(cat[0] for _, cat in rounds_seen)
    peak = "%6.2f MiB" % (peak_kib / 1024) if peak_kib else "unknown (no /usr/bin/time)"
    print("%-20s read %7.1f MB  wrote %7.1f MB  trevano %7.3f s  cat %7.3f s  "
          "wall ratio %s  cpu ratio %s  %6.2f ms/MB  peak %s"
          % (label, megabytes, written / 1e6, trevano_s, cat_s, ratio_text(rounds_seen, 0),
             ratio_text(rounds_seen, 1), 1000 * trevano_s / megabytes, peak),
          flush=True)


def run_set(args, label, fill):
    folder = tempfile.mkdtemp(prefix="trevano-bench-", dir=args.dir)
    try:
        read = fill(folder)
        result = measure(args.trevano, folder, args.rounds)
        report(label, read, result)
        if args.lint:
            rounds_seen = result[0]
            build_wall = statistics.median(built[0] for built, _ in rounds_seen)
            build_cpu = statistics.median(built[1] for built, _ in rounds_seen)
            wall, cpu, peak = lint_figures(args.lint_binary, folder, args.rounds)
            print("%-20s trevano-lint %7.3f s wall, %7.3f s cpu  beside trevano %7.3f s wall, "
                  "%7.3f s cpu  (lint/build %4.2f wall)  peak %s"
                  % ("", wall, cpu, build_wall, build_cpu, wall / build_wall,
                     "%6.2f MiB" % (peak / 1024) if peak else "unknown"), flush=True)
        if args.view:
            for label, wall, to_build, to_baseline, floor_ratios in view_figures(
                    args.view_binary, args.baseline, args.trevano, folder, args.rounds):
                print("%-20s trevano-view %-10s %7.3f s wall  view/build %s%s"
                      % ("", label, wall, median_range(to_build),
                         "  against baseline %s" % median_range(to_baseline)
                         if to_baseline else ""), flush=True)
                if floor_ratios:
                    print("%-20s   its files written whole from memory: floor/build %s, "
                          "extract/floor %s" % ("", median_range([f for f, _ in floor_ratios]),
                                                 median_range([e for _, e in floor_ratios])), flush=True)
    finally:
        shutil.rmtree(folder)


UNITS = ["c", "tb", "ts", "lg", "md", "oz", "lb", "g", "ea", "pn", "x"]
HEADINGS = ["FOR THE SAUCE", "TOPPING", "DOUGH", "FILLING", "GLAZE", "TO SERVE"]


def words_text(rng, words):
    """A sentence as text: each file is written in its own format's code page."""
    return sentence(rng, words).decode("cp437")


def mealmaster_amount(rng):
    return rng.choice(["1", "2", "12", "1/2", "1 1/2", "3/4", "1-2", "250", ""])


def mealmaster_field(rng, width):
    """One column's ingredient: amount in 7, a unit code, the text after."""
    amount = mealmaster_amount(rng)
    unit = rng.choice(UNITS) if amount else ""
    return ("%7s %-2s %s" % (amount, unit, words_text(rng, rng.randint(1, 4))))[:width]


def mealmaster_ingredients(rng):
    """A list in one column or two, some groups under a dashed heading, a
    "-" line going on with the ingredient above it."""
    lines = []
    two_columns = rng.random() < 0.5
    for group in range(rng.randint(1, 3)):
        if group > 0 or rng.random() < 0.2:
            lines.append("MMMMM" + ("-" * 5 + rng.choice(HEADINGS)).ljust(60, "-"))
        for _ in range(rng.randint(3, 8)):
            if two_columns:
                lines.append(mealmaster_field(rng, 39).ljust(41) + mealmaster_field(rng, 39))
            else:
                lines.append(mealmaster_field(rng, 78))
            if rng.random() < 0.1:
                lines.append(" " * 11 + "-" + words_text(rng, 3))
    return lines


def mealmaster_directions(rng):
    """Paragraphs wrapped at 70 columns, whole paragraphs on one long line
    (as some exporters write them), or numbered steps."""
    lines = []
    shape = rng.choice(["wrapped", "long", "steps"])
    for step in range(1, rng.randint(2, 6)):
        words = words_text(rng, rng.randint(20, 60))
        if shape == "long":
            lines += ["  " + words, ""]
        elif shape == "steps":
            lines += ["  " + line for line in textwrap.wrap("%d. %s" % (step, words), 70)]
        else:
            lines += ["  " + line for line in textwrap.wrap(words, 70)] + [""]
    return lines


def mealmaster_file(path, rng, first, count):
    """A file of `count` MealMaster recipes in the shapes real files hold."""
    with open(path, "wb") as f:
        for n in range(first, first + count):
            lines = ["MMMMM----- Recipe via Meal-Master (tm) v8.05", "",
                     "      Title: Dish number %d %s" % (n, words_text(rng, 2)),
                     " Categories: %s" % rng.choice(["Desserts, Baking", "Soups", "Main dish, Meat",
                                                     "Salads, Vegetables", "None"]),
                     "      Yield: %d servings" % rng.randint(2, 12), ""]
            lines += mealmaster_ingredients(rng) + [""] + mealmaster_directions(rng)
            lines += ["", "MMMMM", "", ""]
            f.write(("\r\n".join(lines)).encode("cp437"))


def mastercook_file(path, rng, first, count):
    """A file of `count` MasterCook exports: the fields, the ingredient
    table with its headings and preparations, directions a paragraph to a
    line, the trailers, the nutrition line and the notes."""
    measures = ["cup", "cups", "tablespoons", "teaspoon", "large", "ounces", "pound", ""]
    with open(path, "wb") as f:
        for n in range(first, first + count):
            lines = ["                     * Exported from  MasterCook  *", "",
                     "                                 Dish number %d %s" % (n, words_text(rng, 2)), "",
                     "Recipe By     : %s" % words_text(rng, 2),
                     "Serving Size  : %-5d Preparation Time :%d:%02d"
                     % (rng.randint(1, 12), rng.randint(0, 2), rng.randint(0, 59)),
                     "Categories    : %-33s%s" % (rng.choice(["Soups", "Desserts", "Main Dish"]),
                                                   rng.choice(["Vegetables", "Winter", "Baking"])),
                     "", "  Amount  Measure       Ingredient -- Preparation Method",
                     "--------  ------------  --------------------------------"]
            for _ in range(rng.randint(4, 12)):
                if rng.random() < 0.1:
                    lines.append(" " * 24 + "***" + rng.choice(HEADINGS) + "***")
                text = words_text(rng, rng.randint(1, 4))
                if rng.random() < 0.4:
                    text += " -- " + words_text(rng, 2)
                lines.append("%8s  %-12s  %s" % (rng.choice(["1", "2", "1/2", "1 1/2", ""]),
                                                 rng.choice(measures), text))
            lines.append("")
            for step in range(1, rng.randint(2, 6)):
                lead = "%d. " % step if rng.random() < 0.3 else ""
                lines += [lead + words_text(rng, rng.randint(20, 80)), ""]
            if rng.random() < 0.5:
                lines += ["Description:", '  "%s"' % words_text(rng, 10), "Source:", '  "%s"' % words_text(rng, 3),
                          "Start to Finish Time:", '  "1:%02d"' % rng.randint(0, 59),
                          "T(Cook):", '  "0:%02d"' % rng.randint(1, 59)]
            lines += ["                                    - - - - - - - - - - - - - - - - - - -", "",
                      "Per serving: %d Calories; %dg Fat (%d%% calories from fat); %dg Protein"
                      % (rng.randint(50, 900), rng.randint(0, 60), rng.randint(0, 80), rng.randint(0, 50)),
                      "", "NOTES : " + words_text(rng, rng.randint(5, 25)), "", ""]
            f.write(("\r\n".join(lines)).encode("cp1252"))


def web_recipe(rng, number):
    """A schema.org recipe as pages write it: ingredients as an array,
    steps as a HowToStep list (or HowToSections of them), objects for the
    author, the image and the nutrition."""
    def text(words):
        return sentence(rng, words).decode("cp437")
    steps = [{"@type": "HowToStep", "name": text(3), "text": text(rng.randint(15, 40)) + ".",
              "url": "https://example.org/dish-%d#step-%d" % (number, i)}
             for i in range(rng.randint(3, 8))]
    if rng.random() < 0.2:
        steps = [{"@type": "HowToSection", "name": text(2), "itemListElement": steps[:2]},
                 {"@type": "HowToSection", "name": text(2), "itemListElement": steps[2:]}]
    return {"@type": "Recipe", "name": "Page dish %d %s" % (number, text(2)),
            "description": text(15) + ".", "author": {"@type": "Person", "name": text(2)},
            "image": {"@type": "ImageObject", "url": "https://example.org/%d.jpg" % number},
            "recipeCategory": [rng.choice(["Main dish", "Dessert", "Soup"])],
            "recipeCuisine": "French", "keywords": ", ".join(text(1) for _ in range(4)),
            "recipeYield": ["4", "4 servings"], "prepTime": "PT20M", "cookTime": "PT1H5M",
            "totalTime": "PT1H25M",
            "nutrition": {"@type": "NutritionInformation", "calories": "%d kcal" % rng.randint(50, 900)},
            "recipeIngredient": ["%d \u00bd cups %s" % (rng.randint(1, 3), text(rng.randint(1, 5)))
                                 for _ in range(rng.randint(4, 14))],
            "recipeInstructions": steps}


def web_page(path, rng, number):
    """A page with one schema.org recipe in JSON-LD, alone or in an @graph,
    among the page's own markup."""
    recipe = web_recipe(rng, number)
    if rng.random() < 0.5:
        ld = {"@context": "https://schema.org",
              "@graph": [{"@type": "WebSite", "name": "Example"},
                         {"@type": "BreadcrumbList", "itemListElement": []}, recipe]}
    else:
        ld = dict({"@context": "https://schema.org"}, **recipe)
    paragraphs = "".join("<p class=\"c%d\">%s</p>\n" % (i, sentence(rng, 20).decode("cp437"))
                         for i in range(rng.randint(20, 60)))
    html = ("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>x</title>\n"
            "<link rel=\"stylesheet\" href=\"/s.css\"><script>var x = 1 < 2;</script>\n"
            "<script type=\"application/ld+json\">" + json.dumps(ld) + "</script></head>\n"
            "<body><nav><ul><li><a href=\"/\">Home</a></li></ul></nav><article>\n" + paragraphs +
            "</article></body></html>\n")
    with open(path, "w", encoding="utf-8") as f:
        f.write(html)


def big_pages(rng):
    """Pages of about 16 MB, each with its label: one JSON-LD block of
    6,000 recipes, 16,026 blocks of one small recipe, a 15 MB body with a
    small block, and one recipe whose description, or one step, is 12 MB;
    then a tiny page, for what any page costs."""
    def page(blocks, body=""):
        scripts = "".join("<script type=\"application/ld+json\">%s</script>\n" % json.dumps(b)
                          for b in blocks)
        return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n%s</head>\n<body>%s</body></html>\n"
                % (scripts, body))
    def field(size):
        line = sentence(rng, 12).decode("cp437") + ". "
        return "<p>" + (line * (size // len(line) + 1))[:size] + "</p>"
    def small_recipe(n):
        return {"@context": "https://schema.org", "@type": "Recipe", "name": "Dish %d" % n,
                "description": sentence(rng, 45).decode("cp437"),
                "recipeIngredient": [sentence(rng, 4).decode("cp437") for _ in range(4)],
                "recipeInstructions": [{"@type": "HowToStep", "text": sentence(rng, 50).decode("cp437")}]}
    recipes = [web_recipe(rng, n) for n in range(6000)]
    body = "".join("<p>%s</p>\n" % sentence(rng, 20).decode("cp437") for _ in range(122000))
    one = web_recipe(rng, 0)
    step = dict(one, recipeInstructions=[{"@type": "HowToStep", "text": field(12_000_000)}])
    return (("one block of 6,000 recipes", page([{"@context": "https://schema.org", "@graph": recipes}])),
            ("16,026 blocks", page([small_recipe(n) for n in range(16026)])),
            ("a 15 MB body", page([one], body)),
            ("a 12 MB description", page([dict(one, description=field(12_000_000))])),
            ("a 12 MB step", page([step])),
            ("a 12 MB ingredient", page([dict(one, recipeIngredient=["1 cup " + field(12_000_000)])])),
            ("a tiny page", page([one])))


def page_memory(args):
    """trevano-import's peak resident memory on each large page (a dry run,
    as the recipes it would write are not what is measured), by
    /usr/bin/time, with its time."""
    importer = os.path.join(os.path.dirname(args.trevano), "trevano-import")
    rng = random.Random(args.seed)
    folder = tempfile.mkdtemp(prefix="trevano-bench-pages-", dir=args.dir)
    try:
        for label, text in big_pages(rng):
            path = os.path.join(folder, "page.html")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            size = os.path.getsize(path)
            with tempfile.NamedTemporaryFile() as report_file:
                start = time.perf_counter()
                subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report_file.name, importer,
                                "--dry-run", "--into", "OUT", path], cwd=folder,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                wall = time.perf_counter() - start
                peak = int(report_file.read().split()[-1])
            times = " (%4.2f times the page)" % (peak * 1024 / size) if size > 1e6 else ""
            print("%-28s %6.2f MB  peak %7.2f MiB%s  %6.2f s"
                  % (label, size / 1e6, peak / 1024, times, wall), flush=True)
    finally:
        shutil.rmtree(folder)


def import_sets(rng):
    """Each set's label, how to fill its input folder, and whether it is
    web pages (whose floor parses them too)."""
    def files(make, count, per_file, pattern):
        return lambda d: [make(os.path.join(d, pattern % k), rng, k * per_file, per_file)
                          for k in range(count // per_file)]
    return (("10,000 MealMaster recipes", files(mealmaster_file, 10000, 500, "MM%02d.MMF"), False),
            ("10,000 MasterCook recipes", files(mastercook_file, 10000, 400, "MC%02d.MXP"), False),
            ("10,000 web pages", lambda d: [web_page(os.path.join(d, "page%05d.html" % n), rng, n)
                                            for n in range(10000)], True))


def pack_folder(folder, pack):
    """The folder's files in one file the floor reads in one go: a name
    line, a size line and the bytes, for each."""
    with open(pack, "wb") as out:
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            out.write(b"%s\n%d\n" % (name.encode(), len(data)) + data)


def reference_import(importer, folder, inputs):
    """Imports once into REF, says what it warned, and returns how many
    files it wrote."""
    done = subprocess.run([importer, "--into", "REF"] + inputs, cwd=folder,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    warnings = done.stderr.decode("utf-8", "replace").splitlines()
    if warnings:
        print("  %d warnings, the first: %s" % (len(warnings), warnings[0]), flush=True)
    return len(os.listdir(os.path.join(folder, "REF")))


def import_figures(args):
    """trevano-import of generated inputs paired round by round against
    the floor (the same files written from memory, the same inputs read,
    and pages parsed), and trevano building what it wrote."""
    importer = os.path.join(os.path.dirname(args.trevano), "trevano-import")
    floor = os.path.join(os.path.dirname(args.trevano), "import-floor")
    for binary in (importer, floor):
        if not os.access(binary, os.X_OK):
            sys.exit("no %s binary: build it first" % binary)
    rng = random.Random(args.seed)
    for label, make, pages in import_sets(rng):
        folder = tempfile.mkdtemp(prefix="trevano-bench-import-", dir=args.dir)
        try:
            os.mkdir(os.path.join(folder, "in"))
            make(os.path.join(folder, "in"))
            inputs = [os.path.join("in", n) for n in sorted(os.listdir(os.path.join(folder, "in")))]
            written = reference_import(importer, folder, inputs)
            pack_folder(os.path.join(folder, "REF"), os.path.join(folder, "PACK"))
            floor_command = [floor] + (["--html"] if pages else []) + ["PACK", "FLOOR"] + inputs
            whole_command = floor_command[:-len(inputs) - 2] + ["--whole", "PACK", "WHOLE"] + inputs
            pairs, wholes, builds = [], [], []
            for round_number in range(args.rounds):
                # Each starts with the disk settled (removing 10,000 files leaves
                # work for the file system that would land on the next run), and
                # they take turns going first.
                for out in ("OUT", "FLOOR", "WHOLE"):
                    shutil.rmtree(os.path.join(folder, out), ignore_errors=True)
                os.sync()
                commands = {"import": [importer, "--into", "OUT"] + inputs, "floor": floor_command,
                            "whole": whole_command}
                order = ["import", "floor", "whole"]
                runs = {}
                for which in order[round_number % 3:] + order[:round_number % 3]:
                    runs[which] = timed(commands[which], folder, b"")
                    os.sync()
                pairs.append((runs["import"], runs["floor"]))
                wholes.append((runs["import"], runs["whole"]))
                builds.append(timed([args.trevano, "BOOK"], os.path.join(folder, "OUT"),
                                    b"Benchmark Book\n"))
            import_s = statistics.median(i[0] for i, _ in pairs)
            build_s = statistics.median(b[0] for b in builds)
            print("%-26s %d files  import %6.3f s  floor%s %6.3f s  import/floor wall %s  cpu %s  "
                  "build of what it wrote %6.3f s (import/build %4.2f)"
                  % (label, written, import_s, "+parse" if pages else "",
                     statistics.median(f[0] for _, f in pairs), ratio_text(pairs, 0),
                     ratio_text(pairs, 1), build_s, import_s / build_s), flush=True)
            print("%-26s import/floor writing each file whole or not at all (unnamed file and link)"
                  " wall %s  cpu %s" % ("", ratio_text(wholes, 0), ratio_text(wholes, 1)), flush=True)
        finally:
            shutil.rmtree(folder)

SERVE_CLIENTS = 16
SERVE_REQUESTS = 500  # each client's


# What Chromium sends with a page's request, among it the Accept-Encoding
# that asks for Brotli.
BROWSER_HEADERS = {
    "Accept": "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
    "Accept-Encoding": "gzip, deflate, br, zstd",
    "Accept-Language": "en-GB,en;q=0.9",
    "Sec-Fetch-Site": "same-origin",
    "Sec-Fetch-Mode": "navigate",
    "User-Agent": "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
                  "Chrome/120.0.0.0 Safari/537.36",
}


def http_get(connection, path, headers=None):
    """Status and body of one GET on a kept-alive connection."""
    connection.request("GET", path, headers=headers or {})
    response = connection.getresponse()
    return response.status, response.read()


def timed_get(port, path, headers=None):
    """Seconds, status and body of one GET (with `headers`, if any). By
    curl where it is installed (Debian: apt-get install curl), which reads a
    body as fast as it comes and reports the time of the transfer alone;
    else by http.client, which reads a chunked body a line and a chunk at a
    time, and for the megabytes of the index takes longer than the server
    does to send it. The body is as sent, compressed if it was."""
    curl = shutil.which("curl")
    headers = headers or {}
    if curl:
        with tempfile.NamedTemporaryFile() as body:
            header_args = [arg for name, value in headers.items()
                           for arg in ("-H", "%s: %s" % (name, value))]
            out = subprocess.run([curl, "-s", "-o", body.name, "-w", "%{http_code} %{time_total}"]
                                 + header_args + ["http://127.0.0.1:%d%s" % (port, path)],
                                 capture_output=True, text=True, check=True)
            status, seconds = out.stdout.split()
            return float(seconds), int(status), body.read()
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=300)
    start = time.perf_counter()
    status, body = http_get(connection, path, headers)
    seconds = time.perf_counter() - start
    connection.close()
    return seconds, status, body


def start_server(serve, folder):
    """trevano-serve on a free port of the loopback; its process and port,
    read from its first line, and the seconds until that line came."""
    start = time.perf_counter()
    process = subprocess.Popen([serve, "--port", "0", folder], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    line = process.stdout.readline().decode()
    if not line.startswith("Serving "):
        process.kill()
        sys.exit("trevano-serve did not start: %r" % line)
    port = int(line.rsplit(":", 1)[1].split("/")[0])
    return process, port, start


def first_event(port, ready):
    """Opens the event stream and returns the seconds when its first change
    event came, in a list the caller reads."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    connection.request("GET", "/events")
    response = connection.getresponse()
    ready.set()
    came = []
    for line in response:
        if line.startswith(b"event: change"):
            came.append(time.perf_counter())
            break
    connection.close()
    return came


def after_a_save(port, folder):
    """Saves one recipe with a new title and returns the seconds from the
    save to its change event, then to the index and to the recipe's page,
    each holding the new title; and, first, the seconds an index takes
    with nothing changed."""
    name = "R%06d.REC" % 123
    path = os.path.join(folder, name)
    unchanged = timed_get(port, "/")[0]
    with open(path, "rb") as f:
        source = f.read()
    changed = source.replace(b"DISH-123", b"SAVED-123")
    ready = threading.Event()
    came = []
    listener = threading.Thread(target=lambda: came.extend(first_event(port, ready)))
    listener.start()
    ready.wait()
    time.sleep(0.2)
    saved = time.perf_counter()
    with open(path, "wb") as f:
        f.write(changed)
    listener.join(timeout=10)
    if not came:
        sys.exit("no change event came within 10 s of the save")
    figures = [unchanged, came[0] - saved]
    for page in ("/", "/recipe/" + name):
        seconds, status, body = timed_get(port, page)
        figures.append(seconds)
        if status != 200 or b"SAVED-123" not in body:
            sys.exit("%s after the save: status %d, new title %s" %
                     (page, status, "shown" if b"SAVED-123" in body else "missing"))
    return figures


def recipe_load(port, names, headers=None, seconds=0):
    """SERVE_CLIENTS clients, each on a connection of its own, ask for
    SERVE_REQUESTS recipe pages each, and go on for `seconds` if that is
    longer (with `headers`, if any); the latencies in seconds, the count of
    errors and the wall time."""
    latencies, errors = [], []

    def client(number):
        rng = random.Random(number)
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
        mine, failed = [], 0
        until = time.perf_counter() + seconds
        while len(mine) < SERVE_REQUESTS or time.perf_counter() < until:
            path = "/recipe/" + rng.choice(names)
            start = time.perf_counter()
            try:
                status, _ = http_get(connection, path, headers)
            except (OSError, http.client.HTTPException):
                status = 0
                connection.close()
                connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
            mine.append(time.perf_counter() - start)
            failed += status != 200
        connection.close()
        latencies.extend(mine)
        errors.append(failed)

    clients = [threading.Thread(target=client, args=(n,)) for n in range(SERVE_CLIENTS)]
    start = time.perf_counter()
    for c in clients:
        c.start()
    for c in clients:
        c.join()
    return sorted(latencies), sum(errors), time.perf_counter() - start


WRK_SECONDS = 5


def wrk_load(port, names, folder, headers=None, seconds=WRK_SECONDS):
    """The same load by wrk (Debian: apt-get install wrk), a client in C
    whose own cost is small: SERVE_CLIENTS connections on 4 threads for
    `seconds`, each request for a recipe picked at random (with
    `headers`, if any). Its median and 99th percentile in ms, the requests
    and the errors; None without wrk."""
    wrk = shutil.which("wrk")
    if not wrk:
        return None
    script = os.path.join(folder, "pick.lua")
    with open(script, "w") as f:
        f.write("local names = {%s}\n" % ",".join('"/recipe/%s"' % n for n in names))
        f.write("request = function()\n"
                "  return wrk.format(\"GET\", names[math.random(#names)])\n"
                "end\n")
    header_args = [arg for name, value in (headers or {}).items()
                   for arg in ("-H", "%s: %s" % (name, value))]
    out = subprocess.run([wrk, "-t4", "-c%d" % SERVE_CLIENTS, "-d%ds" % seconds, "--latency",
                          "-s", script] + header_args + ["http://127.0.0.1:%d/" % port],
                         capture_output=True, text=True, check=True).stdout
    os.remove(script)

    def ms(text):
        for unit, scale in (("us", 0.001), ("ms", 1.0), ("s", 1000.0)):
            if text.endswith(unit):
                return float(text[:-len(unit)]) * scale
        return float(text)

    figures = {"errors": 0, "seconds": seconds}
    for line in out.splitlines():
        words = line.split()
        if words[:1] == ["50%"]:
            figures["median"] = ms(words[1])
        elif words[:1] == ["99%"]:
            figures["p99"] = ms(words[1])
        elif "requests in" in line:
            figures["requests"] = int(words[0])
        elif line.strip().startswith(("Non-2xx", "Socket errors")):
            figures["errors"] += sum(int(w.strip(",")) for w in words if w.strip(",").isdigit())
    return figures


BROWSER_TABS = 8  # more than the six connections a browser keeps to a server


class Chromium:
    """Headless Chromium driven through its DevTools protocol on a pair of
    pipes (--remote-debugging-pipe: it reads commands on its descriptor 3
    and writes replies and events on 4, each message JSON ended by a NUL).
    """

    def __init__(self, profile):
        commands_in, self.commands = os.pipe()
        self.replies, replies_out = os.pipe()
        flags = ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + profile, "--remote-debugging-pipe"]
        self.process = subprocess.Popen(
            "exec chromium %s about:blank 3<&%d 4>&%d" % (" ".join(flags), commands_in, replies_out),
            shell=True, pass_fds=(commands_in, replies_out),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(commands_in)
        os.close(replies_out)
        self.next_id = 1
        self.buffer = b""
        self.events = []

    def command(self, method, params=None, session=None):
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.next_id += 1
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.read_message()
            if reply.get("id") == message["id"]:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply["result"]
            if "id" not in reply:
                self.events.append(reply)

    def wait_for_event(self, method, session):
        while True:
            event = self.events.pop(0) if self.events else self.read_message()
            if event.get("method") == method and event.get("sessionId") == session:
                return

    def read_message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.replies, 1 << 20)
            if not chunk:
                raise RuntimeError("Chromium closed its end of the protocol")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def new_tab(self):
        target = self.command("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.command("Target.attachToTarget",
                               {"targetId": target, "flatten": True})["sessionId"]
        self.command("Page.enable", session=session)
        return session

    def open(self, session, url):
        self.command("Page.navigate", {"url": url}, session)
        self.wait_for_event("Page.loadEventFired", session)

    def value_when(self, session, condition, value, patience_ms=60000):
        """The value of the script expression `value` once `condition`
        holds in the tab, or None once the patience runs out."""
        script = ("new Promise(resolve => { const end = Date.now() + %d; (function check() {"
                  " if (%s) resolve(%s); else if (Date.now() > end) resolve(null);"
                  " else setTimeout(check, 5); })(); })" % (patience_ms, condition, value))
        result = self.command("Runtime.evaluate", {"expression": script, "awaitPromise": True,
                                                   "returnByValue": True}, session)
        return result["result"].get("value")

    def close(self):
        try:
            self.command("Browser.close")
        except (OSError, RuntimeError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.commands)
        os.close(self.replies)


def tabs_after_a_save(port, folder, number):
    """BROWSER_TABS tabs of one headless Chromium, half on the index and
    half on the page of recipe `number`, each waiting till its page says
    its (shared) event stream is open; then the recipe is saved with a new
    title, and each tab notes when its page shows it. The milliseconds
    from the save to each tab's page, slowest last; None without
    Chromium."""
    if not shutil.which("chromium"):
        return None
    name = "R%06d.REC" % number
    title = b"SAVED-%d" % number
    with tempfile.TemporaryDirectory() as profile:
        browser = Chromium(profile)
        try:
            tabs = []
            for count in range(BROWSER_TABS):
                tab = browser.new_tab()
                page = "/" if count % 2 == 0 else "/recipe/" + name
                browser.open(tab, "http://127.0.0.1:%d%s" % (port, page))
                if browser.value_when(tab, "document.body.dataset.stream === 'open'", "true") is None:
                    sys.exit("tab %d: its event stream did not open" % count)
                tabs.append(tab)
            shown = ("document.getElementById('content').textContent.includes('%s')"
                     % title.decode())
            for tab in tabs:
                browser.command("Runtime.evaluate", {"expression": (
                    "window.savedShownAt = null; new MutationObserver(() => {"
                    " if (window.savedShownAt === null && %s) window.savedShownAt = Date.now(); })"
                    ".observe(document.body, {attributes: true,"
                    " attributeFilter: ['data-live-updates']})" % shown)}, tab)
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                changed = f.read().replace(b"DISH-%d" % number, title)
            saved = time.time() * 1000
            with open(path, "wb") as f:
                f.write(changed)
            shown_at = [browser.value_when(tab, "window.savedShownAt !== null", "window.savedShownAt")
                        for tab in tabs]
        finally:
            browser.close()
    if None in shown_at:
        sys.exit("%d of %d tabs did not show the save within a minute"
                 % (shown_at.count(None), len(shown_at)))
    return sorted(at - saved for at in shown_at)


LARGE_PAGES = ("/", "/search", "/book")
LARGE_PAGE_REQUESTS = 10  # each client's, of each page


def large_page_load(port):
    """SERVE_CLIENTS clients at once, each asking LARGE_PAGE_REQUESTS times
    for each of LARGE_PAGES: what the server's memory is made of when every
    worker has sent a large page. The wall time and the errors."""
    errors = []

    def client(number):
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=120)
        failed = 0
        for _ in range(LARGE_PAGE_REQUESTS):
            for path in LARGE_PAGES:
                status, _ = http_get(connection, path)
                failed += status != 200
        connection.close()
        errors.append(failed)

    clients = [threading.Thread(target=client, args=(n,)) for n in range(SERVE_CLIENTS)]
    start = time.perf_counter()
    for c in clients:
        c.start()
    for c in clients:
        c.join()
    return time.perf_counter() - start, sum(errors)


def huge_recipe_memory(serve, parent):
    """trevano-serve on a folder of one 100 MB recipe, whose page is asked
    for by eight clients at once: the page's size in MB, the wall time and
    the server's peak memory in KiB."""
    with tempfile.TemporaryDirectory(dir=parent) as folder:
        make_big_recipe(folder, 100_000_000)
        process, port, _ = start_server(serve, folder)
        sizes = []
        try:
            def client():
                connection = http.client.HTTPConnection("127.0.0.1", port, timeout=300)
                status, body = http_get(connection, "/recipe/BIG.REC")
                sizes.append(len(body) if status == 200 else 0)
                connection.close()

            clients = [threading.Thread(target=client) for _ in range(8)]
            start = time.perf_counter()
            for c in clients:
                c.start()
            for c in clients:
                c.join()
            wall = time.perf_counter() - start
            peak = peak_memory_of(process.pid)
        finally:
            process.send_signal(signal.SIGINT)
            process.wait(timeout=10)
    return min(sizes) / 1e6, wall, peak


def memory_of(pid):
    """The process's resident memory now in KiB (VmRSS)."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None


IDLE_CLIENTS = 100
SLOW_CLIENTS = 30
SLOW_BYTE_EVERY = 0.5  # seconds between the bytes of a slow client's head
# How long the load runs with them: over twice the server's deadline of 5
# seconds for a request's head, so that each is cut off and comes back.
HOSTILE_SECONDS = 12


class HostileClients:
    """IDLE_CLIENTS connections that send nothing and SLOW_CLIENTS that send
    a request's head a byte every SLOW_BYTE_EVERY seconds, each opened again
    when the server closes it, on one thread, to the loopback only, until
    stop()."""

    def __init__(self, port):
        self.port = port
        self.stopping = threading.Event()
        self.reopened = 0
        self.thread = threading.Thread(target=self.run)

    def open(self, slow):
        connection = socket.create_connection(("127.0.0.1", self.port), timeout=5)
        connection.setblocking(False)
        if slow:
            connection.send(b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nX-Slow: " % self.port)
        return connection

    def run(self):
        idle = [self.open(False) for _ in range(IDLE_CLIENTS)]
        slow = [self.open(True) for _ in range(SLOW_CLIENTS)]
        while not self.stopping.wait(SLOW_BYTE_EVERY):
            for group, is_slow in ((idle, False), (slow, True)):
                for i, connection in enumerate(group):
                    try:
                        if connection.recv(4096) == b"":
                            raise ConnectionResetError
                    except BlockingIOError:
                        pass
                    except OSError:
                        connection.close()
                        group[i] = self.open(is_slow)
                        self.reopened += 1
                        continue
                    if is_slow:
                        try:
                            connection.send(b"x")
                        except OSError:
                            pass
        for connection in idle + slow:
            connection.close()

    def __enter__(self):
        self.thread.start()
        time.sleep(1)  # all of them connected and waiting
        return self

    def __exit__(self, *exc):
        self.stopping.set()
        self.thread.join()


def page_times(port, headers=None):
    """Seconds of the index, /book and /search, fetched once each."""
    return [timed_get(port, page, headers)[0] for page in ("/", "/book", "/search")]


def peak_memory_of(pid):
    """The process's peak resident memory in KiB (VmHWM)."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def print_load(what, load, by_wrk, goal_ms):
    """The figures of recipe_load and wrk_load, against a p99 of goal_ms."""
    latencies, errors, wall = load
    count = len(latencies)
    print("  %-16s %d requests by %d clients in %.2f s: median %.2f ms, p99 %.2f ms "
          "(goal %d ms), %d errors" %
          (what, count, SERVE_CLIENTS, wall, latencies[count // 2] * 1000,
           latencies[min(count - 1, int(count * 0.99))] * 1000, goal_ms, errors))
    if by_wrk:
        print("  %-16s %d requests by %d connections in %d s: median %.2f ms, "
              "p99 %.2f ms (goal %d ms), %d errors" %
              ("  by wrk" if what.startswith(" ") else "by wrk", by_wrk["requests"],
               SERVE_CLIENTS, by_wrk["seconds"], by_wrk["median"], by_wrk["p99"], goal_ms,
               by_wrk["errors"]))
    else:
        print("  %-16s not run: wrk is not installed (apt-get install wrk)" % "by wrk")


def serve_figures(args):
    """trevano-serve on args.recipes generated recipes. Our own client
    measures a bounded number of requests; it is Python, so its latencies
    carry the client's own cost too: they are an upper bound of the
    server's. Where wrk is installed, it measures the same load for a time,
    nearer the server's own latency."""
    serve = os.path.join(os.path.dirname(args.trevano), "trevano-serve")
    if not os.access(serve, os.X_OK):
        sys.exit("no trevano-serve binary at %s: build it first (it needs cpp-httplib)" % serve)
    with tempfile.TemporaryDirectory(dir=args.dir) as folder:
        make_folder(folder, args.recipes, args.seed)
        names = sorted(n for n in os.listdir(folder) if n.endswith(".REC"))
        lint_wall, _, _ = lint_figures(args.lint_binary, folder, args.rounds)
        timed([args.trevano, "BOOK"], folder, b"Benchmark Book\n")  # for /book to show
        process, port, start = start_server(serve, folder)
        try:
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=120)
            status, body = http_get(connection, "/")
            first_index = time.perf_counter() - start
            connection.close()
            if status != 200:
                sys.exit("the first index: status %d" % status)
            unchanged, event, index, page = after_a_save(port, folder)
            latencies, errors, wall = recipe_load(port, names)
            by_wrk = wrk_load(port, names, folder)
            plain_pages = page_times(port)
            browser_pages = page_times(port, BROWSER_HEADERS)
            browser_load = recipe_load(port, names, BROWSER_HEADERS)
            browser_wrk = wrk_load(port, names, folder, BROWSER_HEADERS)
            with HostileClients(port) as hostile:
                hostile_load = recipe_load(port, names, seconds=HOSTILE_SECONDS)
                hostile_wrk = wrk_load(port, names, folder, seconds=HOSTILE_SECONDS)
            large_wall, large_errors = large_page_load(port)
            after_large = memory_of(process.pid)
            peak_before_tabs = peak_memory_of(process.pid)
            tabs = tabs_after_a_save(port, folder, 321)
            peak = peak_memory_of(process.pid)
        finally:
            process.send_signal(signal.SIGINT)
            stopped = process.wait(timeout=10)
    print("trevano-serve, %d recipes (%s)" % (args.recipes, time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())))
    print("  first index      %.3f s from start; trevano-lint %.3f s: %.2fx (goal 1.5x)" %
          (first_index, lint_wall, first_index / lint_wall))
    print("  after a save     change event %.1f ms; then the index %.1f ms, the recipe %.1f ms (goal 20 ms)" %
          (event * 1000, index * 1000, page * 1000))
    print("                   (an index with nothing changed: %.1f ms; by %s)" %
          (unchanged * 1000, "curl" if shutil.which("curl") else
           "http.client, whose own reading is most of both (curl is not installed)"))
    print_load("recipe pages", (latencies, errors, wall), by_wrk, 5)
    print("  with a browser's headers (Accept-Encoding: %s):" % BROWSER_HEADERS["Accept-Encoding"])
    for page, plain, browser in zip(("/", "/book", "/search"), plain_pages, browser_pages):
        print("    %-14s %.3f s; without them %.3f s: %.2fx (goal 1.5x)" %
              (page, browser, plain, browser / plain))
    print_load("  recipe pages", browser_load, browser_wrk, 5)
    print("  with %d idle and %d slow clients present (%d opened again when cut off):" %
          (IDLE_CLIENTS, SLOW_CLIENTS, hostile.reopened))
    print_load("  recipe pages", hostile_load, hostile_wrk, 50)
    if tabs:
        print("  open tabs        a save shown in all %d tabs of one browser (half the index) "
              "after %.0f ms, the first after %.0f ms (goal 1 s)" % (len(tabs), tabs[-1], tabs[0]))
    else:
        print("  open tabs        not run: chromium is not installed")
    print("  large pages      %s, %d times each by %d clients at once: %.1f s, %d errors; "
          "memory after: %.1f MiB" % (", ".join(LARGE_PAGES), LARGE_PAGE_REQUESTS, SERVE_CLIENTS,
                                      large_wall, large_errors, after_large / 1024))
    print("  peak memory      %.1f MiB before the browser's tabs, %.1f MiB with them (goal 64 MiB)"
          % (peak_before_tabs / 1024, peak / 1024))
    huge_mb, huge_wall, huge_peak = huge_recipe_memory(serve, args.dir)
    print("  a 100 MB recipe  its %.0f MB page by 8 clients at once: %.1f s, peak memory %.1f MiB"
          % (huge_mb, huge_wall, huge_peak / 1024))
    print("  stopped by SIGINT with status %d" % stopped)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--recipes", type=int, default=20000, help="number of recipes (default 20000)")
    parser.add_argument("--rounds", type=int, default=5, help="timed rounds of each command (default 5)")
    parser.add_argument("--seed", type=int, default=1993, help="seed of the generated recipes")
    parser.add_argument("--scaling", action="store_true",
                        help="run 2,000, 20,000 and 200,000 recipes, one 100 MB recipe "
                             "and one 100 MB line")
    parser.add_argument("--lint", action="store_true",
                        help="also time trevano-lint on each set, beside the build")
    parser.add_argument("--import", dest="import_", action="store_true",
                        help="time trevano-import on generated inputs, beside the build")
    parser.add_argument("--page-memory", action="store_true",
                        help="trevano-import's peak memory on web pages of about 16 MB")
    parser.add_argument("--view", action="store_true",
                        help="also time trevano-view's modes on each built book, beside the build")
    parser.add_argument("--spans", action="store_true",
                        help="also run recipes rich in overstrike: a fifth of the lines hold "
                             "spans, a tenth tab tails (--view always runs them)")
    parser.add_argument("--baseline", default=None,
                        help="with --view: another trevano-view to pair each mode against")
    parser.add_argument("--serve", action="store_true",
                        help="trevano-serve on the recipes: first index, a save, load, memory")
    parser.add_argument("--trevano", default=os.path.join(ROOT, "build", "trevano"))
    parser.add_argument("--dir", default=None, help="where to make the recipe folders")
    args = parser.parse_args()
    args.trevano = os.path.abspath(args.trevano)
    args.lint_binary = os.path.join(os.path.dirname(args.trevano), "trevano-lint")
    if (args.lint or args.serve) and not os.access(args.lint_binary, os.X_OK):
        sys.exit("no trevano-lint binary at %s: build it first" % args.lint_binary)
    args.view_binary = os.path.join(os.path.dirname(args.trevano), "trevano-view")
    if args.view and not os.access(args.view_binary, os.X_OK):
        sys.exit("no trevano-view binary at %s: build it first" % args.view_binary)
    if not os.access(args.trevano, os.X_OK):
        sys.exit("no trevano binary at %s: build it first" % args.trevano)

    if args.import_:
        return import_figures(args)
    if args.page_memory:
        return page_memory(args)
    if args.serve:
        return serve_figures(args)
    counts = [2000, 20000, 200000] if args.scaling else [args.recipes]
    for count in counts:
        run_set(args, "%d recipes" % count, lambda folder, n=count: make_folder(folder, n, args.seed))
        if args.spans or args.view:
            run_set(args, "%d with spans" % count,
                    lambda folder, n=count: make_folder(folder, n, args.seed, span_recipe))
    run_set(args, "one 100 MB recipe", lambda folder: make_big_recipe(folder, 100_000_000))
    if args.scaling:
        run_set(args, "one 100 MB line", lambda folder: make_long_line(folder, 100_000_000))


if __name__ == "__main__":
    main()
