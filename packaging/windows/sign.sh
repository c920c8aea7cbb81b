#!/usr/bin/env bash
# Signs a Windows program in place (Authenticode, SHA-256) with osslsigncode:
#
#   packaging/windows/sign.sh CERT.pfx PASSWORD_FILE PROGRAM
#
# The certificate's password is read from PASSWORD_FILE. KORIMBO_SIGN_TIMESTAMP, when set, is the
# URL of the timestamp server that countersigns it.
set -euo pipefail
osslsigncode sign -pkcs12 "$1" -readpass "$2" -h sha256 -n Korimbo \
  ${KORIMBO_SIGN_TIMESTAMP:+-ts "$KORIMBO_SIGN_TIMESTAMP"} -in "$3" -out "$3.signed" >/dev/null
mv "$3.signed" "$3"
