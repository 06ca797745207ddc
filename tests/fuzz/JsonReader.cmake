davivov_fuzz(jsonreader SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/JsonReaderFuzz.cpp DEPS files
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/jsonreader RUNS 100000)
