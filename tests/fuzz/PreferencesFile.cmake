davivov_fuzz(preferencesfile SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/PreferencesFileFuzz.cpp DEPS objects_runtime
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/preferencesfile RUNS 20000)
