# Sourced by the end-to-end scripts: expect_lines OUTPUT EXPECTED checks that every line of
# EXPECTED (blank lines and "#" lines aside) is a fixed substring of a line of OUTPUT, in order;
# on the first one missing it says which and shows the end of the output, and returns 1.
expect_lines() {
  local out=$1 expected=$2 line_no=0 want found
  while IFS= read -r want || [ -n "$want" ]; do
    case "$want" in ''|'#'*) continue ;; esac
    found=$(tail -n +"$((line_no + 1))" "$out" | grep -n -F -m1 -- "$want" | cut -d: -f1)
    if [ -z "$found" ]; then
      echo "FAIL: expected line not found (in order): $want" >&2
      tail -n 50 "$out" >&2
      return 1
    fi
    line_no=$((line_no + found))
  done <"$expected"
}
