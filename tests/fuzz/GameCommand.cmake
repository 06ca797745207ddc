davivov_fuzz(gamecommand SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/GameCommandFuzz.cpp DEPS rules
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/gamecommand RUNS 15000)
