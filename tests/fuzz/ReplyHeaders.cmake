davivov_fuzz(replyheaders SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/ReplyHeadersFuzz.cpp DEPS sdk
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/replyheaders RUNS 20000)
