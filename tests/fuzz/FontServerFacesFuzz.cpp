// Registers the input as a face of each kind and asks the server for fonts
// of its family and of others, so that created fonts open the same bytes.
#include "files/io/MemoryStream.h"
#include "text/CpuGlyphCache.h"
#include "text/Font.h"
#include "text/FontServer.h"
#include "text/TextLibrary.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Qorv::Text;
    if (size > 1u << 18) {
        return 0;
    }
    static bool initialized = (Init(), true);
    (void)initialized;
    std::vector<uint8_t> bytes(data, data + size);
    bytes.push_back(0); // a non-null block for the empty input
    TextTest::CpuGlyphCache cache;
    cache.SetOption(Qorv::Text::GlyphCache::kOptionTextureWidth, 64); // small: one is made per run
    cache.SetOption(Qorv::Text::GlyphCache::kOptionTextureHeight, 64);
    cache.Init(2, 1);
    {
        FontServer server(nullptr);
        server.Init();
        server.SetDefaultGlyphCache(&cache);
        server.SetOption(FontServer::kOptionFallback, 1);
        for (FontType type : {kFontTypeBitmap, kFontTypeOutline, kFontTypePolygon}) {
            auto* stream = new Qorv::IO::MemoryStream(bytes.data(), uint32_t(size), true, false);
            stream->AddRef();
            FontDescription description;
            if (server.AddFace(stream, type, &description) > 0) {
                TextStyle style;
                std::copy(description.mFamily, description.mFamily + 31, style.mFamilyNames[0]);
                style.mSize = 14;
                for (char16_t c : {u'A', u'\u00E9', u'\u3042', u'\u200B'}) {
                    if (Font* font = server.GetFont(&style, nullptr, 0, c, kScriptAny, true)) {
                        const Font::GlyphBitmap* bitmap = nullptr;
                        uint16_t id = 0;
                        if (font->GetGlyphIds(&c, 1, &id, true, 2, true) == 1) {
                            font->RenderGlyphBitmap(&bitmap, id, 0, 0, 0);
                        }
                        font->Release();
                    }
                }
            }
            stream->Release();
        }
        server.FreeUnusedFonts();
        server.Shutdown();
    }
    cache.Shutdown();
    return 0;
}
