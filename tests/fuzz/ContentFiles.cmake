if(TARGET shell_content)
  davivov_fuzz(contentfiles SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/ContentFilesFuzz.cpp DEPS shell_content
               CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/contentfiles RUNS 1500)
  target_sources(fuzz_contentfiles PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzScratchFile.cpp)
endif()
