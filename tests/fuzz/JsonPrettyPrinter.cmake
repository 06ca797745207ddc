davivov_fuzz(jsonprettyprinter SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/JsonPrettyPrinterFuzz.cpp DEPS sdk
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/jsonprettyprinter RUNS 20000)
