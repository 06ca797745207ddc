davivov_fuzz(fontserverfaces SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FontServerFacesFuzz.cpp DEPS text
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/fontserverfaces RUNS 4000)
target_sources(fuzz_fontserverfaces PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/text/CpuGlyphCache.cpp)
