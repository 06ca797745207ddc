davivov_fuzz(soundasset SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/SoundAssetFuzz.cpp DEPS audio_core
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/soundasset RUNS 3000)
