davivov_fuzz(persistencestore SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/PersistenceStoreFuzz.cpp DEPS sdk
             CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/persistencestore RUNS 20000)
