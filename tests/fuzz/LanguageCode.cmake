davivov_fuzz(languagecode SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/LanguageCodeFuzz.cpp DEPS sdk
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/languagecode RUNS 20000)
