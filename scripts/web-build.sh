#!/usr/bin/env bash
# Builds the browser edition into build-web/: static files only (the page, its script, the
# package compiled to WebAssembly, the speaker synthesizer for the audio worklet, the icons, the
# manifest and the offline worker). Copied to any static web space, that folder is the whole
# deployment. The same CMakeLists.txt files as the native build, configured with Debian's emcmake
# into build-em/ (with the same warnings as errors), so that nothing stops compiling for the
# browser unnoticed; the build-time generators (gentables, genfont, make_icon) come from the
# native build in build/, which is made first when missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-packages.sh" scripts/packages-browser.txt
# The native build's generators, up to date; they write where they are into
# build/playden-host-tools.cmake.
if [ ! -f build/CMakeCache.txt ]; then
  "$top/scripts/install-packages.sh" scripts/packages.txt
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLAYDEN_WERROR=ON >/dev/null
fi
cmake --build build -j"$(nproc)" --target gentables genfont make_icon >/dev/null
# Debian's emscripten finds its JavaScript modules (acorn) only on the system's node path. (Its
# library cache comes built in the package and a build writes nothing there, so EM_CACHE is left
# alone.) Ninja, for its quick no-op builds; the configure step is cheap and always run, so that
# the folders it is given are always these.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-em -G Ninja -DPLAYDEN_WERROR=ON -DPLAYDEN_HOST_TOOLS="$top/build/playden-host-tools.cmake" \
  -DPLAYDEN_WEB_SITE="$top/build-web" >/dev/null
cmake --build build-em -j"$(nproc)"
echo "== build-web/: $(cd build-web && ls | tr '\n' ' ')"
