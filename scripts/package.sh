#!/usr/bin/env bash
# Builds the Debian package: a Release build in build-package/, installed under /usr by CPack
# into build-package/playden_<version>_<arch>.deb. Install it with
#   sudo apt install ./build-package/playden_*.deb
# With --tests the same Release build also makes the unit tests and runs them before packing (CI
# does: the build that ships is the one tested, and no second Release build is needed); the
# package holds the same files either way.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tests=OFF
case "${1:-}" in
  --tests) tests=ON ;;
  "") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac
"$top/scripts/install-packages.sh" scripts/packages.txt scripts/packages-deb.txt
# Debian's own compiler and linker flags, hardening included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DPLAYDEN_TESTS=$tests -DPLAYDEN_WERROR=$tests \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package -j"$(nproc)"
if [ "$tests" = ON ]; then
  (cd build-package && ctest --output-on-failure -j"$(nproc)" -LE "e2e|browser")
fi
rm -f build-package/playden_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls "$top"/build-package/playden_*.deb
