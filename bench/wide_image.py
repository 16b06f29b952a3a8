#!/usr/bin/env python3
"""Writes an ISO 9660 image whose folder VIELE holds COUNT empty files: the wide CD of the
listing rows, which genisoimage cannot make (it finds no unique short names for so many
files). The plain ISO 9660 names are DATEI0000001.ZIP and on; with --rock-ridge every record
also carries its Rock Ridge name (Datei0000001.zip and on) and mode, as genisoimage -R writes
them. The records come sorted by name, as image writers lay them out; with --shuffled they
come in no order (the same order each time), as a damaged or hand-made image may give them.

    wide_image.py [--rock-ridge] [--shuffled] COUNT IMAGE
"""
import random
import struct
import sys

BLOCK = 2048


def both32(v):
    return struct.pack("<I", v) + struct.pack(">I", v)


def both16(v):
    return struct.pack("<H", v) + struct.pack(">H", v)


def px(directory):
    mode = 0o40555 if directory else 0o100444
    return b"PX" + bytes([44, 1]) + both32(mode) + both32(2 if directory else 1) + both32(0) + both32(0) + both32(0)


def system_use(name, directory, rock_ridge, root_self=False):
    if not rock_ridge:
        return b""
    out = b""
    if root_self:
        out += b"SP" + bytes([7, 1, 0xBE, 0xEF, 0])
    out += px(directory)
    if name is not None:
        out += b"NM" + bytes([5 + len(name), 1, 0]) + name
    return out


def record(name, block, size, directory, use=b""):
    length = 33 + len(name) + (1 if len(name) % 2 == 0 else 0)
    out = bytes([0, 0]) + both32(block) + both32(size) + bytes(7)
    out += bytes([2 if directory else 0, 0, 0]) + both16(1) + bytes([len(name)]) + name
    out = out.ljust(length, b"\0") + use
    out += bytes(len(out) % 2)
    return bytes([len(out)]) + out[1:]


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
    args = sys.argv[1:]
    rock_ridge = "--rock-ridge" in args
    shuffled = "--shuffled" in args
    args = [a for a in args if a not in ("--rock-ridge", "--shuffled")]
    count, image = int(args[0]), args[1]
    numbers = list(range(1, count + 1))
    if shuffled:
        random.Random(1).shuffle(numbers)
    root_block, wide_block = 18, 19

    def wide_records(wide_size):
        return [record(b"\0", wide_block, wide_size, True, system_use(None, True, rock_ridge)),
                record(b"\1", root_block, BLOCK, True, system_use(None, True, rock_ridge))] + \
               [record(b"DATEI%07d.ZIP;1" % i, 0, 0, False, system_use(b"Datei%07d.zip" % i, False, rock_ridge))
                for i in numbers]

    wide_size = len(extent(wide_records(0)))
    wide = extent(wide_records(wide_size))
    root = extent([record(b"\0", root_block, BLOCK, True, system_use(None, True, rock_ridge, root_self=True)),
                   record(b"\1", root_block, BLOCK, True, system_use(None, True, rock_ridge)),
                   record(b"VIELE", wide_block, wide_size, True, system_use(b"Viele", True, rock_ridge))])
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
