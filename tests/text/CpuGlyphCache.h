#pragma once
// A glyph cache whose textures are plain memory images, for the tests and
// fuzz targets of the text library. A bitmap font's texture image (its
// image stream) is read as raw 32-bit pixels into the texture's image memory.

#include "text/GlyphCache.h"

#include <cstdint>
#include <map>
#include <vector>

namespace TextTest {

class CpuGlyphCache : public Qorv::Text::GlyphCache {
public:
    explicit CpuGlyphCache(Qorv::Allocator::ICoreAllocator* allocator = nullptr);
    ~CpuGlyphCache() override;

    uintptr_t CreateTexture(Qorv::Text::TextureInfo* texture) override;
    bool DestroyTexture(Qorv::Text::TextureInfo* texture) override;
    // Fails for a texture that is being updated already.
    bool BeginUpdate(Qorv::Text::TextureInfo* texture) override;
    bool EndUpdate(Qorv::Text::TextureInfo* texture) override;

    using GlyphCache::GlyphInfoHash;

    // Bytes from one row (DXT3: block row) of an image to the next.
    static uint32_t Stride(uint32_t format, uint32_t width);
    // The image of a texture made by this cache.
    std::vector<uint8_t>& Image(const Qorv::Text::TextureInfo* texture);

    int mCreated = 0;
    int mDestroyed = 0;
    int mUpdatesEnded = 0;
    bool mFailCreate = false;

private:
    std::map<uintptr_t, std::vector<uint8_t>> m_images;
    uintptr_t m_nextHandle = 1;
};

} // namespace TextTest
