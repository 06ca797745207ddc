#pragma once
// The FreeType face of one registered outline face, shared by the font
// server's face source and every outline font made from it. Count 1 at
// creation; holders AddRef and Release. OutlineFont::CreateFaceData makes it.

#include <cstdint>

struct FT_FaceRec_;
struct FT_StreamRec_;

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Text {

struct FaceData {
    FT_FaceRec_* mpFace = nullptr;
    FT_StreamRec_* mpStreamRec = nullptr; // null for a face opened from memory
    Allocator::ICoreAllocator* mpAllocator = nullptr; // of this record and the stream record
    int32_t mRefCount = 1;
    // The FreeType library generation the face was opened in.
    uint32_t mLibraryGeneration = 0;

    // A record from `allocator` ("QorvText/FaceData") with count 1, or null.
    static FaceData* Create(Allocator::ICoreAllocator* allocator);

    int AddRef() { return ++mRefCount; }
    // The last reference closes the face, while the library it came from
    // still exists (a shut-down library has closed it already), and frees
    // the records. Returns the new count, 0 when freed.
    int Release();
    // True while the face is open in the current FreeType library.
    bool IsFaceAlive() const;
};

} // namespace Qorv::Text
