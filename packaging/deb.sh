#!/usr/bin/env bash
# Builds the Debian package build/deb/korimbo_<version>_amd64.deb from a Release build and checks
# it with lintian, appstreamcli and desktop-file-validate.
#
#   packaging/deb.sh              then: sudo apt install ./build/deb/korimbo_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh deb
cmake -S . -B build/deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORIMBO_SYSTEM_LAYOUT=ON \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build/deb
rm -f build/deb/korimbo_*.deb
(cd build/deb && cpack -G DEB >/dev/null)
package=$(ls build/deb/korimbo_*_amd64.deb)

echo "== lintian"
lintian --fail-on error "$package"
echo "== appstreamcli validate"
appstreamcli validate --no-net --explain packaging/io.github.korimbo.Korimbo.metainfo.xml
echo "== desktop-file-validate"
desktop-file-validate packaging/korimbo.desktop
echo "built $package"
