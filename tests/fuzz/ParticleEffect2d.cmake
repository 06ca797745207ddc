davivov_fuzz(particleeffect2d SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/ParticleEffect2dFuzz.cpp
             DEPS boardart_particle2d
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/particleeffect2d RUNS 20000)
