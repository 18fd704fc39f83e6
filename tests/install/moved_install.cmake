# cmake -DBUILD_DIR=... -DWORK_DIR=... -P moved_install.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(first "${WORK_DIR}/first")
set(moved "${WORK_DIR}/moved")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${first}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
file(RENAME "${first}" "${moved}")

# Everything a desktop needs to list, open and show the program.
foreach(f bin/pigmenta bin/pigmenta-cli
          share/applications/pigmenta.desktop
          share/mime/packages/pigmenta.xml
          share/icons/hicolor/scalable/apps/pigmenta.svg
          "share/pigmenta/brands/Basic Kit 24.dat")
  if(NOT EXISTS "${moved}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

execute_process(COMMAND "${moved}/bin/pigmenta-cli" brands
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pigmenta-cli brands failed (${rc}): ${err}")
endif()
string(FIND "${out}" "${moved}/share/pigmenta/brands/Basic Kit 24.dat" at)
if(at LESS 0)
  message(FATAL_ERROR "the moved tree's brands were not used:\n${out}")
endif()
# The file type as the desktop's MIME database compiles it: *.mop, and the
# magic that recognises a project whatever its name.
find_program(UPDATE_MIME_DATABASE update-mime-database)
if(UPDATE_MIME_DATABASE)
  # With the tree in the search path the tool has nothing to note, so any
  # output is a complaint about the file type.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_DIRS=${moved}/share"
                          "XDG_DATA_HOME=${moved}/share"
                          "${UPDATE_MIME_DATABASE}" "${moved}/share/mime"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT "${err}" STREQUAL "")
    message(FATAL_ERROR "update-mime-database refused the file type (${rc}): ${err}")
  endif()
  file(READ "${moved}/share/mime/globs2" globs)
  string(FIND "${globs}" "application/x-pigmenta-project:*.mop" at)
  if(at LESS 0)
    message(FATAL_ERROR "*.mop is not in the compiled globs:\n${globs}")
  endif()
  file(READ "${moved}/share/mime/magic" magic HEX)
  string(FIND "${magic}" "4b56485545323" at) # "KVHUE2"
  if(at LESS 0)
    message(FATAL_ERROR "the project magic is not in the compiled magic file")
  endif()
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
