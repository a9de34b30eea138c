#!/usr/bin/env bash
# Compiles the services core and every program with the browser's toolchain (Debian's emscripten),
# objects only, with the same flags as the native build, so that nothing the browser build will
# need can stop compiling there unnoticed. Needs the native build in build/ (its generated tables
# and compile commands); makes it when missing. Objects go to build-em/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-packages.sh" scripts/packages-browser.txt
[ -f build/compile_commands.json ] || "$top/scripts/setup.sh" -DPLAYDEN_WERROR=ON
# Debian's emscripten finds its JavaScript modules (acorn) only on the system's node path.
export NODE_PATH=/usr/share/nodejs
rm -rf build-em
mkdir -p build-em
python3 - "$top" <<'PY' > build-em/commands
import json, os, shlex, sys
top = sys.argv[1]
# What the browser build runs: the services layer (PNG files aside, which need zlib), the headless
# host, the text art and character set, every program, the program table and the generated tables.
wanted_folders = ("services/", "launcher/", "tilehunt/", "sailread/", "parcel/", "wordedit/", "programs/", "build/generated/")
host_independent = {"services/host/headless_host.cpp"}
seen = set()
for entry in json.load(open(os.path.join(top, "build/compile_commands.json"))):
    source = os.path.relpath(entry["file"], top)
    if not source.startswith(wanted_folders) or source == "services/png.cpp":
        continue
    if source.startswith("services/host/") and source not in host_independent:
        continue
    args = entry.get("arguments") or shlex.split(entry["command"])
    out = args.index("-o")
    obj = os.path.join(top, "build-em", os.path.relpath(args[out + 1], "."))
    if obj in seen:
        continue
    seen.add(obj)
    args = ["em++"] + args[1:out] + ["-o", obj] + args[out + 2:]
    print("cd " + shlex.quote(entry["directory"]) + " && mkdir -p " + shlex.quote(os.path.dirname(obj)) +
          " && " + shlex.join(args))
PY
count=$(wc -l < build-em/commands)
echo "== em++ $(em++ --version | head -1 | sed 's/.*) //'): compiling $count sources"
tr '\n' '\0' < build-em/commands | xargs -0 -P"$(nproc)" -I{} sh -c '{}'
echo "== em++ compiled $count sources"
