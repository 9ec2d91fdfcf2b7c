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
                                        # recipes and of a folder of generated web
                                        # pages, beside trevano building the result
    bench/bench.py --view --baseline OTHER/trevano-view
                                        # the same, each paired round by round
                                        # against another build's viewer
    bench/bench.py --scaling            # 2,000, 20,000 and 200,000 recipes,
                                        # one recipe of 100 MB, and one recipe
                                        # whose one body line is 100 MB

Build trevano first (see README); --trevano names another binary.
"""

import argparse
import json
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import textwrap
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


def view_figures(viewer, baseline, trevano, folder, rounds):
    """For each viewer mode, round by round: a build of the same recipes
    (into BUILD, so that BOOK stays as it is), the viewer and the baseline,
    every other round in reverse order so that none always runs after
    another. Median wall seconds of the viewer, and its per-round ratios to
    the build (and to the baseline)."""
    figures = []
    for label, mode in VIEW_MODES:
        walls, to_build, to_baseline = [], [], []
        for number in range(rounds):
            runs = {"build": lambda: timed([trevano, "BUILD"], folder, b"Benchmark Book\n")[0],
                    "viewer": lambda: view_run(viewer, mode, folder)}
            if baseline:
                runs["baseline"] = lambda: view_run(baseline, mode, folder)
            order = list(runs) if number % 2 == 0 else list(reversed(runs))
            times = {name: runs[name]() for name in order}
            walls.append(times["viewer"])
            to_build.append(times["viewer"] / times["build"])
            if baseline:
                to_baseline.append(times["viewer"] / times["baseline"])
        figures.append((label, statistics.median(walls), to_build, to_baseline))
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
            for label, wall, to_build, to_baseline in view_figures(
                    args.view_binary, args.baseline, args.trevano, folder, args.rounds):
                print("%-20s trevano-view %-10s %7.3f s wall  view/build %s%s"
                      % ("", label, wall, median_range(to_build),
                         "  against baseline %s" % median_range(to_baseline)
                         if to_baseline else ""), flush=True)
    finally:
        shutil.rmtree(folder)


def mealmaster_file(path, rng, count):
    """One file of `count` MealMaster recipes in the two-column layout."""
    units = ["c", "tb", "ts", "lg", "oz", "lb", "g"]
    with open(path, "wb") as f:
        for n in range(count):
            lines = ["MMMMM----- Recipe via Meal-Master (tm) v8.05", "",
                     "      Title: Dish number %d" % n, " Categories: Desserts, Baking",
                     "      Yield: %d servings" % rng.randint(2, 12), ""]
            for _ in range(rng.randint(3, 8)):
                left = "%7s %-2s %s" % (rng.randint(1, 9), rng.choice(units),
                                        sentence(rng, 2).decode("latin1"))
                right = "%7s %-2s %s" % ("1/2", rng.choice(units), sentence(rng, 2).decode("latin1"))
                lines.append(left.ljust(40)[:40] + right)
            lines.append("")
            for _ in range(rng.randint(2, 4)):
                words = sentence(rng, rng.randint(20, 40)).decode("latin1")
                lines += ["  " + line for line in textwrap.wrap(words, 70)] + [""]
            lines += ["MMMMM", ""]
            f.write(("\r\n".join(lines)).encode("latin1"))


def web_page(path, rng, number):
    """A page with one schema.org recipe in JSON-LD."""
    recipe = {"@context": "https://schema.org", "@type": "Recipe", "name": "Page dish %d" % number,
              "description": sentence(rng, 15).decode("cp437") + ".",
              "recipeCategory": ["Main dish"], "recipeYield": "4 servings", "prepTime": "PT20M",
              "cookTime": "PT1H5M",
              "recipeIngredient": ["%d \u00bd cups %s" % (rng.randint(1, 3), sentence(rng, 2).decode("cp437"))
                                   for _ in range(rng.randint(4, 10))],
              "recipeInstructions": [{"@type": "HowToStep", "text": sentence(rng, 25).decode("cp437")}
                                     for _ in range(rng.randint(3, 6))]}
    html = ("<!DOCTYPE html><html><head><title>x</title><script type=\"application/ld+json\">" +
            json.dumps(recipe) + "</script></head><body>" + "<p>text</p>" * 200 + "</body></html>")
    with open(path, "w", encoding="utf-8") as f:
        f.write(html)


def import_figures(args):
    """trevano-import of generated inputs, and trevano building what it wrote."""
    importer = os.path.join(os.path.dirname(args.trevano), "trevano-import")
    if not os.access(importer, os.X_OK):
        sys.exit("no trevano-import binary at %s: build it first" % importer)
    rng = random.Random(args.seed)
    for label, make in (("10,000 MealMaster recipes",
                         lambda d: [mealmaster_file(os.path.join(d, "ALL.MMF"), rng, 10000)]),
                        ("1,000 web pages",
                         lambda d: [web_page(os.path.join(d, "page%04d.html" % n), rng, n)
                                    for n in range(1000)])):
        folder = tempfile.mkdtemp(prefix="trevano-bench-import-", dir=args.dir)
        try:
            make(folder)
            inputs = sorted(n for n in os.listdir(folder))
            imports, builds = [], []
            for _ in range(args.rounds):
                out = os.path.join(folder, "OUT")
                shutil.rmtree(out, ignore_errors=True)
                imports.append(timed([importer, "--into", "OUT"] + inputs, folder, b""))
                builds.append(timed([args.trevano, "BOOK"], out, b"Benchmark Book\n"))
            imported = statistics.median(w for w, _ in imports)
            built = statistics.median(w for w, _ in builds)
            print("%-26s import %7.3f s wall  build of what it wrote %7.3f s  (import/build %4.2f)"
                  % (label, imported, built, imported / built), flush=True)
        finally:
            shutil.rmtree(folder)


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
    parser.add_argument("--view", action="store_true",
                        help="also time trevano-view's modes on each built book, beside the build")
    parser.add_argument("--spans", action="store_true",
                        help="also run recipes rich in overstrike: a fifth of the lines hold "
                             "spans, a tenth tab tails (--view always runs them)")
    parser.add_argument("--baseline", default=None,
                        help="with --view: another trevano-view to pair each mode against")
    parser.add_argument("--trevano", default=os.path.join(ROOT, "build", "trevano"))
    parser.add_argument("--dir", default=None, help="where to make the recipe folders")
    args = parser.parse_args()
    args.trevano = os.path.abspath(args.trevano)
    args.lint_binary = os.path.join(os.path.dirname(args.trevano), "trevano-lint")
    if args.lint and not os.access(args.lint_binary, os.X_OK):
        sys.exit("no trevano-lint binary at %s: build it first" % args.lint_binary)
    args.view_binary = os.path.join(os.path.dirname(args.trevano), "trevano-view")
    if args.view and not os.access(args.view_binary, os.X_OK):
        sys.exit("no trevano-view binary at %s: build it first" % args.view_binary)
    if not os.access(args.trevano, os.X_OK):
        sys.exit("no trevano binary at %s: build it first" % args.trevano)

    if args.import_:
        return import_figures(args)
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
