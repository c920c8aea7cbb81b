#!/usr/bin/env bash
# Builds the Windows Qt that Korimbo's Windows build links (qtbase, qtshadertools and qtmultimedia
# 6.4.2) and libqrencode from Debian's own source packages with Debian's mingw-w64, into a cache
# outside the clone:
#
#   ~/.cache/korimbo/qt-6.4.2-win64-<hash of this script and the toolchain file>, or $KORIMBO_WINQT
#
# A stamp written last marks a finished build, which a second run reuses at once. The progress goes
# to standard error; the folder alone is printed on standard output:  winqt=$(scripts/windows-qt.sh)
# KORIMBO_WINQT_JOBS (6 unless set) is how many compilers run at once, at a low priority.
#
#   scripts/windows-qt.sh --where    prints the folder; true only when it is built, building nothing
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/packaging/windows/mingw-w64.cmake
hash=$(cat "$here/scripts/windows-qt.sh" "$toolchain" | sha256sum | cut -c1-12)
prefix=${KORIMBO_WINQT:-$HOME/.cache/korimbo/qt-6.4.2-win64-$hash}
jobs=${KORIMBO_WINQT_JOBS:-6}
stamp=$prefix/korimbo-winqt.stamp
mingw=/usr/x86_64-w64-mingw32
say() { echo "windows-qt: $*" >&2; }

if [ "${1:-}" = --where ]; then
  echo "$prefix"
  [ -f "$stamp" ]
  exit
fi

mkdir -p "$(dirname "$prefix")"
# Two runs at once (a build and CI) share one build rather than both writing the same folder.
exec 9>"$prefix.lock"
flock 9
if [ -f "$stamp" ]; then
  say "reusing $prefix"
  echo "$prefix"
  exit 0
fi

"$here/scripts/deps.sh" windows >&2
work=$prefix.work
rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work/src"
cp "$toolchain" "$prefix/mingw-w64.cmake"
export KORIMBO_WINQT=$prefix
started=$(date +%s)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
source_list=/etc/apt/sources.list.d/korimbo-windows-src.sources
remove_source_list() {
  [ -f "$source_list" ] || return 0
  say "removing the deb-src entry $source_list"
  $sudo rm -f "$source_list"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq >&2 || true
}
trap remove_source_list EXIT
trap 'exit 1' INT TERM

# The source packages come from the archive the machine already installs from.
archive_uri() {
  local uri
  uri=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
  [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list)
  echo "${uri%% *}"
}

fetch_sources() {
  local suite uri
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  uri=$(archive_uri)
  say "adding a deb-src entry for $uri $suite main as $source_list, for this fetch only"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' "$uri" "$suite" \
    /usr/share/keyrings/debian-archive-keyring.gpg | $sudo tee "$source_list" >/dev/null
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq >&2
  # Only the upstream tarballs are needed; a missing Debian diff does not stop the fetch.
  for package in qt6-base qt6-shadertools qt6-multimedia qrencode; do
    (cd "$work/src" && apt-get source --download-only -qq "$package" >&2) || true
  done
  remove_source_list
}

unpack() {
  local tarball
  tarball=$(ls "$work/src/"$1_*.orig.tar.* 2>/dev/null | head -1)
  [ -n "$tarball" ] || { say "the source of $1 could not be fetched"; exit 1; }
  tar -xf "$tarball" -C "$work/src"
}

# Debian's security fixes to qtbase are applied as Debian applies them.
patch_qtbase() {
  local patches=$work/src/debian-qtbase
  mkdir -p "$patches"
  tar -xf "$work/src/"qt6-base_*.debian.tar.xz -C "$patches"
  grep -E '^cve' "$patches/debian/patches/series" | while read -r name; do
    patch -d "$work/src/qtbase-everywhere-src-6.4.2" -p1 -s <"$patches/debian/patches/$name" >&2
  done
}

build() {
  local name=$1
  shift
  say "building $name"
  cmake -S "$work/src/$name" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/$name.configure.log" 2>&1 ||
    { tail -40 "$work/$name.configure.log" >&2; exit 1; }
  nice -n 10 cmake --build "$work/build/$name" -j "$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -40 "$work/$name.build.log" >&2; exit 1; }
  cmake --install "$work/build/$name" >/dev/null
}

host_qt=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
qt_module=(-DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" "${host_qt[@]}"
           -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF)

build_qtbase() {
  # Debian's tarball leaves out wintab, which tablet events need; the program has no use for them.
  build qtbase-everywhere-src-6.4.2 -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64.cmake" "${host_qt[@]}" \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF
}

# Media Foundation's libraries are spelled in lower case in mingw, and its headers (and one of
# Qt's) are included in mixed case: a folder of mixed-case headers leads each to the real one.
build_qtmultimedia() {
  local headers=$work/mixed-case-headers wmf=()
  mkdir -p "$headers"
  for header in Dbt Functiondiscoverykeys_devpkey InitGuid Mferror Mfidl Mfreadwrite Wmcodecdsp; do
    echo "#include <${header,,}.h>" >"$headers/$header.h"
  done
  echo "#include <QtCore/qurl.h>" >"$headers/QUrl.h"
  for library in STRMIIDS AMSTRMID DMOGUIDS UUID MSDMO OLE32 OLEAUT32 MF MFUUID MFPLAT MFCORE PROPSYS; do
    wmf+=("-DWMF_${library}_LIBRARY=$mingw/lib/lib${library,,}.a")
  done
  build qtmultimedia-everywhere-src-6.4.2 "${qt_module[@]}" "${wmf[@]}" -DFEATURE_wmf=ON \
    -DFEATURE_spatialaudio=OFF -DFEATURE_ffmpeg=OFF -DCMAKE_CXX_FLAGS="-isystem $headers"
}

build_qrencode() {
  build qrencode-4.1.1 -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64.cmake" -DWITH_TOOLS=OFF \
    -DWITHOUT_PNG=ON -DBUILD_SHARED_LIBS=OFF
}

fetch_sources
for package in qt6-base qt6-shadertools qt6-multimedia qrencode; do unpack "$package"; done
patch_qtbase
build_qtbase
build qtshadertools-everywhere-src-6.4.2 "${qt_module[@]}"
build_qtmultimedia
build_qrencode
rm -rf "$work"
echo "Qt 6.4.2 for Windows (qtbase, qtshadertools, qtmultimedia) and libqrencode 4.1.1, built" \
  "in $(($(date +%s) - started)) s at -j$jobs on $(nproc) cores" >"$stamp"
say "$(cat "$stamp")"
say "done: $prefix"
echo "$prefix"
