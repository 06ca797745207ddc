// Opens the input as an outline font, from a stream and from memory, and
// asks an opened font for what the typesetter and the glyph cache ask.
#include "files/io/MemoryStream.h"
#include "text/OutlineFont.h"
#include "text/TextLibrary.h"

#include <vector>

namespace {

using namespace Qorv::Text;

void Exercise(OutlineFont& font)
{
    // Fonts that refuse a 16-unit size are not exercised further.
    if (!font.SetTransform(16.0f, 0, 0)) {
        return;
    }
    FontMetrics metrics;
    FontDescription description;
    font.GetFontMetrics(metrics);
    font.GetFontDescription(description);
    const char16_t text[] = u"AVfi\u0628\u05D0\u200B\u2029";
    uint16_t ids[8] = {};
    // count may be below 8; ids starts zeroed, so ids[0] is defined further down even when count
    // is 0.
    const uint32_t count = font.GetGlyphIds(text, 8, ids, true, 2, true);
    for (Smooth smooth : {kSmoothEnabled, kSmoothNone}) {
        font.SetSmoothing(smooth);
        for (uint32_t i = 0; i < count; ++i) {
            const Font::GlyphBitmap* bitmap = nullptr;
            if (font.RenderGlyphBitmap(&bitmap, ids[i], 0, 0, 0) && bitmap->mpData
                && bitmap->mHeight > 0) {
                // Reads the first byte of the last row, checking that height and stride fit the
                // bitmap.
                volatile uint8_t last = bitmap->mpData[(bitmap->mHeight - 1) * bitmap->mStride];
                (void)last;
            }
        }
    }
    Kerning kerning;
    if (count >= 2) {
        font.GetKerning(ids[0], ids[1], kerning, 1, false);
    }
    // Switches to a skewed four-value matrix, then back to a plain size, before asking for
    // metrics.
    font.SetTransform(1.0f, 0.2f, 0.0f, 1.0f);
    font.SetTransform(7.5f, 0, 0);
    GlyphMetrics glyph;
    font.GetGlyphMetrics(ids[0], glyph);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 18) {
        return 0;
    }
    // Init runs once per process, on the first call.
    static bool initialized = (Init(), true);
    (void)initialized;
    std::vector<uint8_t> bytes(data, data + size);
    // Both Open calls are still given size, so the added byte is never part of the font.
    bytes.push_back(0); // a non-null block for the empty input
    auto* stream
        = new Qorv::IO::MemoryStream(bytes.data(), static_cast<uint32_t>(size), true, false);
    stream->AddRef();
    {
        // The OTF loading option is set on the stream path only.
        OutlineFont fromStream;
        fromStream.SetOption(OutlineFont::kOptionLoadOTF, 1);
        if (fromStream.Open(stream, 0)) {
            Exercise(fromStream);
        }
        OutlineFont fromMemory;
        if (fromMemory.Open(bytes.data(), static_cast<uint32_t>(size), 0)) {
            Exercise(fromMemory);
        }
    }
    // Released after both fonts have gone out of scope.
    stream->Release();
    return 0;
}
