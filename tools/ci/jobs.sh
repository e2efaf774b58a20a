# The number of build and test jobs a stage runs at once: the setting
# CMAKE_BUILD_PARALLEL_LEVEL (which cmake --build reads too), else the
# number of cores. Sourced by the stages, run-label.sh and tools/test.sh:
# sets $jobs, and exports the setting for the builds and tests they start.
#   . tools/ci/jobs.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]{0,5}$ ]]; then
  echo "CMAKE_BUILD_PARALLEL_LEVEL='$jobs': must be a number of jobs, 1 or more" >&2
  exit 2
fi
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
