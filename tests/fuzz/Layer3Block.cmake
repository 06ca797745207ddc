davivov_fuzz(layer3block SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Layer3BlockFuzz.cpp DEPS audio_core
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/layer3block RUNS 3000)
