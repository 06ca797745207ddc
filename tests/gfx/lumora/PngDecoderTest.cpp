#include "gfx/lumora/ImageLoaders.h"

#include "../PngFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <memory>

namespace {

using GfxTest::PngSpec;

struct Decoded {
    int result = -1;
    std::unique_ptr<unsigned[]> pixels;
    unsigned paddedWidth = 0, paddedHeight = 0, width = 0, height = 0, bits = 0;
};

Decoded Decode(std::vector<uint8_t> bytes)
{
    Decoded d;
    unsigned* pixels = nullptr;
    d.result = Lumora::png2native(bytes.data(), int(bytes.size()), &pixels, &d.paddedWidth,
        &d.paddedHeight, &d.width, &d.height, &d.bits);
    d.pixels.reset(pixels);
    return d;
}

// The picture matches libpng's decoding and the padding is transparent black.
void ExpectMatchesLibpng(const PngSpec& spec, const std::string& label)
{
    const std::vector<uint8_t> png = GfxTest::EncodePng(spec);
    ASSERT_FALSE(png.empty()) << label;
    std::vector<uint32_t> reference;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(GfxTest::ReferenceDecode(png, reference, width, height)) << label;
    const Decoded d = Decode(png);
    ASSERT_EQ(d.result, 0) << label;
    EXPECT_EQ(d.width, spec.width) << label;
    EXPECT_EQ(d.height, spec.height) << label;
    EXPECT_EQ(d.paddedWidth, Lumora::RoundUpToPowerOfTwo(spec.width)) << label;
    EXPECT_EQ(d.paddedHeight, Lumora::RoundUpToPowerOfTwo(spec.height)) << label;
    size_t wrong = 0;
    for (uint32_t y = 0; y < d.paddedHeight; ++y) {
        for (uint32_t x = 0; x < d.paddedWidth; ++x) {
            const bool inside = x < width && y < height;
            const uint32_t expected = inside ? reference[y * width + x] : 0;
            wrong += d.pixels[y * d.paddedWidth + x] != expected;
        }
    }
    EXPECT_EQ(wrong, 0u) << label;
}

TEST(PngDecoder, MatchesLibpngForEveryDecodedKind)
{
    struct Case {
        const char* label;
        PngSpec spec;
        unsigned bits;
    } cases[] = {
        {"RGB 8", {7, 5, PNG_COLOR_TYPE_RGB, 8}, 24},
        {"RGBA 8", {9, 9, PNG_COLOR_TYPE_RGBA, 8}, 32},
        {"grey 8", {6, 3, PNG_COLOR_TYPE_GRAY, 8}, 8},
        {"grey 16", {5, 4, PNG_COLOR_TYPE_GRAY, 16}, 16},
        {"RGB 16", {3, 5, PNG_COLOR_TYPE_RGB, 16}, 48},
        {"RGBA 16", {4, 6, PNG_COLOR_TYPE_RGBA, 16}, 64},
        {"palette 1 with tRNS", {10, 3, PNG_COLOR_TYPE_PALETTE, 1, 0, false, 2, 1}, 8},
        {"palette 2 with tRNS", {11, 4, PNG_COLOR_TYPE_PALETTE, 2, 0, false, 4, 2}, 8},
        {"palette 4 with tRNS", {13, 7, PNG_COLOR_TYPE_PALETTE, 4, 0, false, 16, 5}, 8},
        {"palette 8 with tRNS", {17, 2, PNG_COLOR_TYPE_PALETTE, 8, 0, false, 200, 3}, 8},
        {"palette 8 without tRNS", {8, 8, PNG_COLOR_TYPE_PALETTE, 8, 0, false, 6, 0}, 8},
    };
    for (const Case& c : cases) {
        ExpectMatchesLibpng(c.spec, c.label);
        EXPECT_EQ(Decode(GfxTest::EncodePng(c.spec)).bits, c.bits) << c.label;
    }
}

TEST(PngDecoder, UndoesEveryFilterType)
{
    const int filters[]
        = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH};
    for (int filter : filters) {
        for (int colourType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGBA}) {
            for (int depth : {8, 16}) {
                PngSpec spec {13, 11, colourType, depth, filter};
                ExpectMatchesLibpng(spec,
                    "filter " + std::to_string(filter) + " type " + std::to_string(colourType)
                        + " depth " + std::to_string(depth));
            }
        }
        ExpectMatchesLibpng(
            {9, 7, PNG_COLOR_TYPE_PALETTE, 2, filter, false, 4, 4}, "palette filter");
    }
}

TEST(PngDecoder, PadsToPowersOfTwoWithTransparentBlack)
{
    const Decoded d = Decode(GfxTest::EncodePng({3, 5, PNG_COLOR_TYPE_RGB, 8}));
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.paddedWidth, 4u);
    EXPECT_EQ(d.paddedHeight, 8u);
    EXPECT_EQ(d.pixels[3], 0u); // right of the first row
    EXPECT_EQ(d.pixels[5 * 4], 0u); // below the picture
    EXPECT_EQ(d.pixels[0] >> 24, 255u);
    const std::pair<uint32_t, uint32_t> rounding[]
        = {{1, 1}, {3, 4}, {5, 8}, {8, 8}, {12, 16}, {4096, 4096}};
    for (const auto& [value, power] : rounding)
        EXPECT_EQ(Lumora::RoundUpToPowerOfTwo(value), power) << value;
}

TEST(PngDecoder, UndecodedKindsGiveATransparentPictureOfTheRightSize)
{
    struct Case {
        const char* label;
        PngSpec spec;
    } cases[] = {
        {"grey with alpha", {5, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 8}},
        {"grey 4", {6, 2, PNG_COLOR_TYPE_GRAY, 4}},
    };
    for (const Case& c : cases) {
        const Decoded d = Decode(GfxTest::EncodePng(c.spec));
        ASSERT_EQ(d.result, 0) << c.label;
        EXPECT_EQ(d.width, c.spec.width) << c.label;
        for (unsigned i = 0; i < d.paddedWidth * d.paddedHeight; ++i)
            ASSERT_EQ(d.pixels[i], 0u) << c.label << " word " << i;
    }
}

TEST(PngDecoder, RefusesWhatItCannotDecode)
{
    std::vector<uint8_t> valid = GfxTest::EncodePng({4, 4, PNG_COLOR_TYPE_RGB, 8});
    std::vector<uint8_t> noHeader(valid.begin(), valid.begin() + 8);
    noHeader.insert(noHeader.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
    std::vector<uint8_t> zeroWidth = valid;
    zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
    std::vector<uint8_t> huge = valid;
    huge[17] = 0x7F; // width 0x7F000004
    std::vector<uint8_t> badSignature = valid;
    badSignature[1] = 'Q';
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"short", {137, 80, 78, 71}},
        {"bad signature", badSignature},
        {"no header", noHeader},
        {"zero width", zeroWidth},
        {"too large", huge},
        {"interlaced", GfxTest::EncodePng({8, 8, PNG_COLOR_TYPE_RGB, 8, 0, true})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.bytes).result, -1) << c.label;
}

TEST(PngDecoder, TruncatedImageDataLeavesTheRestTransparent)
{
    std::vector<uint8_t> png = GfxTest::EncodePng({16, 16, PNG_COLOR_TYPE_RGBA, 8});
    png.resize(png.size() * 2 / 3);
    const Decoded d = Decode(png);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.pixels[15 * 16 + 15], 0u);
}

} // namespace
