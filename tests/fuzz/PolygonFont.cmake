davivov_fuzz(polygonfont SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/PolygonFontFuzz.cpp DEPS text
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/polygonfont RUNS 20000)
