#!/usr/bin/env bash
# Builds the Debian package: a Release build in build-package/, installed under /usr by CPack
# into build-package/playden_<version>_<arch>.deb. Install it with
#   sudo apt install ./build-package/playden_*.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-packages.sh" scripts/packages.txt scripts/packages-deb.txt
# Debian's own compiler and linker flags, hardening included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DPLAYDEN_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package -j"$(nproc)"
rm -f build-package/playden_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls "$top"/build-package/playden_*.deb
