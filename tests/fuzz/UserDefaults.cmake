davivov_fuzz(userdefaults SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/UserDefaultsFuzz.cpp DEPS sdk_foundation
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/userdefaults RUNS 5000)
target_sources(fuzz_userdefaults PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzScratchFile.cpp)
