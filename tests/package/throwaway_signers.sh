# Throw-away signers for the tests of a signed release, each made in a
# folder for one run and valid for two days. Source it after opening.sh's
# begin; every function makes its files under the folder it is given.
#
#   authenticode_identity DIR   DIR/ca.pem, the CA; DIR/signer.p12 (password
#                               throw-away), a code-signing certificate of it
#   timestamp_authority DIR     an RFC 3161 time-stamp authority served on
#                               127.0.0.1 until the script ends; its address
#                               in $tsa_url, its CA in DIR/tsa-ca.pem
#   openpgp_key HOME NAME       an RSA key "NAME <jetzt@example.org>" in the
#                               GnuPG home HOME, made at 2000-01-01 (before
#                               any release's time, which gpgv needs); its
#                               gpg-agent is ended when the script ends
#   openpgp_home_used HOME      so is the agent of another home the script uses

signers_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

signers_config() {  # signers_config DIR: the openssl configuration of them all
  cat >"$1/signers.cnf" <<'EOF'
[req]
distinguished_name = name
[name]
[ca]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[signer]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[tsa]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, timeStamping
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[tsa_config]
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
ess_cert_id_alg = sha256
accuracy = secs:1
EOF
  echo "serial = $1/tsa.serial" >>"$1/signers.cnf"
}

# issued DIR NAME CA EXTENSIONS: DIR/NAME.key and DIR/NAME.pem, issued by
# DIR/CA (or self-signed when CA is -) with the extensions' section.
issued() {
  local dir=$1 name=$2 ca=$3 extensions=$4 config=(-config "$1/signers.cnf")
  if [ "$ca" = - ]; then
    openssl req -x509 -newkey rsa:2048 -noenc -keyout "$dir/$name.key" -out "$dir/$name.pem" -days 2 \
      -subj "/CN=jetzt test $name" "${config[@]}" -extensions "$extensions"
  else
    openssl req -newkey rsa:2048 -noenc -keyout "$dir/$name.key" -out "$dir/$name.csr" \
      -subj "/CN=jetzt test $name" "${config[@]}" &&
    openssl x509 -req -in "$dir/$name.csr" -CA "$dir/$ca.pem" -CAkey "$dir/$ca.key" -set_serial "$RANDOM" \
      -days 2 -out "$dir/$name.pem" -extfile "$dir/signers.cnf" -extensions "$extensions"
  fi
}

authenticode_identity() {  # authenticode_identity DIR
  local dir=$1
  signers_config "$dir"
  {
    issued "$dir" ca - ca &&
    issued "$dir" signer ca signer &&
    openssl pkcs12 -export -inkey "$dir/signer.key" -in "$dir/signer.pem" -certfile "$dir/ca.pem" \
      -out "$dir/signer.p12" -passout pass:throw-away
  } >"$dir/authenticode.log" 2>&1 || { cat "$dir/authenticode.log"; fail "making the signing identity"; return 1; }
}

timestamp_authority() {  # timestamp_authority DIR
  local dir=$1 tries i
  signers_config "$dir"
  { issued "$dir" tsa-ca - ca && issued "$dir" tsa tsa-ca tsa; } >"$dir/tsa.log" 2>&1 ||
    { cat "$dir/tsa.log"; fail "making the time-stamp authority"; return 1; }
  echo 01 >"$dir/tsa.serial"
  # The server picks a free port and writes it into tsa.port when it
  # listens; it runs in a group of its own, ended with the script.
  start_contained 3600 /usr/bin/python3 "$signers_dir/timestamp_server.py" "$dir/tsa.port" \
    -config "$dir/signers.cnf" -section tsa_config -inkey "$dir/tsa.key" -signer "$dir/tsa.pem" \
    -chain "$dir/tsa-ca.pem" 2>>"$dir/tsa.log"
  tsa_group=$contained
  # Ended by its own exit step (below), not among the contained groups that
  # the shell's note of a killed job would follow.
  for i in "${!contained_groups[@]}"; do
    [ "${contained_groups[i]}" != "$tsa_group" ] || unset 'contained_groups[i]'
  done
  at_exit stop_timestamp_authority
  for ((tries = 0; tries < 600; tries++)); do
    [ ! -s "$dir/tsa.port" ] || break
    kill -0 "$tsa_group" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$dir/tsa.port" ] || { cat "$dir/tsa.log"; fail "the time-stamp server did not start"; return 1; }
  tsa_url=http://127.0.0.1:$(cat "$dir/tsa.port")
}

# The server's group, ended and waited for without the shell's note of a
# killed job.
stop_timestamp_authority() {
  { kill -KILL -- "-$tsa_group"; wait "$tsa_group"; } 2>/dev/null
}

openpgp_homes=()
end_openpgp_agents() {
  local home
  for home in "${openpgp_homes[@]}"; do gpgconf --homedir "$home" --kill all 2>/dev/null; done
}
openpgp_home_used() {  # openpgp_home_used HOME: its gpg-agent is ended at the end
  [ "${#openpgp_homes[@]}" -gt 0 ] || at_exit end_openpgp_agents
  openpgp_homes+=("$1")
}
openpgp_key() {  # openpgp_key HOME NAME
  openpgp_home_used "$1"
  mkdir -p -m 700 "$1"
  gpg --homedir "$1" --batch --faked-system-time '946684800!' --passphrase '' \
    --quick-gen-key "$2 <jetzt@example.org>" rsa2048 sign never >"$1/key.log" 2>&1 ||
    { cat "$1/key.log"; fail "making the OpenPGP key $2"; return 1; }
}
