// Reads the input as a .polygonFont and walks the glyphs it gives.
#include "text/PolygonFont.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Qorv::Text;
    // Inputs over 65536 bytes are skipped.
    if (size > 1u << 16) {
        return 0;
    }
    std::vector<uint8_t> bytes(data, data + size);
    bytes.push_back(0); // a non-null block for the empty input
    PolygonFont font;
    // Passes the input's own size, so the appended zero is never part of the font data.
    font.Open(bytes.data(), static_cast<uint32_t>(size));
    const char16_t text[] = u"A_a\u00E9\u0416\u2028";
    uint16_t ids[6] = {};
    // Asks for ids of the six UTF-16 units, leaving out the terminator; count says how many of ids
    // were filled.
    const uint32_t count = font.GetGlyphIds(text, 6, ids, true, 2, true);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const Font::GlyphBitmap* bitmap = nullptr;
        if (!font.RenderGlyphBitmap(&bitmap, ids[i], 0, 0, 0)) {
            continue;
        }
        // The bitmap's data holds a pointer to the glyph's polygon data, which is read through
        // this cast.
        const auto* glyph = *reinterpret_cast<PolygonGlyph* const*>(bitmap->mpData);
        for (const Vertex3D& vertex : glyph->mVertices) {
            // Sums the sixth value of each vertex and every index only so that all of them are
            // read.
            sum += vertex.mValues[5];
        }
        for (uint16_t index : glyph->mIndices) {
            sum += index;
        }
    }
    // The volatile store keeps the sum, and with it the glyph walk, from being optimised away.
    volatile uint32_t total = sum;
    (void)total;
    return 0;
}
