davivov_fuzz(propertylist SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/PropertyListFuzz.cpp DEPS sdk
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/propertylist RUNS 5000)
target_sources(fuzz_propertylist PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzScratchFile.cpp)
