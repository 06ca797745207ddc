davivov_fuzz(sprite SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/SpriteFuzz.cpp DEPS gfx_lumora
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/sprite RUNS 20000)
