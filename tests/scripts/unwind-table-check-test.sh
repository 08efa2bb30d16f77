#!/usr/bin/env bash
# scripts/check-unwind-tables.sh on two object files assembled here: one holding a zero-length
# FDE, the entry that can lose an exception, which the check must report; and one with no unwind
# entry at all, which it must pass.
#   unwind-table-check-test.sh CHECK_SCRIPT COMPILER
set -euo pipefail
check="$1" compiler="$2"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A function whose unwind entry covers no instruction, as g++ gives an empty cold part.
printf '\t.text\n\t.globl empty_part\nempty_part:\n\t.cfi_startproc\n\t.cfi_endproc\n' \
  >"$work/zero-length.s"
# Data alone: no code, so no .eh_frame.
printf '\t.data\n\t.globl value\nvalue:\n\t.long 1\n' >"$work/no-entry.s"
for name in zero-length no-entry; do
  "$compiler" -c "$work/$name.s" -o "$work/$name.o"
done

failures=0
expect() {
  local wanted="$1" object="$2" status=0 output
  output="$("$check" "$object" 2>&1)" || status=$?
  if [ "$status" -ne "$wanted" ]; then
    echo "FAIL: $(basename "$object"): exit status $status, expected $wanted" >&2
    sed 's/^/  /' <<<"$output" >&2
    failures=$((failures + 1))
  fi
}
expect 1 "$work/zero-length.o"
expect 0 "$work/no-entry.o"
exit "$((failures > 0))"
