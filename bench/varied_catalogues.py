#!/usr/bin/env python3
"""Writes catalogues of distinct content made from the lines of one real FILES.BBS.

    varied_catalogues.py SEED MEGABYTES FIRST_VARIANT FILE...

Each FILE gets about MEGABYTES MB: copies of the seed's lines, every copy starting at
another line and with its digits shifted, so that no two files and no two copies in a
file share their pages (the page cache holds all of them, as on a real shelf). What a term
finds stays the seed's lines, so counts scale with the size. File number i (from 0) is
variant FIRST_VARIANT + i.
"""
import sys


def digits_shifted(by):
    return bytes.maketrans(b"0123456789", bytes(b"0123456789"[(d + by) % 10] for d in range(10)))


def write_catalogue(path, lines, megabytes, variant):
    target = int(megabytes * 1024 * 1024)
    written = 0
    copy = 0
    with open(path, "wb") as out:
        while written < target:
            start = (variant * 7919 + copy * 104729) % len(lines)
            text = b"".join(lines[start:] + lines[:start]).translate(digits_shifted(variant + copy))
            out.write(text)
            written += len(text)
            copy += 1


def main():
    if len(sys.argv) < 5:
        sys.exit("usage: varied_catalogues.py SEED MEGABYTES FIRST_VARIANT FILE...")
    with open(sys.argv[1], "rb") as seed:
        lines = seed.read().splitlines(keepends=True)
    megabytes = float(sys.argv[2])
    first = int(sys.argv[3])
    for i, path in enumerate(sys.argv[4:]):
        write_catalogue(path, lines, megabytes, first + i)


main()
