davivov_fuzz(opentypetables SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/OpenTypeTablesFuzz.cpp DEPS text
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/opentypetables RUNS 20000)
