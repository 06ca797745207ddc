davivov_fuzz(modelfile SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/ModelFileFuzz.cpp DEPS engine
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/modelfile RUNS 20000)
