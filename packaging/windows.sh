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
# KORIMBO_WINDOWS_TESTS=ON also builds the unit tests, for ctest under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh windows
winqt=$(scripts/windows-qt.sh)
export KORIMBO_WINQT=$winqt
version=$(sed -n 's/^project(Korimbo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=build/windows
stage=$out/Korimbo
mingw=/usr/x86_64-w64-mingw32

cmake -S . -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/packaging/windows/mingw-w64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DKORIMBO_TESTS="${KORIMBO_WINDOWS_TESTS:-OFF}" >/dev/null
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
for program in "$stage/korimbo.exe" "$stage"/plugins/*/*.dll; do deploy_imports "$program"; done
printf '[Paths]\nPrefix=.\n' >"$stage/qt.conf"
# Debian's Japanese Qt catalogues serve Windows as they are.
mkdir -p "$stage/translations"
cp /usr/share/qt6/translations/{qt,qtbase,qtmultimedia}_ja.qm "$stage/translations/"
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/plugins/*/*.dll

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
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$PWD/$stage" \
  -DOUTFILE="$PWD/$setup" -DUNINSTALL_FILES="$PWD/$out/uninstall-files.nsh" \
  -DICON="$PWD/packaging/windows/korimbo.ico" packaging/windows/installer.nsi
echo "built $zip ($(du -h "$zip" | cut -f1)) and $setup ($(du -h "$setup" | cut -f1))"
