davivov_fuzz(audiodecoders SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/AudioDecodersFuzz.cpp DEPS audio_core
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/audiodecoders RUNS 3000)
