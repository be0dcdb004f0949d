#!/usr/bin/env python3
"""What sudoku runs cost, one process per puzzle, family by family.

    bench/sudoku_cost.py PROGRAM [SOURCE...] [--instructions] [--timeout S]
                         [--repeat N] [--quiet]
    bench/sudoku_cost.py --help

Each SOURCE is a family of puzzles:
  - a file: the program test's puzzle table (sudoku/tests/puzzles.txt, the
    default), a file of puzzles of 81 characters (digits, "0" or "." for an
    empty cell), or what bench/sudoku-worst prints (lines ending in the nine
    row arguments). A line whose second field is "Error" or 81 digits is a
    line of the table, its arguments run as they stand; a file that cannot
    be read, or a line that is none of these, ends the run with a one-line
    message and status 2;
  - random:N:LOW-HIGH:SEED, N random grids with LOW to HIGH givens kept from
    random complete grids, the same ones for the same SEED.

Each puzzle runs as its own process. The cost shown is the CPU time of the
whole process (user and system, start-up included, as the kernel counts it
for a waited-for child; with --repeat, the least of N runs), or with
--instructions the instructions of the whole process as callgrind counts
them, which repeat exactly from run to run. Runs over the timeout are stopped
and shown as such. Every output is checked, byte for byte: against the
table's answer for a line of the table, and for every other puzzle against
the answer made here by a count of its solutions that shares nothing with
the program (its solution when it has exactly one, else "Error"). Each
family ends with a line giving its worst, 99th percentile and median; a
wrong output is marked WRONG OUTPUT and makes the exit status 1.
"""
import os
import random
import re
import resource
import signal
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def decode(token):
    if token == '""':
        return b""
    out = bytearray()
    i = 0
    while i < len(token):
        if token.startswith("\\x", i) and i + 4 <= len(token):
            out.append(int(token[i + 2:i + 4], 16))
            i += 4
        else:
            out += token[i].encode()
            i += 1
    return bytes(out)


def printed(expected):
    if expected == "Error":
        return b"Error\n"
    return "".join(d + ("\n" if i % 9 == 8 else " ") for i, d in enumerate(expected)).encode()


# A puzzle of 81 characters, "0" or "." for an empty cell, as the program's
# nine rows ("." for an empty cell: the program refuses "0").
def rows_of(digits):
    return [digits[k * 9:(k + 1) * 9].replace("0", ".").encode() for k in range(9)]


ROW = re.compile(r"^[.0-9]{9}$")
ANSWER = re.compile(r"^(Error|[1-9]{81})$")


# A line of the program test's table: a name, then the expected output. Its
# arguments are taken as they are, "0"s and all.
def table_line(fields):
    return len(fields) >= 2 and ANSWER.match(fields[1]) is not None


def from_file(path):
    try:
        lines = open(path, encoding="latin-1").read().split("\n")
    except OSError as e:
        fail("cannot read %s: %s" % (path, e.strerror), usage=False)
    for number, line in enumerate(lines, 1):
        if not line or line.startswith("#"):
            continue
        fields = line.split(" ")
        if table_line(fields):
            yield fields[0], printed(fields[1]), [decode(t) for t in fields[2:]]
        elif len(line) == 81 and " " not in line:
            yield "line-%d" % number, None, rows_of(line)
        elif len(line.split()) >= 9 and all(ROW.match(f) for f in line.split()[-9:]):
            yield "line-%d" % number, None, rows_of("".join(line.split()[-9:]))
        else:
            fail("%s, line %d: neither a puzzle nor a line of the table" % (path, number),
                 usage=False)


