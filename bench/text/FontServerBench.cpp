// Choosing fonts for a page of styled text: the font server's GetFont for
// every character of every style span of a 5 KB page, as the typesetter
// asks (no result array, no script, caching on), against an unordered map
// that holds the same answers under the same keys. The closing table gives
// GetFont's time over the map lookup's.
#include "TextBenchRatios.h"
#include "text/Font.h"
#include "text/FontServer.h"
#include "text/TextLibrary.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace Qorv::Text;

// Words of a price list in several of the game's languages.
const char16_t* const kWords[] = {u"Board", u"rent", u"houses", u"hotel", u"mortgage",
    u"h\u00F4tel", u"Stra\u00DFe", u"\u00E9t\u00E9", u"\u00A5100",
    u"\u0416\u0438\u043B\u044C\u0435", u"\u3042\u308A\u304C\u3068\u3046", u"\u4FA1\u683C",
    u"\uD55C\uAD6D", u"42", u"(free)", u"go!"};
constexpr size_t kPageUnits = 5 * 1024 / 2;

struct Span {
    const TextStyle* style;
    std::u16string text;
};

// The library, a server with the faces, and the page; the library ends with it.
struct Page {
    Page()
        : server(nullptr)
    {
        Init();
        server.Init();
        server.SetOption(FontServer::kOptionFallback, 1);
        for (const char* face :
            {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DroidSansFallback.ttf"}) {
            const std::string path = std::string(DAVIVOV_TEST_FONTS_DIR) + "/" + face;
            server.AddFace(
                std::u16string(path.begin(), path.end()).c_str(), kFontTypeNone, nullptr);
        }
        const struct {
            const char16_t* families[2];
            float size;
            float weight;
        } kStyles[]
            = {{{u"Ascender Uni", nullptr}, 14, 400}, {{u"ITC Kabel Std", nullptr}, 24, 600},
                {{u"DejaVu Sans", nullptr}, 18, 700}, {{u"Arial", u"DejaVu Sans"}, 11, 400}};
        for (size_t i = 0; i < 4; ++i) {
            for (size_t k = 0; k < 2 && kStyles[i].families[k]; ++k) {
                std::u16string(kStyles[i].families[k]).copy(styles[i].mFamilyNames[k], 31);
            }
            styles[i].mSize = kStyles[i].size;
            styles[i].mWeight = kStyles[i].weight;
        }
        uint32_t seed = 12345;
        size_t units = 0;
        for (size_t s = 0; units < kPageUnits; ++s) {
            Span span {&styles[s % 4], {}};
            for (int w = 0; w < 8; ++w) {
                seed = seed * 1664525u + 1013904223u;
                span.text += kWords[(seed >> 16) % std::size(kWords)];
                span.text += u' ';
            }
            units += span.text.size();
            spans.push_back(span);
        }
    }
    ~Page()
    {
        server.Shutdown();
        Shutdown();
    }

    static uint64_t Key(const Span& span, char16_t c) { return uint64_t(span.style) << 16 | c; }

    FontServer server;
    TextStyle styles[4];
    std::vector<Span> spans;
};

int64_t Characters(const Page& page)
{
    int64_t count = 0;
    for (const Span& span : page.spans) {
        count += int64_t(span.text.size());
    }
    return count;
}

void FontServerGetFont(benchmark::State& state)
{
    Page page;
    for (auto _ : state) {
        for (const Span& span : page.spans) {
            for (char16_t c : span.text) {
                Font* font = page.server.GetFont(span.style, nullptr, 0, c, kScriptAny, true);
                benchmark::DoNotOptimize(font);
                if (font) {
                    font->Release();
                }
            }
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Characters(page));
}

void UnorderedMapLookup(benchmark::State& state)
{
    Page page;
    std::unordered_map<uint64_t, Font*> chosen;
    for (const Span& span : page.spans) {
        for (char16_t c : span.text) {
            Font* font = page.server.GetFont(span.style, nullptr, 0, c, kScriptAny, true);
            chosen.emplace(Page::Key(span, c), font);
            if (font) {
                font->Release();
            }
        }
    }
    for (auto _ : state) {
        for (const Span& span : page.spans) {
            for (char16_t c : span.text) {
                auto found = chosen.find(Page::Key(span, c));
                benchmark::DoNotOptimize(found);
            }
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Characters(page));
}

BENCHMARK(FontServerGetFont);
BENCHMARK(UnorderedMapLookup);

const bool kRatio = TextBench::RegisterRatio("FontServerGetFont", "UnorderedMapLookup",
    "Font server GetFont time against an unordered-map lookup of the same keys");

} // namespace
