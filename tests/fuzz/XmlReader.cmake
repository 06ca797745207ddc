davivov_fuzz(xmlreader SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/XmlReaderFuzz.cpp DEPS files
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/xmlreader RUNS 80000)
