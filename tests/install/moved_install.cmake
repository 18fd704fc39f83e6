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
file(REMOVE_RECURSE "${WORK_DIR}")
