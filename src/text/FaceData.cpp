/*
 * Creates, counts and frees the shared face record. Create builds it in allocator memory with
 * count 1 and stamps the current FreeType library generation. The last Release closes the face
 * only while IsFaceAlive reports it open in the current library, then frees the stream record and
 * the record itself.
 */
#include "text/FaceData.h"

#include "core/allocator/ICoreAllocator.h"
#include "text/TextLibrary.h"

#include <new>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Qorv::Text {

FaceData* FaceData::Create(Allocator::ICoreAllocator* allocator)
{
    void* memory = allocator->Alloc(sizeof(FaceData), "QorvText/FaceData", 0);
    if (!memory) {
        return nullptr;
    }
    auto* data = new (memory) FaceData;
    data->mpAllocator = allocator;
    data->mLibraryGeneration = GetFreeTypeGeneration();
    return data;
}

bool FaceData::IsFaceAlive() const
{
    return mpFace && gFTLibrary && mLibraryGeneration == GetFreeTypeGeneration();
}

int FaceData::Release()
{
    if (mRefCount >= 2) {
        return --mRefCount;
    }
    if (mpFace) {
        if (IsFaceAlive()) {
            FT_Done_Face(mpFace);
        }
        mpFace = nullptr;
    }
    // Kept in a local because the destructor call below ends the record whose field holds it.
    Allocator::ICoreAllocator* allocator = mpAllocator;
    if (mpStreamRec) {
        allocator->Free(mpStreamRec, 0);
        mpStreamRec = nullptr;
    }
    this->~FaceData();
    allocator->Free(this, 0);
    return 0;
}

} // namespace Qorv::Text
