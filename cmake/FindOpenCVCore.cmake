# Debian's small OpenCV packages (core, imgproc) ship no CMake config, so the
# headers and the two libraries are found by hand and wrapped in one target.
find_path(OPENCV_CORE_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
find_library(OPENCV_CORE_LIBRARY opencv_core REQUIRED)
find_library(OPENCV_IMGPROC_LIBRARY opencv_imgproc REQUIRED)
add_library(opencv_core_imgproc INTERFACE IMPORTED)
target_include_directories(opencv_core_imgproc SYSTEM INTERFACE ${OPENCV_CORE_INCLUDE_DIR})
target_link_libraries(opencv_core_imgproc INTERFACE ${OPENCV_IMGPROC_LIBRARY} ${OPENCV_CORE_LIBRARY})
