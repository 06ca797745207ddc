// Reads the input as a .bmpFont description and as the raw image of each of
// its textures (through a memory glyph cache), then asks the font what the
// typesetter and the glyph meshes ask.
#include "files/io/MemoryStream.h"
#include "text/BmpFont.h"
#include "text/BmpTextureInfo.h"
#include "text/CpuGlyphCache.h"

#include <vector>

namespace {

using namespace Qorv::Text;

void Exercise(BmpFont& font)
{
    const char16_t text[] = u"Aa\u00E9\u0416\u2028\u2029\uFFFF0";
    uint16_t ids[8] = {};
    const uint32_t count = font.GetGlyphIds(text, 8, ids, true, 2, true);
    for (uint32_t i = 0; i < count; ++i) {
        font.IsCharSupported(text[i], Script(i * 7 % 60 - 1));
        GlyphMetrics metrics;
        font.GetGlyphMetrics(ids[i], metrics);
        GlyphTextureInfo info;
        font.GetGlyphTextureInfo(ids[i], info);
        const Font::GlyphBitmap* bitmap = nullptr;
        if (font.RenderGlyphBitmap(&bitmap, ids[i], 0, 0, 0) && bitmap->mpData && bitmap->mHeight
            && bitmap->mWidth) {
            const uint8_t* last = bitmap->mpData + (bitmap->mHeight - 1) * bitmap->mStride;
            volatile uint8_t pixel = last[bitmap->mWidth * 4 - 1];
            (void)pixel;
        }
        Kerning kerning;
        font.GetKerning(ids[i], ids[(i + 1) % count], kerning, int(i), false);
    }
    FontDescription description;
    font.GetFontDescription(description);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16) {
        return 0;
    }
    std::vector<uint8_t> bytes(data, data + size);
    bytes.push_back(0); // a non-null block for the empty input
    Qorv::IO::MemoryStream stream(bytes.data(), static_cast<uint32_t>(size), true, false);
    TextTest::CpuGlyphCache cache;
    cache.SetOption(GlyphCache::kOptionTextureWidth, 64); // small: one is made per run
    cache.SetOption(GlyphCache::kOptionTextureHeight, 64);
    cache.Init(2, 1);
    {
        BmpFont font;
        font.SetGlyphCache(&cache);
        font.SetOption(BmpFont::kOptionLoadTextures, 1);
        Qorv::IO::IStream* streams[] = {&stream};
        if (font.Open(streams, 1)) {
            for (unsigned int i = 0; i < font.GetTextureCount() && i < 4; ++i) {
                // Textures of absurd sizes are left without image.
                const BmpTextureInfo* texture = font.GetBmpTextureInfo(i);
                if (texture && uint64_t(texture->mWidth) * texture->mHeight <= (1u << 16)) {
                    stream.SetPosition(0);
                    font.ReadBmpTexture(&stream, i);
                }
            }
            Exercise(font);
        }
    }
    cache.Shutdown();
    return 0;
}
