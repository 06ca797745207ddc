davivov_fuzz(gameblob SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/GameBlobFuzz.cpp DEPS rules
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/gameblob RUNS 8000)
