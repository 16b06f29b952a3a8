#!/usr/bin/env bash
# The program starts no other program: the built executable imports none of the calls
# that start a shell or a program.
set -u
program=${1:?the built program}
command -v nm >/dev/null 2>&1 || { echo "SKIP: nm is not installed"; exit 0; }
found=$(nm -D --undefined-only "$program" | awk '{print $NF}' | sed 's/@.*//' |
        grep -xE 'system|popen|execl|execlp|execle|execv|execve|execvp|execvpe|fexecve|posix_spawnp?|fork|vfork|clone' || true)
if [ -n "$found" ]; then
    echo "FAIL: $program imports: $found"
    exit 1
fi
echo "PASS: no program-starting calls in $program"
