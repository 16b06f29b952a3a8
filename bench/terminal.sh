#!/usr/bin/env bash
# Section: the real program on a pseudo terminal of 80 x 25 (xterm): the time from start to
# the first full frame of the main menu, and the bytes it sends for one key press in the
# menu (a key without a function: the pass redraws its buttons, but only changed cells may
# go out) and for F10 (its dialogue window opens). Median of 5 starts.
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-term-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prog" "$work/c/CDARCHIV" "$work/e"
cp build-bench/cdarchiv "$work/prog/cdarchiv"
printf 'C: %s\nE: %s\n' "$work/c" "$work/e" > "$work/prog/laufwerke.cfg"
printf 'E:\r\n' > "$work/prog/cdrom.cfg"
printf 'C:\\CDARCHIV\r\n' > "$work/prog/ziel.cfg"
printf '0\r\n' > "$work/prog/archiv.nr"
printf '* LEER *\r\n' > "$work/prog/aktuell.cfg"
printf 'PEGASUS \r\n' > "$work/prog/!1"

python3 - "$work/prog/cdarchiv" <<'PY'
import fcntl, os, pty, select, statistics, struct, sys, termios, time

program = sys.argv[1]

def read_for(fd, seconds, until=None):
    """Bytes the program sends within `seconds`, or until `until` has been seen."""
    data = b""
    deadline = time.monotonic() + seconds
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return data
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            return data
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return data
        if not chunk:
            return data
        data += chunk
        if until is not None and until in data:
            return data

def run_once():
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm"
        os.execv(program, [program])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    start = time.monotonic()
    # The status line is the last thing of the first frame to reach the terminal.
    first = read_for(fd, 10, until="<ESC> ENDE".encode())
    frame_seconds = time.monotonic() - start
    read_for(fd, 0.3)  # the rest of the first frame, if any
    os.write(fd, b"x")
    key_bytes = len(read_for(fd, 0.3))
    os.write(fd, b"\x1b[21~")  # F10
    f10_bytes = len(read_for(fd, 0.3))
    os.write(fd, b"\r")  # leaves the field, back to the menu
    read_for(fd, 0.3)
    os.write(fd, b"\x1b")
    read_for(fd, 1.0)
    os.waitpid(pid, 0)
    return frame_seconds, len(first), key_bytes, f10_bytes

runs = [run_once() for _ in range(5)]
frame = statistics.median(r[0] for r in runs)
first = statistics.median(r[1] for r in runs)
key = statistics.median(r[2] for r in runs)
f10 = statistics.median(r[3] for r in runs)
print(f"| start to first full frame | {frame * 1000:.1f} ms | | | | shown at once |")
print(f"| bytes of the first frame | {first:.0f} B | | | | one full 80 x 25 screen |")
print(f"| bytes for a key press in the menu | {key:.0f} B | | | | only changed cells |")
print(f"| bytes for F10 (dialogue opens) | {f10:.0f} B | | | | only changed cells |")
PY
