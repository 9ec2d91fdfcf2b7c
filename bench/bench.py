#!/usr/bin/env python3
"""Times trevano against the cost of copying the same bytes.

Generates a deterministic folder of recipes (the seed fixes every byte),
then runs, alternating round by round, `trevano BOOK` with the cookbook name
piped in and the floor: `cat` of the same recipe files into one file in the
same folder. Prints the median wall time of each, their ratio, the bytes
read and written, and trevano's peak resident memory.

    bench/bench.py                      # 20,000 recipes, 5 rounds
    bench/bench.py --recipes 2000 --rounds 9
    bench/bench.py --scaling            # 2,000, 20,000 and 200,000 recipes,
                                        # and one recipe of 100 MB

Build trevano first (see README); --trevano names another binary.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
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


def make_folder(folder, count, seed):
    rng = random.Random(seed)
    total = 0
    for number in range(count):
        data = recipe(rng, number)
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


def timed(command, folder, stdin_bytes):
    """Wall time of one run."""
    start = time.perf_counter()
    subprocess.run(command, cwd=folder, shell=isinstance(command, str), input=stdin_bytes,
                   stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def peak_memory_kib(trevano, folder):
    """trevano's peak resident memory, measured by /usr/bin/time: a child of
    this (large) Python process would inherit its high-water mark."""
    if not os.access("/usr/bin/time", os.X_OK):
        return None
    with tempfile.NamedTemporaryFile() as report_file:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report_file.name, trevano, "BOOK"],
                       cwd=folder, input=b"Benchmark Book\n", stdout=subprocess.DEVNULL, check=True)
        return int(report_file.read().split()[-1])


def measure(trevano, folder, rounds):
    floor = "find . -maxdepth 1 -name '*.REC' -print0 | sort -z | xargs -0 cat > FLOOR.OUT"
    times = {"trevano": [], "cat": []}
    for _ in range(rounds):
        times["cat"].append(timed(floor, folder, b""))
        times["trevano"].append(timed([trevano, "BOOK"], folder, b"Benchmark Book\n"))
    written = sum(os.path.getsize(os.path.join(folder, name)) for name in ("BOOK.DAT", "BOOK.DEF"))
    return (statistics.median(times["trevano"]), statistics.median(times["cat"]),
            peak_memory_kib(trevano, folder), written)


def report(label, read, result):
    trevano_s, cat_s, peak_kib, written = result
    megabytes = read / 1e6
    peak = "%6.2f MiB" % (peak_kib / 1024) if peak_kib else "unknown (no /usr/bin/time)"
    print("%-18s read %7.1f MB  wrote %7.1f MB  trevano %7.3f s  cat %7.3f s  ratio %4.2f  "
          "%6.2f ms/MB  peak %s" % (label, megabytes, written / 1e6, trevano_s, cat_s,
                                    trevano_s / cat_s, 1000 * trevano_s / megabytes, peak),
          flush=True)


def run_set(args, label, fill):
    folder = tempfile.mkdtemp(prefix="trevano-bench-", dir=args.dir)
    try:
        read = fill(folder)
        report(label, read, measure(args.trevano, folder, args.rounds))
    finally:
        shutil.rmtree(folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--recipes", type=int, default=20000, help="number of recipes (default 20000)")
    parser.add_argument("--rounds", type=int, default=5, help="timed rounds of each command (default 5)")
    parser.add_argument("--seed", type=int, default=1993, help="seed of the generated recipes")
    parser.add_argument("--scaling", action="store_true",
                        help="run 2,000, 20,000 and 200,000 recipes and one 100 MB recipe")
    parser.add_argument("--trevano", default=os.path.join(ROOT, "build", "trevano"))
    parser.add_argument("--dir", default=None, help="where to make the recipe folders")
    args = parser.parse_args()
    args.trevano = os.path.abspath(args.trevano)
    if not os.access(args.trevano, os.X_OK):
        sys.exit("no trevano binary at %s: build it first" % args.trevano)

    counts = [2000, 20000, 200000] if args.scaling else [args.recipes]
    for count in counts:
        run_set(args, "%d recipes" % count, lambda folder, n=count: make_folder(folder, n, args.seed))
    if args.scaling:
        run_set(args, "one 100 MB recipe", lambda folder: make_big_recipe(folder, 100_000_000))


if __name__ == "__main__":
    main()
