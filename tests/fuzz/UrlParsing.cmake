davivov_fuzz(urlparsing SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/UrlParsingFuzz.cpp DEPS sdk
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/urlparsing RUNS 20000)
