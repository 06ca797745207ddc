davivov_fuzz(bmpfont SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/BmpFontFuzz.cpp DEPS text
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/bmpfont RUNS 20000)
target_sources(fuzz_bmpfont PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/text/CpuGlyphCache.cpp)
