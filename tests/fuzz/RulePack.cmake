davivov_fuzz(rulepack SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/RulePackFuzz.cpp DEPS rules
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/rulepack RUNS 12000)
