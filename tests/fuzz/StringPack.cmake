davivov_fuzz(stringpack SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/StringPackFuzz.cpp DEPS files
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/stringpack RUNS 100000)
