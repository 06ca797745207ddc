davivov_fuzz(keychainfile SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/KeychainFileFuzz.cpp DEPS platform_keychain
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/keychainfile RUNS 20000)
