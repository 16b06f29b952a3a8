#!/usr/bin/env python3
"""Writes an ISO 9660 image whose folder VIELE holds COUNT empty files, DATEI0000001.ZIP and
on (plain ISO 9660 names, no extensions): the wide CD of the listing's memory row, which
genisoimage cannot make (it finds no unique short names for so many files).

    wide_image.py COUNT IMAGE
"""
import struct
import sys

BLOCK = 2048


def both32(v):
    return struct.pack("<I", v) + struct.pack(">I", v)


def both16(v):
    return struct.pack("<H", v) + struct.pack(">H", v)


def record(name, block, size, directory):
    length = 33 + len(name) + (1 if len(name) % 2 == 0 else 0)
    out = bytes([length, 0]) + both32(block) + both32(size) + bytes(7)
    out += bytes([2 if directory else 0, 0, 0]) + both16(1) + bytes([len(name)]) + name
    return out.ljust(length, b"\0")


def extent(records):
    """The records laid into blocks; a record never crosses into the next block."""
    out = bytearray()
    for r in records:
        if len(out) // BLOCK != (len(out) + len(r) - 1) // BLOCK:
            out.extend(bytes(BLOCK - len(out) % BLOCK))
        out.extend(r)
    out.extend(bytes(-len(out) % BLOCK))
    return bytes(out)


def main():
    count, image = int(sys.argv[1]), sys.argv[2]
    root_block, wide_block = 18, 19
    names = [b"DATEI%07d.ZIP;1" % i for i in range(1, count + 1)]
    wide_size = len(extent([record(b"\0", 0, 0, True), record(b"\1", 0, 0, True)] +
                           [record(n, 0, 0, False) for n in names]))
    wide = extent([record(b"\0", wide_block, wide_size, True), record(b"\1", root_block, BLOCK, True)] +
                  [record(n, 0, 0, False) for n in names])
    root = extent([record(b"\0", root_block, BLOCK, True), record(b"\1", root_block, BLOCK, True),
                   record(b"VIELE", wide_block, wide_size, True)])
    total = wide_block + len(wide) // BLOCK
    pvd = bytearray(BLOCK)
    pvd[0:7] = b"\x01CD001\x01"
    pvd[8:72] = b" " * 64
    pvd[80:88] = both32(total)
    pvd[120:124] = both16(1)
    pvd[124:128] = both16(1)
    pvd[128:132] = both16(BLOCK)
    pvd[156:190] = record(b"\0", root_block, BLOCK, True)
    pvd[190:813] = b" " * 623
    pvd[881] = 1
    terminator = bytearray(BLOCK)
    terminator[0:7] = b"\xffCD001\x01"
    with open(image, "wb") as out:
        out.write(bytes(16 * BLOCK) + pvd + terminator + root + wide)


main()
