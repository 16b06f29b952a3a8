#!/usr/bin/env python3
"""The peer of the DIZ row in one process: the FILE_ID.DIZ of every archive in DIR/ZIPS,
read with Python's zipfile, written to stdout one after another.

    diz_peer.py DIR
"""
import os
import sys
import zipfile


def main(directory):
    zips = os.path.join(directory, "ZIPS")
    out = sys.stdout.buffer
    for name in sorted(os.listdir(zips)):
        if not name.upper().endswith(".ZIP"):
            continue
        with zipfile.ZipFile(os.path.join(zips, name)) as archive:
            try:
                out.write(archive.read("FILE_ID.DIZ"))
            except KeyError:
                pass
    out.flush()


if __name__ == "__main__":
    main(sys.argv[1])
