#!/usr/bin/env bash
# A CD image as a new user meets it: an image made with genisoimage from a small BBS-style
# CD is mapped as F:, F10 sets F: as the CD-ROM drive, F8 archives it, F3 and F2 copy a file
# out of the image byte for byte, F4 builds its catalogue from the FILES.BBS files inside
# it and finds a term, F5 finds one over all archives.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/disc_run.sh"
e2e_init "$1"
e2e_second_start

disc_make_pegasus_iso
printf 'F: %s\n' "$E2E_ROOT/pegasus.iso" >>"$E2E_DIR/laufwerke.cfg"
disc_run_pegasus "image"
