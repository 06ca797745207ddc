davivov_fuzz(imageloader SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/ImageLoaderFuzz.cpp DEPS gfx_lumora
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/imageloader RUNS 1500)
target_sources(fuzz_imageloader PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzScratchFile.cpp)
