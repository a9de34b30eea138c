# The services layer and its hosts sit below program code: no file under services/ includes a
# header of programs/ or of a program's folder (its sources or its generated tables.h). The entry
# that runs the whole package in the browser includes the program table, and so lives in web/.
# Run with -DTOP=<source folder> -DFOLDERS=<program folders>; fails naming each include it finds.
file(GLOB_RECURSE sources ${TOP}/services/*.h ${TOP}/services/*.cpp)
list(JOIN FOLDERS "|" folders)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](programs|${folders})/")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name ${TOP} ${source})
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the services layer includes program code:${found}")
endif()
