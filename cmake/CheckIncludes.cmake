# Run as a script: cmake -DNAME=<module> -DDIR=<folder> -DALLOWED=<a,b,...> -DKNOWN=<a,b,...>
#   -DSTAMP=<file> -P CheckIncludes.cmake
# Fails when a source of the module includes a header of a module it does not build on. Such
# an include is a dependency cycle (or an undeclared edge) that the static link order would
# otherwise hide. KNOWN names every module (a folder, or a single file like engine/Engine.h);
# a header belongs to the longest one it starts with, and headers of no module (libraries)
# are not checked. ALLOWED lists the module itself and everything it builds on.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" allowed "${ALLOWED}")
string(REPLACE "," ";" known "${KNOWN}")
file(GLOB_RECURSE files "${DIR}/*.h" "${DIR}/*.cpp")
list(SORT files)
set(problems "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    set(owner "")
    string(LENGTH "${owner}" ownerLength)
    foreach(module IN LISTS known)
      string(FIND "${header}/" "${module}/" at)
      string(LENGTH "${module}" length)
      if(at EQUAL 0 AND length GREATER ownerLength)
        set(owner "${module}")
        set(ownerLength ${length})
      endif()
    endforeach()
    if(owner AND NOT owner IN_LIST allowed)
      file(RELATIVE_PATH shown "${DIR}" "${file}")
      list(APPEND problems "  ${shown}: includes \"${header}\" of ${owner}, which ${NAME} does not build on")
    endif()
  endforeach()
endforeach()
if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "Module ${NAME} reaches outside what it builds on:\n${text}\n"
    "Reach the facility through its own module, or declare the dependency (and keep it acyclic).")
endif()
file(TOUCH "${STAMP}")
