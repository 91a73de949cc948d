#!/usr/bin/env bash
# Builds the Debian package build-deb/brigades_<version>_<arch>.deb: both
# programs, their manual pages, the menu entry and the icon, its Depends found
# by dpkg-shlibdeps. Installs the packages the build needs first
# (scripts/install-deps.sh package).
#
# The programs are compiled with Debian's flags (dpkg-buildflags) and all its
# hardening: fortified calls, read-only relocations bound at start, a
# position-independent executable. Two builds of one commit give the same
# bytes, wherever the checkout is: SOURCE_DATE_EPOCH is the commit's time
# unless set, and no path of the checkout goes into the programs.
#
# The package's maintainer is, in this order: BRIGADES_MAINTAINER="Name <address>",
# DEBFULLNAME with DEBEMAIL, the author of the commit built.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package

source_dir=$(pwd)
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
flag() { dpkg-buildflags --get "$1"; }
# dpkg-buildflags maps the current folder to "." in file names the compiler
# records (-ffile-prefix-map), and the build folder is inside it.
cxxflags="$(flag CXXFLAGS) $(flag CPPFLAGS)"
ldflags=$(flag LDFLAGS)
# A compiler cache that rewrites absolute paths into relative ones (ccache's
# base_dir) would put "../src" into the debug data where a plain build has
# "./src"; the programs are stripped, but their build ID is a hash taken before.
export CCACHE_BASEDIR=
case "$cxxflags" in
  *"-ffile-prefix-map=$source_dir=."*) ;;
  *) cxxflags="$cxxflags -ffile-prefix-map=$source_dir=." ;;
esac

maintainer=()
if [ -n "${BRIGADES_MAINTAINER:-}" ]; then
  maintainer=("-DBRIGADES_MAINTAINER=$BRIGADES_MAINTAINER")
elif [ -n "${DEBFULLNAME:-}" ] && [ -n "${DEBEMAIL:-}" ]; then
  maintainer=("-DBRIGADES_MAINTAINER=$DEBFULLNAME <$DEBEMAIL>")
fi

cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRIGADES_WITH_TESTS=OFF -DBRIGADES_WITH_BENCHMARKS=OFF \
  "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
  "${maintainer[@]}" >/dev/null
cmake --build build-deb
rm -f build-deb/brigades_*.deb
(cd build-deb && cpack -G DEB)
