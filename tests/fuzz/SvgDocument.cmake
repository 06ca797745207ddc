davivov_fuzz(svgdocument SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/SvgDocumentFuzz.cpp DEPS gfx_svg
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/svgdocument RUNS 20000)
