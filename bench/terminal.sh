#!/usr/bin/env bash
# Section: the start of the program as a whole process against `isoinfo -d` of a small image
# (by turns, 21 runs each), then the real program on a pseudo terminal of 80 x 25 (xterm):
# the time from start to the first full frame of the main menu (median of 5 starts), the
# bytes sent for keys that
# change the screen (F10 opens its dialogue; a cursor move in its field), and the bytes of
# a whole typical session (menu, F10 with cursor moves, F3 and F5 with their notices, help
# opened and scrolled, program end) against a full repaint at every step.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

work=$(mktemp -d "${TMPDIR:-/tmp}/cdarchiv-bench-term-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prog" "$work/c/CDARCHIV" "$work/e"
cp build-bench/cdarchiv "$work/prog/cdarchiv"
cp help/rt.pth "$work/prog/rt.pth"
: > "$work/prog/cdarchiv.portable"
printf 'C: %s\nE: %s\n' "$work/c" "$work/e" > "$work/prog/laufwerke.cfg"
printf 'E:\r\n' > "$work/prog/cdrom.cfg"
printf 'C:\\CDARCHIV\r\n' > "$work/prog/ziel.cfg"
printf '0\r\n' > "$work/prog/archiv.nr"
printf '* LEER *\r\n' > "$work/prog/aktuell.cfg"
printf 'PEGASUS \r\n' > "$work/prog/!1"

# Start-up: the program's --version against isoinfo's look at a small image, each a whole
# process, by turns.
command -v genisoimage > /dev/null && command -v isoinfo > /dev/null || { echo "terminal: genisoimage and isoinfo are needed" >&2; exit 1; }
genisoimage -quiet -o "$work/small.iso" help 2> /dev/null
ours=("$work/prog/cdarchiv" --version)
peer=(isoinfo -d -i "$work/small.iso")
alternate 21 "$work/version.out" "$work/isoinfo.out" ours peer
pair_row "start-up: cdarchiv --version" "isoinfo -d" "<= 1.0"

python3 - "$work/prog/cdarchiv" <<'PY'
import fcntl, os, pty, select, statistics, struct, sys, termios, time

program = sys.argv[1]
F1, F3, F5, F10 = b"\x1bOP", b"\x1bOR", b"\x1b[15~", b"\x1b[21~"
LEFT, RIGHT, DOWN, ENTER, ESC = b"\x1b[D", b"\x1b[C", b"\x1b[B", b"\r", b"\x1b"

def read_settled(fd, first_wait=3.0, quiet=0.4, until=None):
    """What the program sends after a key: waits up to first_wait for the first byte, then
    until nothing more has come for `quiet` seconds (or `until` has been seen)."""
    data = b""
    deadline = time.monotonic() + first_wait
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
        deadline = time.monotonic() + quiet

def high_water_kib(pid):
    """The program's peak resident memory so far (its own, not that of the process it
    was forked from)."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0

def start():
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm"
        os.execv(program, [program])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd

def first_frame():
    pid, fd = start()
    begin = time.monotonic()
    # The status line is the last thing of the first frame to reach the terminal.
    first = read_settled(fd, first_wait=10, until="<ESC> ENDE".encode())
    seconds = time.monotonic() - begin
    first += read_settled(fd, first_wait=0.3)
    peak = high_water_kib(pid)
    os.write(fd, ESC)
    read_settled(fd, first_wait=1.0)
    os.waitpid(pid, 0)
    return seconds, len(first), peak

def session():
    """Bytes of each step of a typical session; the first step is the start."""
    pid, fd = start()
    steps = [("start", len(read_settled(fd, first_wait=10, quiet=0.5)))]
    for name, key in [("F10", F10), ("Left", LEFT), ("Right", RIGHT), ("Enter", ENTER),
                      ("F3", F3), ("Enter", ENTER), ("F5", F5), ("Enter", ENTER),
                      ("F1", F1), ("Down", DOWN), ("Down", DOWN), ("Esc", ESC), ("Esc", ESC)]:
        if name == "Esc" and steps[-1][0] == "Esc":
            peak = high_water_kib(pid)  # before the program ends
        os.write(fd, key)
        steps.append((name, len(read_settled(fd))))
    os.waitpid(pid, 0)
    return steps, peak

starts = [first_frame() for _ in range(5)]
frame = statistics.median(s[0] for s in starts)
full = statistics.median(s[1] for s in starts)
start_peak = max(s[2] for s in starts)
steps, session_peak = session()
mib = lambda kib: f"{kib / 1024:.1f} MiB"
byname = dict(steps)
total = sum(b for _, b in steps)
repaint = full * len(steps)
print(f"| start to first full frame | {frame * 1000:.1f} ms | | | {mib(start_peak)} | < 100 ms, shown at once |")
print(f"| bytes of the first frame | {full:.0f} B | | | {mib(start_peak)} | one full 80 x 25 screen |")
print(f"| bytes for F10 (its dialogue opens) | {byname['F10']} B | full repaint {full:.0f} B | {byname['F10'] / full:.2f} | {mib(session_peak)} | only changed cells, < 0.5 |")
print(f"| bytes for a cursor move in the F10 field | {byname['Right']} B | full repaint {full:.0f} B | {byname['Right'] / full:.3f} | {mib(session_peak)} | only the cursor, < 16 B |")
print(f"| bytes of a typical session, {len(steps)} steps | {total} B | full repaint per step {repaint:.0f} B | {total / repaint:.2f} | {mib(session_peak)} | only changed cells, < 0.5 |")
for name, count in steps:
    print(f"  {name}: {count} B", file=sys.stderr)
PY
