# One target per packet class, all from PacketReadFuzz.cpp.
foreach(packet SystemPacket TimeoutPacket LobbyPacket HouseRulesPacket GamePacket SyncGamePacket
               GameStatePacket)
  string(TOLOWER ${packet} name)
  davivov_fuzz(${name} SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/PacketReadFuzz.cpp DEPS net
               CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name} RUNS 10000)
  target_compile_definitions(fuzz_${name} PRIVATE FUZZ_PACKET_CLASS=${packet}
                             FUZZ_PACKET_HEADER="net/${packet}.h")
endforeach()
