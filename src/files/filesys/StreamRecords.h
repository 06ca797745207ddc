#pragma once
// Records of the shared stream: queued file requests, chunk records and the
// predicates that route chunks to channels.

#include "files/filesys/Stream.h"

#include <cstdint>

namespace tq::core::filesys {

struct RequestStruct {
    static constexpr int kNameCapacity = 256;

    int32_t m_Id = 0; // low 8 bits the slot, upper 24 a running number
    int32_t m_State = Stream::kRequestFree;
    RequestStruct* m_pOlder = nullptr;
    RequestStruct* m_pNewer = nullptr; // also the free list's link
    int32_t m_nKind = 0; // 0: a file
    char m_Name[kNameCapacity] {};
    Handle* m_pHandle = nullptr;
    void* m_pSource = nullptr; // other request kinds only
    int64_t m_Offset = 0;
    uint8_t* m_pDataStart = nullptr;
    bool m_bFileFinished = false;
    Stream::Parser m_Parser = nullptr;
    void* m_pUserData = nullptr;
    uint32_t m_nGettable = 0;
    uint32_t m_Flags = 0;
    bool m_bFinishReported = false;
    int32_t m_bReadFailed = 0;
};

struct ChunkRecord {
    ChunkRecord* m_pPrev;
    ChunkRecord* m_pNext;
    Stream::ChunkInfo m_Info;
};

struct StreamChannelPredicate {
    Stream::Predicate m_Predicate = nullptr;
    void* m_pData = nullptr;
    int32_t m_nChannel = 1; // the channel fed, 1-based
};

} // namespace tq::core::filesys
