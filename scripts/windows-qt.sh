#!/usr/bin/env bash
# Builds what Korimbo's Windows build links from Debian's own source packages with Debian's
# mingw-w64, into a cache outside the clone:
#
#   ~/.cache/korimbo/win64-<hash of the toolchain file>, or $KORIMBO_WINQT
#
# The cache holds parts: Qt 6.4.2 (qtbase, qtshadertools, qtmultimedia), libqrencode, libogg,
# libvorbis, libmpg123, for the online page OpenSSL, libmosquitto and QtKeychain, and for the
# voice hts_engine_API and Open JTalk with the dictionary and voice Debian ships. Each part
# has a stamp of its own, written last, holding the hash of the recipe that built it: a second run
# reuses every part whose recipe is unchanged and builds only the parts that are new or changed,
# so adding a library never rebuilds Qt. A changed Qt recipe starts the cache afresh.
# The progress goes to standard error; the folder alone is printed on standard output:
#   winqt=$(scripts/windows-qt.sh)
# KORIMBO_WINQT_JOBS (6 unless set) is how many compilers run at once, at a low priority.
#
#   scripts/windows-qt.sh --where    prints the folder; true only when every part is built,
#                                    building nothing
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/packaging/windows/mingw-w64.cmake
prefix=${KORIMBO_WINQT:-$HOME/.cache/korimbo/win64-$(sha256sum "$toolchain" | cut -c1-12)}
jobs=${KORIMBO_WINQT_JOBS:-6}
stamps=$prefix/stamps
mingw=/usr/x86_64-w64-mingw32
triple=x86_64-w64-mingw32
say() { echo "windows-qt: $*" >&2; }

# The parts, in the order they are built, and the Debian source packages of each.
parts=(qt qrencode ogg vorbis mpg123 openssl mosquitto keychain htsengine jtalk)
declare -A sources=([qt]="qt6-base qt6-shadertools qt6-multimedia" [qrencode]=qrencode
                    [ogg]=libogg [vorbis]=libvorbis [mpg123]=mpg123 [openssl]=openssl
                    [mosquitto]=mosquitto [keychain]=qtkeychain [htsengine]=htsengine
                    [jtalk]=open-jtalk)
# A part's recipe: its function, with every function and array of this script it uses (and
# those they use), and its source packages.
recipe() {
  local text used=" part_$1 " name added=1
  text="$(declare -f "part_$1") ${sources[$1]}"
  while [ $added = 1 ]; do
    added=0
    for name in $(declare -F | awk '{print $3}') $(compgen -A arrayvar); do
      [[ $used == *" $name "* || ! $text =~ (^|[^[:alnum:]_])$name([^[:alnum:]_]|$) ]] && continue
      used+="$name "
      added=1
      text+=$(declare -f "$name" 2>/dev/null || declare -p "$name")
    done
  done
  printf '%s' "$text"
}
recipe_hash() { recipe "$1" | sha256sum | cut -c1-16; }
is_built() { [ "$(head -n 1 "$stamps/$1.stamp" 2>/dev/null)" = "$(recipe_hash "$1")" ]; }
missing_parts() {
  local part
  for part in "${parts[@]}"; do is_built "$part" || echo "$part"; done
}

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
source_list=/etc/apt/sources.list.d/korimbo-windows-src.sources
remove_source_list() {
  [ -f "$source_list" ] || return 0
  say "removing the deb-src entry $source_list"
  $sudo rm -f "$source_list"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq >&2 || true
}

# The source packages come from the archive the machine already installs from.
archive_uri() {
  local uri
  uri=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
  [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list)
  echo "${uri%% *}"
}

fetch_sources() {
  local suite uri package
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  uri=$(archive_uri)
  say "adding a deb-src entry for $uri $suite main as $source_list, for this fetch only"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' "$uri" "$suite" \
    /usr/share/keyrings/debian-archive-keyring.gpg | $sudo tee "$source_list" >/dev/null
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq >&2
  # Only the upstream tarballs are needed; a missing Debian diff does not stop the fetch.
  for package in "$@"; do
    (cd "$work/src" && apt-get source --download-only -qq "$package" >&2) || true
  done
  remove_source_list
}

