"""Writes the browser build's Makefile (build-em/Makefile) from the native build's compile commands.

The objects are the native build's own sources, compiled by em++ with the same flags (debug
information aside, C++ exceptions on), plus the browser host. The page's files are copied into
build-web/ with the sample word files and the offline worker's list of files filled in.
"""
import json
import os
import shlex
import sys

top = sys.argv[1]
em = os.path.join(top, "build-em")
web = os.path.join(top, "build-web")

# What the package needs in the browser: the services layer (PNG files aside, which need zlib),
# what the hosts share about children, every program but its native entry, the program table and
# the generated tables.
wanted_folders = ("services/", "launcher/", "tilehunt/", "sailread/", "parcel/", "wordedit/", "programs/",
                  "build/generated/")
host_sources = {"services/host/child_rules.cpp", "services/host/console_teletype.cpp"}
browser_sources = ["services/host/web_host.cpp", "services/host/web_main.cpp"]

# The page is downloaded before it runs: code is optimized for size. (Measured with gzip against
# -O2: the objects at -Os, linked at -Oz with the small allocator, save 4 KB of the package and
# 2.4 KB of the synthesizer; the games spend their time waiting all the same.)
kOptimize = "-Os"
kLinkOptimize = "-Oz -sMALLOC=emmalloc"

compile_flags = {}
for entry in json.load(open(os.path.join(top, "build/compile_commands.json"))):
    source = os.path.relpath(entry["file"], top)
    args = entry.get("arguments") or shlex.split(entry["command"])
    compile_flags[source] = (entry["directory"], args)


def em_args(source, like=None):
    """The native compile command's flags for `source` (or for the source `like`), without the
    debug information, the output and the input."""
    directory, args = compile_flags[like or source]
    out = args.index("-o")
    rest = args[out + 2:]
    del rest[rest.index("-c"):rest.index("-c") + 2]
    flags = [kOptimize if a.startswith("-O") else a for a in args[1:out] if a != "-g"]
    return directory, flags + rest


def entry_file(source):
    return os.path.join(top, source)


def object_name(source):
    return os.path.join(em, source.replace("/", "_").replace(".cpp", ".o"))


rules = []


def add(source, like=None, obj=None, exceptions="-fexceptions"):
    """A rule that compiles `source` with the flags of its own native compile (or those of `like`)."""
    directory, flags = em_args(source, like)
    obj = obj or object_name(source)
    rules.append(f"{obj}: {entry_file(source)} {em}/Makefile\n\tcd {shlex.quote(directory)} && em++ {shlex.join(flags)} "
                 f"{exceptions} -MMD -MP -c {entry_file(source)} -o {obj}\n")
    return obj


program_objects = []
for source in sorted(compile_flags):
    if not source.startswith(wanted_folders) or source == "services/png.cpp" or source.endswith("/main.cpp"):
        continue
    if source.startswith("services/host/") and source not in host_sources:
        continue
    program_objects.append(add(source))
for source in browser_sources:
    program_objects.append(add(source, like="services/host/child_rules.cpp"))
# The synthesizer throws nothing, and its module is as small as it can be without the support.
synth_objects = [
    add("services/speaker_synth.cpp", obj=os.path.join(em, "synth_speaker_synth.o"), exceptions="-fno-exceptions"),
    add("services/host/web_synth.cpp", like="services/host/child_rules.cpp", obj=os.path.join(em, "synth_web_synth.o"),
        exceptions="-fno-exceptions"),
]

# Asyncify lets a program's wait return to the browser: every function that may be on the stack
# then is rewritten to unwind and wind back. It counts any function that may throw, allocate or
# call through a pointer as such; these from the C and C++ libraries never call back into a
# program, so no wait can be below them, and leaving them as they are saves 12 KB (gzip).
# Never list a function that a wait can pass through: when the wait ends it would run again from
# its start (harmless only for a bare forwarder), repeating whatever it did before the wait.
kNeverBelowAWait = [
    "operator.new*", "snprintf", "printf_core", "out", "pop_arg", "__shgetc", "__dynamic_cast", "__cxxabiv1::*",
    "__cxa_can_catch", "std::__2::basic_string*", "std::__2::__libcpp_allocate*", "std::__2::allocator*",
    "std::__2::vector*", "std::__2::__vector_base*", "std::__2::__split_buffer*", "std::__2::__hash_table*",
    "std::__2::unique_ptr*", "std::__2::array*", "void.std::__2::allocator_traits*",
    "void.std::__2::__construct_range_forward*",
]
never_below_a_wait = os.path.join(em, "never-below-a-wait.txt")
text = "".join(name + "\n" for name in kNeverBelowAWait)
if not os.path.exists(never_below_a_wait) or open(never_below_a_wait).read() != text:
    with open(never_below_a_wait, "w") as names:
        names.write(text)

link = (f"{kLinkOptimize} -fexceptions -sASYNCIFY -sASYNCIFY_REMOVE=@{never_below_a_wait} -sFILESYSTEM=0 -sENVIRONMENT=web -sEXIT_RUNTIME=0 "
        "-sALLOW_MEMORY_GROWTH=1 -sEXPORTED_FUNCTIONS=_main,_web_key,_web_key_names,_web_key_press,_web_screen_size,_web_touch,_web_key_waits -sINCOMING_MODULE_JS_API=arguments,"
        "print,printErr,onAbort,onRuntimeInitialized,locateFile,instantiateWasm")
page_files = ["index.html", "lists.js", "page.js", "audio_clock.js", "touch.js", "speaker-worklet.js", "manifest.webmanifest"]
icons = [f"icon-{size}.png" for size in (192, 512)]
# Every file of the page but the offline worker, which lists them.
site = page_files + ["samples.js", "playden.js", "playden.wasm", "synth.wasm"] + icons
samples = sorted(os.path.join(top, "words", f) for f in os.listdir(os.path.join(top, "words")) if f.upper().endswith(".WRD"))

print("# Made by web/make_rules.py from build/compile_commands.json. Do not edit.")
print(".DELETE_ON_ERROR:")
print(f"all: {web}/sw.js")
# Objects, and the links, are made again when this file changes: a flag may have changed.
print(f"{web}/playden.wasm: {web}/playden.js")
print(f"{web}/playden.js: {' '.join(program_objects)} {em}/Makefile {never_below_a_wait}\n\tem++ {link} {' '.join(program_objects)} -o $@")
print(f"{web}/synth.wasm: {' '.join(synth_objects)} {em}/Makefile\n\tem++ {kLinkOptimize} -fno-exceptions -sSTANDALONE_WASM --no-entry "
      f"-sEXPORTED_FUNCTIONS=_synth_start,_synth_take,_synth_render {' '.join(synth_objects)} -o $@")
for f in page_files:
    print(f"{web}/{f}: {top}/web/{f}\n\tcp $< $@")
print(f"{web}/samples.js: {top}/web/make_samples.py {' '.join(samples)}\n\tpython3 $^ > $@")
for icon in icons:
    size = icon[5:-4]
    print(f"{web}/{icon}: {top}/build/tools/make_icon {top}/launcher/tables.txt\n\t$< {top}/launcher/tables.txt title {size} $@")
print(f"{web}/sw.js: {top}/web/sw.js {top}/web/make_worker.py {' '.join(f'{web}/{f}' for f in site)}\n"
      f"\tpython3 {top}/web/make_worker.py {top}/web/sw.js {web} {' '.join(site)} > $@")
print("".join(rules))
for obj in program_objects + synth_objects:
    print(f"-include {obj[:-2]}.d")
