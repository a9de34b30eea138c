#!/usr/bin/env python3
# Makes art/beam.txt from art/machine.txt: the same machine with the emitter bar lit, that is,
# cyan and magenta swapped in rows 20-22, columns 31-49. Run it again after every change to the
# machine, so the two frames never differ anywhere else.
from pathlib import Path

ROWS = range(20, 23)
COLUMNS = range(31, 50)
SWAP = {'c': 'm', 'm': 'c'}

art = Path(__file__).resolve().parent / 'art'
rows = (art / 'machine.txt').read_text().splitlines()
beam = []
for y, row in enumerate(rows):
    pixels = list(row)
    if y in ROWS:
        for x in COLUMNS:
            pixels[x] = SWAP.get(pixels[x], pixels[x])
    beam.append(''.join(pixels))
(art / 'beam.txt').write_text(''.join(row + '\n' for row in beam))
