davivov_fuzz(datapak SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/DataPakFuzz.cpp DEPS gfx_lumora
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/datapak RUNS 4000)
target_sources(fuzz_datapak PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzScratchFile.cpp)
