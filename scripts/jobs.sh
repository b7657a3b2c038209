# How many compilers, tests or fuzzers a script runs at once: TRELLIS_JOBS,
# or one per core, for a machine that others share. Source it: it sets and
# exports TRELLIS_JOBS and sets jobs, or stops the script on a bad value.
jobs=${TRELLIS_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "$(basename "$0"): TRELLIS_JOBS must be a whole number of 1 or more, not \"$jobs\"" >&2
  exit 2
fi
export TRELLIS_JOBS=$jobs
