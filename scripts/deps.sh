#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Korimbo need, when missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-noto-cjk qt6-translations-l10n libqrencode-dev
  # Speech: Debian's qt6-speech-dev needs qt6-declarative-dev for its CMake files and headers but
  # does not pull it in; the speech-dispatcher plugin with espeak-ng gives the Japanese voice.
  qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin
  speech-dispatcher speech-dispatcher-espeak-ng espeak-ng-data
  # Online: the MQTT client and the keyring (QtKeychain, through the Secret Service).
  libmosquitto-dev qtkeychain-qt6-dev
)
# npm may come with a nodejs of its own; Debian's npm is the fallback.
command -v npm >/dev/null || packages+=(npm)
case "${1:-}" in
  test) packages+=(xvfb xauth xdotool imagemagick pulseaudio pulseaudio-utils sox poppler-utils chromium
        curl python3 mosquitto mosquitto-clients python3-paho-mqtt gnome-keyring dbus-daemon) ;;
  bench) packages+=(libbenchmark-dev xvfb xauth pulseaudio pulseaudio-utils mosquitto mosquitto-clients
         python3-paho-mqtt) ;;
  fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
  deb) packages+=(dpkg-dev file lintian appstream desktop-file-utils) ;;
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
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_lock[@]}" install -y -qq \
  --no-install-recommends "${missing[@]}"
