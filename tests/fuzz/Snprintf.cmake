davivov_fuzz(snprintf SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/SnprintfFuzz.cpp DEPS core
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/snprintf RUNS 15000)
