# The kept corpus of every fuzz target, replayed as a test with the ordinary
# build (and its sanitizers in CI): seconds, and every earlier find stays
# checked. Long libFuzzer runs are described in fuzz/README.md.
foreach(_target fuzz_archive fuzz_brand fuzz_project)
  add_executable(replay_${_target} ${PROJECT_SOURCE_DIR}/fuzz/${_target}.cpp
                 ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(replay_${_target} PRIVATE pigmenta_core)
  target_compile_definitions(replay_${_target} PRIVATE
    PIGMENTA_BRANDS_DIR="${PROJECT_SOURCE_DIR}/data/brands")
  add_test(NAME FuzzCorpus.${_target}
           COMMAND replay_${_target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${_target})
endforeach()
