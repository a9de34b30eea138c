#!/usr/bin/env bash
# Builds the browser edition into build-web/: static files only (the page, its script, the
# package compiled to WebAssembly, the speaker synthesizer for the audio worklet, the icons, the
# manifest and the offline worker). Copied to any static web space, that folder is the whole
# deployment. Needs the native build in build/ (its generated tables, its compile commands and
# the icon tool) and makes it when missing; objects go to build-em/, rebuilt when a source or a
# header it includes changed. Compiled with the native build's own flags and warnings, so that
# nothing stops compiling for the browser unnoticed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-packages.sh" scripts/packages-browser.txt
# The native build: its compile commands, generated tables and icon tool, up to date.
if [ -f build/compile_commands.json ]; then
  cmake --build build -j"$(nproc)" --target playden_programs make_icon >/dev/null
else
  "$top/scripts/setup.sh" -DPLAYDEN_WERROR=ON
fi
# Debian's emscripten finds its JavaScript modules (acorn) only on the system's node path.
export NODE_PATH=/usr/share/nodejs
mkdir -p build-em build-web
python3 "$top/web/make_rules.py" "$top" > build-em/Makefile.new
if ! cmp -s build-em/Makefile.new build-em/Makefile; then mv build-em/Makefile.new build-em/Makefile; fi
rm -f build-em/Makefile.new
make -s -C build-em -j"$(nproc)"
echo "== build-web/: $(cd build-web && ls | tr '\n' ' ')"
