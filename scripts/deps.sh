#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Korimbo need, when missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-noto-cjk libfontconfig-dev qt6-translations-l10n libqrencode-dev
  # Speech: Open JTalk speaks the numbers (its voice is in Debian's contrib area, enabled below);
  # without it speech-dispatcher with espeak-ng, reached through libspeechd.
  open-jtalk open-jtalk-mecab-naist-jdic hts-voice-nitech-jp-atr503-m001
  libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng espeak-ng-data
  # A call made ahead goes straight to the sound server, as quickly as paplay.
  libpulse-dev
  # Online: the MQTT client and the keyring (QtKeychain, through the Secret Service).
  libmosquitto-dev qtkeychain-qt6-dev
)
# npm may come with a nodejs of its own; Debian's npm is the fallback.
command -v npm >/dev/null || packages+=(npm)
case "${1:-}" in
  test) packages+=(qt6-base-private-dev faketime libbenchmark-dev xvfb xauth xdotool imagemagick pulseaudio pulseaudio-utils sox poppler-utils chromium
        curl python3 mosquitto mosquitto-clients gnome-keyring dbus-daemon openssl) ;;
  bench) packages+=(libbenchmark-dev xvfb xauth pulseaudio pulseaudio-utils xdotool imagemagick sox gnuplot-nox
         mosquitto mosquitto-clients
         # wrk loads the guests' page from our server and from nginx serving the same bytes.
         wrk nginx-light) ;;
  fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
  deb) packages+=(dpkg-dev file lintian appstream desktop-file-utils) ;;
  # Windows: the cross compiler, the host tools the Windows Qt is built with, Wine to run and test
  # the program, NSIS for its installer, and what its end-to-end script uses.
  windows) packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools dpkg-dev xz-utils patch
           qt6-shadertools-dev wine wine64 nsis zip unzip
           xvfb xauth xdotool imagemagick poppler-utils curl pulseaudio pulseaudio-utils sox lame
           icoutils osslsigncode openssl mosquitto mosquitto-clients) ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
# Another install running meanwhile holds the package database: wait for it rather than fail.
wait_lock=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${wait_lock[@]}" update -qq
# The Japanese voice is in contrib: the same Debian archive is added once more for that area.
contrib=/etc/apt/sources.list.d/korimbo-contrib.sources
if [[ " ${missing[*]} " == *" hts-voice-nitech-jp-atr503-m001 "* ]] &&
  ! apt-get indextargets --format '$(COMPONENT)' | grep -qx contrib; then
  . /etc/os-release
  archive=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' |
    awk -v suite="$VERSION_CODENAME" '$2 == suite { print $1; exit }')
  echo "Adding Debian's contrib area of $archive for the Japanese voice: $contrib"
  printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: contrib\nSigned-By: %s\n' \
    "${archive:-http://deb.debian.org/debian/}" "$VERSION_CODENAME" "$VERSION_CODENAME" \
    /usr/share/keyrings/debian-archive-keyring.gpg | $sudo tee "$contrib" >/dev/null
  $sudo apt-get "${wait_lock[@]}" update -qq
fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_lock[@]}" install -y -qq \
  --no-install-recommends "${missing[@]}"
