davivov_fuzz(particleeffect SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/ParticleEffectFuzz.cpp DEPS engine
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/particleeffect RUNS 20000)
