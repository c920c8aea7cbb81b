#!/usr/bin/env bash
# Builds Korimbo for 64-bit Windows on Debian, with the Windows Qt of scripts/windows-qt.sh:
#
#   build/windows/Korimbo-1.0-win64.zip   unzip anywhere and run Korimbo\korimbo.exe: the
#                                         portable folder, keeping its files beside itself
#   build/windows/Korimbo-1.0-setup.exe   installs for the current user, without administrator
#                                         rights, into %LOCALAPPDATA%\Programs\Korimbo; the
#                                         installed program keeps the host's files in
#                                         Documents\Korimbo
#
#   packaging/windows.sh --sign CERT.pfx   also signs korimbo.exe, korimbo.com, the installer and
#                                          its uninstaller with the organisation's certificate
#                                          (packaging/windows/sign.sh); its password comes from
#                                          KORIMBO_SIGN_PASSWORD or is asked for
#
# KORIMBO_WINDOWS_TESTS=ON also builds the unit tests, for ctest under Wine.
set -euo pipefail
certificate=""
if [ "${1:-}" = --sign ]; then
  certificate=$(realpath -e "${2:?--sign needs the certificate, a .pfx file}")
elif [ $# -gt 0 ]; then
  echo "usage: packaging/windows.sh [--sign CERT.pfx]" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
scripts/deps.sh windows
# The password goes to osslsigncode in a file only this user can read, never on a command line.
password_file=""
if [ -n "$certificate" ]; then
  password_file=$(mktemp)
  trap 'rm -f "$password_file"' EXIT
  if [ -z "${KORIMBO_SIGN_PASSWORD+set}" ] && [ -t 0 ]; then
    read -r -s -p "password of $(basename "$certificate"): " KORIMBO_SIGN_PASSWORD
    echo >&2
  fi
  printf '%s' "${KORIMBO_SIGN_PASSWORD:-}" >"$password_file"
fi
sign() {
  [ -z "$certificate" ] || packaging/windows/sign.sh "$certificate" "$password_file" "$1"
}
winqt=$(scripts/windows-qt.sh)
export KORIMBO_WINQT=$winqt
# The libraries' pkg-config files are the Windows ones of the cache, never Debian's own.
export PKG_CONFIG_LIBDIR=$winqt/lib/pkgconfig
version=$(sed -n 's/^project(Korimbo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=build/windows
stage=$out/Korimbo
mingw=/usr/x86_64-w64-mingw32

# A build folder from before the online page came to Windows keeps it off unless told.
cmake -S . -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/packaging/windows/mingw-w64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DKORIMBO_ONLINE=ON -DKORIMBO_TESTS="${KORIMBO_WINDOWS_TESTS:-OFF}" >/dev/null
nice -n 10 cmake --build "$out/build" -j "${KORIMBO_WINQT_JOBS:-8}"
rm -rf "$stage"
cmake --install "$out/build" --prefix "$stage" >/dev/null
# Windows' own Japanese UI font draws the numbers where the Linux sample names Noto.
sed -i '3s/.*/Yu Gothic UI/' "$stage/def.txt"

# The libraries a program or plug-in imports, by name, that are not Windows' own.
runtime_folders=("$winqt/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
                 "$mingw/lib")
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
deploy_imports() {
  local name folder
  for name in $(imports "$1"); do
    [ -e "$stage/$name" ] && continue
    for folder in "${runtime_folders[@]}"; do
      if [ -f "$folder/$name" ]; then
        cp "$folder/$name" "$stage/"
        deploy_imports "$stage/$name"
        break
      fi
    done
  done
}

# The card job (--print-cards) runs without a window, on the offscreen platform.
plugins=(platforms/qwindows platforms/qoffscreen styles/qwindowsvistastyle imageformats/qjpeg imageformats/qgif
         imageformats/qico multimedia/windowsmediaplugin tls/qschannelbackend)
for plugin in "${plugins[@]}"; do
  mkdir -p "$stage/plugins/$(dirname "$plugin")"
  cp "$winqt/plugins/$plugin.dll" "$stage/plugins/$plugin.dll"
done
# The online page opens libmosquitto, and with it OpenSSL, only when it first connects.
cp "$winqt/bin/libmosquitto.dll" "$stage/"
# The voice: Open JTalk beside the program, sharing its runtime DLLs, with its dictionary and voice.
cp "$winqt/bin/open_jtalk.exe" "$stage/"
cp -r "$winqt/share/open_jtalk" "$stage/"
for program in "$stage/korimbo.exe" "$stage/libmosquitto.dll" "$stage/open_jtalk.exe" \
  "$stage"/plugins/*/*.dll; do
  deploy_imports "$program"
done
mkdir -p "$stage/licenses"
cp -r "$winqt/share/licenses/"{openssl,mosquitto,qtkeychain,hts_engine_API,open_jtalk} \
  "$winqt/share/licenses/"{open-jtalk-mecab-naist-jdic,hts-voice-nitech-jp-atr503-m001} \
  "$stage/licenses/"
printf '[Paths]\nPrefix=.\n' >"$stage/qt.conf"
# Debian's Japanese Qt catalogues serve Windows as they are.
mkdir -p "$stage/translations"
cp /usr/share/qt6/translations/{qt,qtbase,qtmultimedia}_ja.qm "$stage/translations/"
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.com "$stage"/*.dll \
  "$stage"/plugins/*/*.dll
sign "$stage/korimbo.exe"
sign "$stage/korimbo.com"

zip=$out/Korimbo-$version-win64.zip
rm -f "$zip"
(cd "$out" && zip -qr9 "$(basename "$zip")" Korimbo)

# The installed program's settings live in Documents\Korimbo, so the installer leaves the
# portable folder's def.txt out; the uninstaller removes exactly what was installed, deepest
# first, and nothing the host made.
{
  (cd "$stage" && find . -type f ! -path ./def.txt | sort) | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  (cd "$stage" && find . -mindepth 1 -type d | sort -r) |
    sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
} >"$out/uninstall-files.nsh"
setup=$out/Korimbo-$version-setup.exe
# makensis signs the uninstaller it writes into the installer with the same certificate.
signing=()
[ -z "$certificate" ] ||
  signing=(-DSIGN="\"$PWD/packaging/windows/sign.sh\" \"$certificate\" \"$password_file\"")
makensis -V2 -INPUTCHARSET UTF8 "${signing[@]}" -DVERSION="$version" -DSTAGE="$PWD/$stage" \
  -DOUTFILE="$PWD/$setup" -DUNINSTALL_FILES="$PWD/$out/uninstall-files.nsh" \
  -DICON="$PWD/packaging/windows/korimbo.ico" packaging/windows/installer.nsi
sign "$setup"
echo "built $zip ($(du -h "$zip" | cut -f1)) and $setup ($(du -h "$setup" | cut -f1))"
