/*
 * Builds image files byte by byte for the loader tests. Each multi-byte field goes through Put32,
 * and each maker writes a fixed header and then its payload, so a test feeds a loader bytes it
 * knows exactly.
 */
#include "ImageFiles.h"

namespace GfxTest {
namespace {

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    // Lowest byte first: 0x01020304 appends 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

} // namespace

std::vector<uint8_t> MakePvr(uint64_t pixelFormat, uint32_t width, uint32_t height,
    uint32_t mipCount, uint32_t dataBytes, uint32_t metadataBytes)
{
    std::vector<uint8_t> out;
    Put32(out, 0x03525650); // version word
    Put32(out, 0); // flags
    Put32(out, uint32_t(pixelFormat));
    Put32(out, uint32_t(pixelFormat >> 32));
    Put32(out, 0); // colour space
    Put32(out, 0); // channel type
    // This header stores the height before the width.
    Put32(out, height);
    Put32(out, width);
    Put32(out, 1); // depth
    Put32(out, 1); // surfaces
    Put32(out, 1); // faces
    Put32(out, mipCount);
    Put32(out, metadataBytes);
    // Metadata is filler bytes of 0xEE. Texel byte i is i * 7 cut to a byte, so byte 37 is 259 &
    // 0xFF = 3.
    out.insert(out.end(), metadataBytes, 0xEE);
    for (uint32_t i = 0; i < dataBytes; ++i)
        out.push_back(uint8_t(i * 7));
    return out;
}

std::vector<uint8_t> MakeTga(
    int width, int height, int bytesPerPixel, const std::vector<uint8_t>& pixels)
{
    // Eighteen header bytes, all zero except the image type, the 16-bit little-endian width and
    // height, and the bits per pixel (4 bytes per pixel gives 32).
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    out[12] = uint8_t(width);
    out[13] = uint8_t(width >> 8);
    out[14] = uint8_t(height);
    out[15] = uint8_t(height >> 8);
    out[16] = uint8_t(bytesPerPixel * 8);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

std::vector<uint8_t> MakeBin(uint32_t width, uint32_t height, uint8_t pixelFormat, uint32_t images)
{
    std::vector<uint8_t> out;
    Put32(out, width);
    Put32(out, height);
    out.push_back(pixelFormat);
    // The word for image 1, row 2, column 3 is 0x01000203.
    for (uint32_t i = 0; i < images; ++i) {
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x)
                Put32(out, i << 24 | y << 8 | x);
        }
    }
    return out;
}

} // namespace GfxTest