# Unpacks a source package's upstream tarball; src is the folder it made.
unpack() {
  local tarball
  tarball=$(ls "$work/src/"$1_*.orig.tar.* 2>/dev/null | head -1)
  [ -n "$tarball" ] || { say "the source of $1 could not be fetched"; exit 1; }
  tar -xf "$tarball" -C "$work/src"
  src=$(tar -tf "$tarball" | awk -F/ 'NR == 1 {print $1}')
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

# A library of a source package with autotools' configure, as a static library.
build_autotools() {
  local name=$1
  shift
  say "building $name"
  mkdir -p "$work/build/$name"
  (cd "$work/build/$name" &&
    "$work/src/$name/configure" --host=$triple --prefix="$prefix" --disable-shared \
      --enable-static CC=$triple-gcc-posix "$@") >"$work/$name.configure.log" 2>&1 ||
    { tail -40 "$work/$name.configure.log" >&2; exit 1; }
  nice -n 10 make -C "$work/build/$name" -j "$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -40 "$work/$name.build.log" >&2; exit 1; }
  make -C "$work/build/$name" install >/dev/null
}

mingw_library=(-DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64.cmake" -DBUILD_SHARED_LIBS=OFF)
host_qt=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
qt_module=(-DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" "${host_qt[@]}"
           -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF)

# Debian's security fixes to qtbase are applied as Debian applies them.
patch_qtbase() {
  local patches=$work/src/debian-qtbase
  mkdir -p "$patches"
  tar -xf "$work/src/"qt6-base_*.debian.tar.xz -C "$patches"
  grep -E '^cve' "$patches/debian/patches/series" | while read -r name; do
    patch -d "$work/src/$1" -p1 -s <"$patches/debian/patches/$name" >&2
  done
}

build_qtbase() {
  # Debian's tarball leaves out wintab, which tablet events need; the program has no use for them.
  build "$1" -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64.cmake" "${host_qt[@]}" \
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
  build "$1" "${qt_module[@]}" "${wmf[@]}" -DFEATURE_wmf=ON \
    -DFEATURE_spatialaudio=OFF -DFEATURE_ffmpeg=OFF -DCMAKE_CXX_FLAGS="-isystem $headers"
}

part_qt() {
  unpack qt6-base
  patch_qtbase "$src"
  build_qtbase "$src"
  unpack qt6-shadertools
  build "$src" "${qt_module[@]}"
  unpack qt6-multimedia
  build_qtmultimedia "$src"
}

part_qrencode() {
  unpack qrencode
  build "$src" "${mingw_library[@]}" -DWITH_TOOLS=OFF -DWITHOUT_PNG=ON
}

part_ogg() {
  unpack libogg
  build "$src" "${mingw_library[@]}" -DINSTALL_DOCS=OFF
}

part_vorbis() {
  unpack libvorbis
  build "$src" "${mingw_library[@]}"
}

# Only the decoding library: mpg123's players and tools are of no use to the program.
part_mpg123() {
  unpack mpg123
  build_autotools "$src" --disable-components --enable-libmpg123 --with-cpu=x86-64
}

# keep_licences <name> <file>...: the licences of a library the program ships, which go with it.
keep_licences() {
  local name=$1
  shift
  mkdir -p "$prefix/share/licenses/$name"
  (cd "$work/src/$src" && cp "$@" "$prefix/share/licenses/$name/")
}

# The folders OpenSSL reads its configuration, engines and providers from are built in. Left to
# this cache's path they would name a folder on the host's drive that any user may create, so they
# are Windows' own, which only an administrator can write to, as OpenSSL's Windows builds have them.
openssl_folders=(OPENSSLDIR="C:/Program Files/Common Files/SSL"
                 ENGINESDIR="C:/Program Files/OpenSSL/lib/engines-3"
                 MODULESDIR="C:/Program Files/OpenSSL/lib/ossl-modules")

# The TLS library libmosquitto opens, as the DLLs the program ships.
part_openssl() {
  unpack openssl
  say "building $src"
  mkdir -p "$work/build/$src"
  (cd "$work/build/$src" &&
    "$work/src/$src/Configure" mingw64 --cross-compile-prefix=$triple- shared no-tests \
      --prefix="$prefix" --libdir=lib) >"$work/$src.configure.log" 2>&1 ||
    { tail -40 "$work/$src.configure.log" >&2; exit 1; }
  nice -n 10 make -C "$work/build/$src" -j "$jobs" build_libs "${openssl_folders[@]}" \
    >"$work/$src.build.log" 2>&1 ||
    { tail -40 "$work/$src.build.log" >&2; exit 1; }
  make -C "$work/build/$src" install_dev >/dev/null
  keep_licences openssl LICENSE.txt
}

# Only the client library, as the DLL the online page opens when it first connects. Its build
# names a pthreads of its own for Windows; mingw brings one.
part_mosquitto() {
  unpack mosquitto
  sed -i -E 's/C:[^)]*pthreadVC2\.lib/pthread/; s/C:[^)]*pthreads[^)]*include/""/' \
    "$work/src/$src/CMakeLists.txt"
  build "$src" -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64.cmake" -DOPENSSL_ROOT_DIR="$prefix" \
    -DWITH_BROKER=OFF -DWITH_APPS=OFF -DWITH_CLIENTS=OFF -DWITH_PLUGINS=OFF -DWITH_LIB_CPP=OFF \
    -DWITH_CJSON=OFF -DWITH_SRV=OFF -DWITH_STATIC_LIBRARIES=OFF -DDOCUMENTATION=OFF
  keep_licences mosquitto LICENSE.txt edl-v10 epl-v20
}

# The keyring of the online page's broker passwords: Windows' Credential Manager.
part_keychain() {
  unpack qtkeychain
  build "$src" "${qt_module[@]}" -DBUILD_SHARED_LIBS=OFF -DBUILD_WITH_QT6=ON \
    -DBUILD_TRANSLATIONS=OFF -DBUILD_TEST_APPLICATION=OFF -DUSE_CREDENTIAL_STORE=ON
  keep_licences qtkeychain COPYING
}

# The speech engine Open JTalk drives, as a static library.
part_htsengine() {
  unpack htsengine
  build_autotools "$src"
  keep_licences hts_engine_API COPYING
}

# open_jtalk reads its arguments and opens its files in the ANSI code page, which cannot spell
# every folder name (Japanese on an English Windows); with UTF-8 as its code page it opens any.
# Makes utf8.o in the folder given, the manifest that says so, to link into the program.
make_utf8_manifest() {
  printf '%s\n' '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>' \
    '<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">' \
    '<application xmlns="urn:schemas-microsoft-com:asm.v3"><windowsSettings>' \
    '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>' \
    '</windowsSettings></application></assembly>' >"$1/utf8.manifest"
  echo '1 24 "utf8.manifest"' >"$1/utf8.rc"
  (cd "$1" && $triple-windres utf8.rc -O coff -o utf8.o)
}

# The dictionary and the voice are data, the same on every system: the files of Debian's own
# packages, each into its folder of share/open_jtalk, with its copyright file.
declare -A jtalk_data=([open-jtalk-mecab-naist-jdic]=var/lib/mecab/dic/open-jtalk/naist-jdic
                       [hts-voice-nitech-jp-atr503-m001]=usr/share/hts-voice/nitech-jp-atr503-m001)
declare -A jtalk_data_folders=([open-jtalk-mecab-naist-jdic]=dic
                               [hts-voice-nitech-jp-atr503-m001]=voice)
copy_jtalk_data() {
  local package files target
  for package in "${!jtalk_data[@]}"; do
    say "copying the files of $package"
    (cd "$work/src" && apt-get download -qq "$package" >&2)
    files=$work/data/$package
    target=$prefix/share/open_jtalk/${jtalk_data_folders[$package]}
    mkdir -p "$files" "$(dirname "$target")" "$prefix/share/licenses/$package"
    dpkg-deb -x "$work/src/${package}_"*.deb "$files"
    rm -rf "$target"
    cp -r "$files/${jtalk_data[$package]}" "$target"
    cp "$files/usr/share/doc/$package/copyright" "$prefix/share/licenses/$package/"
  done
}

# open_jtalk.exe, into bin/ beside the runtime DLLs it shares with the program, with its
# dictionary and voice. Only the program is built: mecab's dictionary tools, which the source
# also holds, are of no use to it.
part_jtalk() {
  unpack open-jtalk
  say "building $src"
  # The program's makefile takes the libraries from the source folder: it is built there.
  local tree=$work/src/$src folder
  (cd "$tree" && ./configure --host=$triple --prefix="$prefix" --with-charset=UTF-8 \
    --with-hts-engine-header-path="$prefix/include" \
    --with-hts-engine-library-path="$prefix/lib" CC=$triple-gcc-posix CXX=$triple-g++-posix) \
    >"$work/$src.configure.log" 2>&1 || { tail -40 "$work/$src.configure.log" >&2; exit 1; }
  make_utf8_manifest "$tree/bin"
  for folder in text2mecab "mecab/src libmecab.a" mecab2njd njd njd_set_pronunciation \
    njd_set_digit njd_set_accent_phrase njd_set_accent_type njd_set_unvoiced_vowel \
    njd_set_long_vowel njd2jpcommon jpcommon "bin LDFLAGS=utf8.o"; do
    nice -n 10 make -j "$jobs" -C "$tree/"$folder >>"$work/$src.build.log" 2>&1 ||
      { tail -40 "$work/$src.build.log" >&2; exit 1; }
  done
  mkdir -p "$prefix/bin"
  cp "$tree/bin/open_jtalk.exe" "$prefix/bin/"
  keep_licences open_jtalk COPYING
  copy_jtalk_data
}

if [ "${1:-}" = --where ]; then
  echo "$prefix"
  [ -z "$(missing_parts)" ]
  exit
fi

mkdir -p "$(dirname "$prefix")"
# Two runs at once (a build and CI) share one build rather than both writing the same folder.
exec 9>"$prefix.lock"
flock 9
mapfile -t to_build < <(missing_parts)
if [ ${#to_build[@]} -eq 0 ]; then
  say "reusing $prefix"
  echo "$prefix"
  exit 0
fi

"$here/scripts/deps.sh" windows >&2
work=$prefix.work
rm -rf "$work"
[[ " ${to_build[*]} " == *" qt "* ]] && { rm -rf "$prefix"; mapfile -t to_build < <(missing_parts); }
mkdir -p "$stamps" "$work/src"
cp "$toolchain" "$prefix/mingw-w64.cmake"
export KORIMBO_WINQT=$prefix
trap remove_source_list EXIT
trap 'exit 1' INT TERM

packages=()
for part in "${to_build[@]}"; do packages+=(${sources[$part]}); done
fetch_sources "${packages[@]}"
for part in "${to_build[@]}"; do
  started=$(date +%s)
  rm -f "$stamps/$part.stamp"
  "part_$part"
  printf '%s\n%s (%s) built in %s s at -j%s on %s cores\n' "$(recipe_hash "$part")" "$part" \
    "${sources[$part]}" "$(($(date +%s) - started))" "$jobs" "$(nproc)" >"$stamps/$part.stamp"
  say "$(tail -n 1 "$stamps/$part.stamp")"
done
rm -rf "$work"
say "done: $prefix"
echo "$prefix"
