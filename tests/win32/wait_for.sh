# Sourced by the end-to-end scripts: wait_for WHAT COMMAND... runs COMMAND
# (a shell test) every 0.1 s until it holds, at most 30 s; then says what
# it waited for and ends the script.
wait_for() {
  local what=$1; shift
  for _ in $(seq 1 300); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  echo "$(basename "$0" .sh): timed out waiting for $what" >&2
  exit 1
}
