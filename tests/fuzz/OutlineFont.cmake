davivov_fuzz(outlinefont SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/OutlineFontFuzz.cpp DEPS text
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/outlinefont RUNS 20000)
