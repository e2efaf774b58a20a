# The settings checks of the release's signers (packaging/windows/sign.sh,
# packaging/openpgp.sh), as `SCRIPT --enabled` answers them. Source it
# after opening.sh's begin.
#
#   check_enabled SCRIPT STATUS MESSAGE VARIABLES
#       SCRIPT --enabled, run with VARIABLES (NAME=VALUE words) added to the
#       environment, ends with STATUS and says MESSAGE, or nothing where
#       MESSAGE is empty.
check_enabled() {
  local script=$1 want=$2 message=$3 variables=$4 status=0 what
  what="$(basename "$script") --enabled with '$variables'"
  # shellcheck disable=SC2086 # the variables are words
  env $variables "$script" --enabled >"$work/enabled" 2>&1 || status=$?
  [ "$status" = "$want" ] || fail "$what: status $status, not $want"
  if [ -n "$message" ]; then
    grep -qF -- "$message" "$work/enabled" || fail "$what: says '$(cat "$work/enabled")'"
  else
    [ ! -s "$work/enabled" ] || fail "$what: says '$(cat "$work/enabled")'"
  fi
}
