davivov_fuzz(sscanf SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/SscanfFuzz.cpp DEPS core
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/sscanf RUNS 200000)
