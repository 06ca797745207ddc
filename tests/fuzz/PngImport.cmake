davivov_fuzz(pngimport SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/PngImportFuzz.cpp DEPS objects_imvar
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/pngimport RUNS 20000)