# The answer the program must give, made here: the givens checked against
# each other, then the solutions counted up to two by a search that fills
# at each step the cell or the place of a digit in a unit with the fewest
# choices. Only for well-formed rows; anything else is a table line, which
# has its answer.
units = ([[r * 9 + c for c in range(9)] for r in range(9)] +
         [[r * 9 + c for r in range(9)] for c in range(9)] +
         [[(b // 3 * 3 + k // 3) * 9 + b % 3 * 3 + k % 3 for k in range(9)] for b in range(9)])


def right_output(rows):
    grid = [0 if ch in ".0" else int(ch) for ch in b"".join(rows).decode()]
    if len(grid) != 81:
        return b"Error\n"
    for p in range(81):
        if grid[p] and any(grid[q] == grid[p] for q in peers[p]):
            return b"Error\n"
    found = []

    def count():
        best = None
        for p in range(81):
            if grid[p]:
                continue
            taken = {grid[q] for q in peers[p]}
            free = [v for v in range(1, 10) if v not in taken]
            if best is None or len(free) < len(best):
                best = [(p, v) for v in free]
                if len(best) < 2:
                    break
        if best is None:
            found.append(list(grid))
            return len(found) >= 2
        if len(best) > 1:
            for unit in units:
                held = {grid[p] for p in unit}
                for v in range(1, 10):
                    if v in held:
                        continue
                    spots = [(p, v) for p in unit if not grid[p] and
                             all(grid[q] != v for q in peers[p])]
                    if len(spots) < len(best):
                        best = spots
        for p, v in best:
            grid[p] = v
            if count():
                return True
            grid[p] = 0
        return False

    count()
    return printed("".join(map(str, found[0]))) if len(found) == 1 else b"Error\n"


def random_solution(rng):
    grid = [0] * 81

    def fill(at):
        if at == 81:
            return True
        digits = list(range(1, 10))
        rng.shuffle(digits)
        for v in digits:
            if all(grid[p] != v for p in peers[at]):
                grid[at] = v
                if fill(at + 1):
                    return True
        grid[at] = 0
        return False

    fill(0)
    return grid


peers = [[q for q in range(81) if q != p and (q // 9 == p // 9 or q % 9 == p % 9 or
                                              (q // 27 == p // 27 and q % 9 // 3 == p % 9 // 3))]
         for p in range(81)]


def from_random(source):
    _, n, span, seed = source.split(":")
    low, high = (int(x) for x in span.split("-"))
    rng = random.Random(int(seed))
    for k in range(int(n)):
        grid = random_solution(rng)
        keep = set(rng.sample(range(81), rng.randint(low, high)))
        digits = "".join(str(grid[i]) if i in keep else "." for i in range(81))
        yield "random-%d" % (k + 1), None, rows_of(digits)


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def instructions(program, rows, timeout):
    run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                          program] + rows, capture_output=True, timeout=timeout)
    found = re.search(rb"Collected : (\d+)", run.stderr)
    return int(found.group(1)), run.stdout


def cpu_time(program, rows, timeout, repeat):
    cost = None
    for _ in range(repeat):
        before = children_cpu()
        out = subprocess.run([program] + rows, capture_output=True, timeout=timeout).stdout
        took = children_cpu() - before
        cost = took if cost is None else min(cost, took)
    return cost, out


def percentile(sorted_costs, p):
    return sorted_costs[min(len(sorted_costs) - 1, int(p * len(sorted_costs)))]


def fail(message, usage=True):
    print("sudoku_cost.py: %s%s" % (message, " (--help tells the usage)" if usage else ""),
          file=sys.stderr)
    sys.exit(2)


def main():
    # A reader that goes away ends the tool as it ends the programs it
    # measures, without a Python traceback.
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    args = sys.argv[1:]
    if "-h" in args or "--help" in args:
        print(__doc__.strip())
        return
    options = {"--timeout": None, "--repeat": "1"}
    for name in list(options):
        if name in args:
            k = args.index(name)
            if k + 1 == len(args):
                fail("%s needs a value" % name)
            options[name] = args[k + 1]
            del args[k:k + 2]
    flags = {f: f in args for f in ("--instructions", "--quiet")}
    args = [a for a in args if a not in flags]
    unknown = [a for a in args if a.startswith("-")]
    if unknown:
        fail("unknown option %s" % unknown[0])
    if not args:
        fail("no program named")
    program = args[0]
    if not os.access(program, os.X_OK) or os.path.isdir(program):
        fail("%s is not a program that can be run" % program)
    sources = args[1:] or [os.path.join(root, "sudoku", "tests", "puzzles.txt")]
    timeout = float(options["--timeout"]) if options["--timeout"] else None
    unit = "instructions" if flags["--instructions"] else "ms"
    wrong = 0
    for source in sources:
        family = from_random(source) if source.startswith("random:") else from_file(source)
        costs = []
        stopped = 0
        worst_name = ""
        for name, expected, rows in family:
            try:
                if flags["--instructions"]:
                    cost, out = instructions(program, rows, timeout)
                else:
                    cost, out = cpu_time(program, rows, timeout, int(options["--repeat"]))
                    cost *= 1000
            except subprocess.TimeoutExpired:
                stopped += 1
                if not flags["--quiet"]:
                    print("%-14s  over %.0f s  %s" % (name, timeout, b" ".join(rows).decode()))
                continue
            if not costs or cost > max(costs):
                worst_name = name
            costs.append(cost)
            if expected is None:
                expected = right_output(rows)
            verdict = "" if out == expected else "  WRONG OUTPUT"
            wrong += verdict != ""
            if not flags["--quiet"]:
                answer = "Error " if out == b"Error\n" else "solved"
                print("%-14s %14.2f %s  %s  %s%s" % (name, cost, unit, answer,
                                                     b" ".join(rows).decode(), verdict))
        costs.sort()
        if costs:
            print("%s: %d puzzles, worst %.6g (%s), p99 %.6g, median %.6g %s; stopped: %d"
                  % (source, len(costs), costs[-1], worst_name, percentile(costs, 0.99),
                     percentile(costs, 0.5), unit, stopped))
        else:
            print("%s: no puzzle run; stopped: %d" % (source, stopped))
    if wrong:
        print("sudoku_cost.py: %d wrong outputs" % wrong, file=sys.stderr)
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    main()
