#!/usr/bin/env bash
# Looks for unwind entries that can lose an exception. From -O2 on, g++ gives the empty cold part
# of a function a zero-length FDE. lld before release 15 lists such an FDE in .eh_frame_hdr's
# search table: where it starts where a function starts, the unwinder's lookup may find the empty
# one, and an exception thrown through that function ends the process instead of reaching its
# handler.
#
#   scripts/check-unwind-tables.sh FILE...
#
# A program fails when a zero-length FDE shares its address with another FDE. A library or an
# object file fails when it holds any zero-length FDE: where that one lands is up to the link of
# the game that takes it. Prints what it finds; exits 1 when a file fails, 2 when one cannot be
# read.
set -euo pipefail
if [ "$#" -eq 0 ]; then
  echo "usage: $0 FILE..." >&2
  exit 2
fi

# "... FDE cie=... pc=START..END" -> "START END", after a "File: NAME" line for each member of
# an archive. The awk programs compare the addresses as text (`$1 "" == $2 ""`): as numbers,
# "00e6" and "0000" would both be 0. They read only lines of two addresses: a file without any
# FDE gives no line at all, and the here-string that feeds them still ends in one empty line,
# whose two missing fields would compare equal.
fdeRanges() {
  awk '/^File: / { print; next }
       / FDE / { split($NF, field, "="); split(field[2], range, "\\.\\."); print range[1], range[2] }'
}

# A program's zero-length FDEs at the address of another FDE, as "ADDRESS FUNCTION".
sharedInProgram() {
  local program="$1" address
  awk '!/^File: / && NF == 2 { count[$1]++; if ($1 "" == $2 "") empty[$1] = 1 }
       END { for (start in empty) if (count[start] > 1) print start }' | sort |
    while read -r address; do
      echo "0x$address $(addr2line --functions --demangle --exe="$program" "0x$address" | head -1 |
        cut -c1-160)"
    done
}

# The members of an archive (or an object file) holding zero-length FDEs, as "MEMBER: COUNT".
emptyInLibrary() {
  local name="$1"
  awk -v name="$name" '/^File: / { name = $2; next }
       NF == 2 && $1 "" == $2 "" { count[name]++ }
       END { for (member in count) print member ": " count[member] }' | sort
}

status=0
for file in "$@"; do
  if ! header="$(readelf --file-header "$file" 2>/dev/null)" ||
    ! ranges="$(readelf --wide --debug-dump=frames "$file" 2>/dev/null | fdeRanges)"; then
    echo "$file: cannot read its unwind tables" >&2
    exit 2
  fi
  if grep -q "Type: *REL " <<<"$header"; then
    found="$(emptyInLibrary "$file" <<<"$ranges")"
    what="zero-length FDEs, by object file"
  else
    found="$(sharedInProgram "$file" <<<"$ranges")"
    what="zero-length FDEs share their address with another FDE"
  fi
  if [ -z "$found" ]; then
    echo "$file: no unwind entry that can lose an exception"
    continue
  fi
  status=1
  echo "$file: $what:"
  sed 's/^/  /' <<<"$found"
done
exit "$status"
