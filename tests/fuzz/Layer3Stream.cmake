davivov_fuzz(layer3stream SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Layer3StreamFuzz.cpp DEPS audio_core
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/layer3stream RUNS 3000)
