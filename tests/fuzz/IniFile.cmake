davivov_fuzz(inifile SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/IniFileFuzz.cpp DEPS files
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/inifile RUNS 20000)
