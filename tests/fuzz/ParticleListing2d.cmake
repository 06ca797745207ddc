davivov_fuzz(particlelisting2d SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/ParticleListing2dFuzz.cpp
             DEPS boardart_particle2d
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/particlelisting2d RUNS 20000)
