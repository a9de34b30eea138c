# Writes the editors' built-in sample lists (wordedit/samples.h) into OUT: every .WRD file of the
# folder WORDS, by rising name, byte for byte.
#   cmake -DWORDS=words -DOUT=samples.cpp -P make_samples.cmake
file(GLOB names RELATIVE ${WORDS} ${WORDS}/*.WRD)
list(SORT names)
if(NOT names)
  message(FATAL_ERROR "no sample word lists (*.WRD) in ${WORDS}")
endif()
set(text "// Made from words/ by wordedit/make_samples.cmake. Do not edit.\n")
string(APPEND text "#include \"wordedit/samples.h\"\n\nnamespace playden {\nnamespace {\n")
string(APPEND text "const SampleList kSampleLists[] = {\n")
foreach(name ${names})
  file(READ ${WORDS}/${name} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Every byte as \xNN, so that no byte of a file can end the literal or mean anything else.
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
  string(APPEND text "    {\"${name}\", {\"${escaped}\", ${size}}},\n")
endforeach()
string(APPEND text "};\n}  // namespace\n\n")
string(APPEND text "std::span<const SampleList> sampleLists() { return kSampleLists; }\n\n}  // namespace playden\n")
file(WRITE ${OUT} "${text}")
