davivov_fuzz(base64 SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Base64Fuzz.cpp DEPS sdk
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/base64 RUNS 20000)
