#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
#   scripts/install-deps.sh app   # what building and starting the program needs
#   scripts/install-deps.sh all   # that, plus what only the tests and the benchmark need
#   scripts/install-deps.sh package  # what building the program and its .deb (cpack -G DEB) needs
# apt-get runs with --no-install-recommends, so every package whose headers,
# CMake package files or libraries the build reads is named here, unless it is
# a Depends (not a Recommends) of one named here.
set -euo pipefail

# Qt Charts' CMake package looks for Qt6OpenGL, which comes from libqt6opengl6-dev,
# only a Recommends of qt6-base-dev. qt6-translations-l10n holds Qt's own Russian
# texts (standard buttons and dialogs) that the window loads at start.
# qt6-svg-dev: the chart is saved as SVG. coinor-libclp-dev: the linear relaxation
# of the least excess (the assessment of a plan) is solved by COIN-OR CLP.
# libxlsxwriter-dev writes a plan's workbook (.xlsx); its pkg-config file names
# zlib, whose development files are no Depends of it.
app_packages=(g++ cmake ninja-build pkg-config
              qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libgl-dev qt6-translations-l10n
              fonts-dejavu-core fonts-dejavu-extra
              coinor-libclp-dev
              libxlsxwriter-dev zlib1g-dev)
# Widget tests run on Qt's offscreen platform: no X server is needed.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev)
# cpack finds the package's Depends with dpkg-shlibdeps, and the programs among
# the files it packs with the file utility.
package_packages=(dpkg-dev file)

case "${1:-}" in
  app) packages=("${app_packages[@]}") ;;
  all) packages=("${app_packages[@]}" "${test_packages[@]}") ;;
  package) packages=("${app_packages[@]}" "${package_packages[@]}") ;;
  *) echo "Использование: $0 app|all|package" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Устанавливаются пакеты: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
