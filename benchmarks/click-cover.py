#!/usr/bin/env python3
"""Prints the cells of a covering design of the whole click grid, one drissel-sound-sweep
command line each: every pair of levels of any two factors (rate, Size, Feedback with its
sine, Freeze off, on and on-off, pitch, shape) meets in at least one cell. The pitch factor holds the octave
grid (Pitch 0, +12, +24 with Pitch Rand 0; Pitch Rand 1 both ways, down and up) and every
chromatic step from -24 to +24 (Pitch Rand 0) with Pitch Rand 1 chromatic in each direction.
Pitched-up grains fed back climb above 9 kHz from the 441.5 Hz sine, so Feedback 0.5 plays
the 110.375 Hz one. Run them, for example, five at a time:

    python3 benchmarks/click-cover.py --seeds 100 | xargs -P 5 -I{} sh -c '{}'
"""
import argparse
import itertools
import random

parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument("--seeds", type=int, default=100)
parser.add_argument("--sweep", default="build/benchmarks/drissel-sound-sweep")
parser.add_argument("--check", action="store_true", help="count the cells and the pairs they cover instead")
arguments = parser.parse_args()

rates = [44100, 48000, 88200, 96000, 192000]
sizes = [30, 45, 60, 85, 100, 250, 1000]
feedbacks = [("0", "441.5"), ("0.5", "110.375")]
freezes = ["off", "on", "on-off"]
shapes = [0, 1, 2, 3]
pitches = [("octaves", p, "0") for p in (0, 12, 24)] + [("octaves", 0, d) for d in ("both", "down", "up")]
pitches += [("chromatic", p, "0") for p in range(-24, 25)] + [("chromatic", 0, d) for d in ("both", "down", "up")]

factors = [pitches, sizes, rates, shapes, feedbacks, freezes]
wanted = set()
for a, b in itertools.combinations(range(len(factors)), 2):
    for x, y in itertools.product(range(len(factors[a])), range(len(factors[b]))):
        wanted.add((a, x, b, y))


def pairs(row):
    return {(a, row[a], b, row[b]) for a, b in itertools.combinations(range(len(row)), 2)}


# Each pitch level meets every Size in a row of its own; the other factors of each row are chosen,
# greedily, to cover the most pairs not yet covered (ties broken by a fixed random draw).
draw = random.Random(34)
rows, covered = [], set()
for p in range(len(pitches)):
    for s in range(len(sizes)):
        options = list(itertools.product(*(range(len(f)) for f in factors[2:])))
        draw.shuffle(options)
        best = max(options, key=lambda rest: len(pairs((p, s) + rest) - covered))
        rows.append((p, s) + best)
        covered |= pairs(rows[-1])

# Whatever pair the greedy pass left out gets a row of its own.
for a, x, b, y in sorted(wanted - covered):
    if (a, x, b, y) in covered:
        continue
    row = [0] * len(factors)
    row[a], row[b] = x, y
    rows.append(tuple(row))
    covered |= pairs(row)

if arguments.check:
    print(f"{len(rows)} cells; pairs covered: {len(wanted & covered)} of {len(wanted)}")
else:
    for p, s, r, sh, f, fr in rows:
        mode, step, rand = pitches[p]
        fb, tone = feedbacks[f]
        print(f"{arguments.sweep} clicks --seeds {arguments.seeds} --rates {rates[r]} --sizes {sizes[s]} "
              f"--feedback {fb} --tone {tone} --freeze {freezes[fr]} --pitched --modes {mode} --pitches {step} "
              f"--random {rand} --shapes {shapes[sh]}")
