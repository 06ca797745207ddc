/*
 * Tests the AIFF reader: recognising a plain AIFF header, parsing its header chunk for rate,
 * frames, channels and bits, passing the sample data through ParseDataFn to the matching PCM
 * decoder, and registering the format once. The decoding test builds a TestEngine over a
 * CountingAllocator and registers the standard run time and all decoders before it makes any
 * decoder. Data is parsed in two calls: first the header bytes, then the rest of the file from the
 * offset that ParseHeaderChunk returned.
 */
#include "AudioTestSupport.h"

#include "audio/core/decoders/DecoderRegistry.h"
#include "audio/core/genericplayer/AiffFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace AudioTest;

std::vector<uint8_t> Fixture(const std::string& name)
{
    std::ifstream file(std::string(DAVIVOV_FIXTURES_DIR) + "/audio/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(AudioAiff, IdentifiesFormAiffOnly)
{
    std::vector<uint8_t> aiff = Fixture("tone_16bit.aiff");
    // IdentifyFn returns 0 for a plain AIFF given 12 bytes, -1 when 11 bytes are too few to
    // decide, and -2 for an AIFC file.
    EXPECT_EQ(AiffFormat::IdentifyFn(aiff.data(), 12), 0);
    EXPECT_EQ(AiffFormat::IdentifyFn(aiff.data(), 11), -1);
    std::vector<uint8_t> aifc = Fixture("tone.aifc");
    EXPECT_EQ(AiffFormat::IdentifyFn(aifc.data(), uint32_t(aifc.size())), -2);
    const uint8_t zero[10] = {};
    EXPECT_EQ(ConvertFromIeeeExtended(zero), 0.0);
}

// Files that sox wrote at each sample size, read through the format's
// parsers and the PCM decoders, against sox's own 16-bit big-endian samples.
TEST(AudioAiff, SoxFilesOfEverySampleSizeRead)
{
    std::vector<uint8_t> reference = Fixture("tone16.be");
    ASSERT_FALSE(reference.empty());
    struct Case {
        const char* mpName;
        uint32_t mDecoderId;
        float mTolerance;
    };
    // Each case names the decoder id the parser should pick and a tolerance. The 8-bit file may
    // differ by one 8-bit step, 1/128, while the 16-bit file must match almost exactly.
    const Case cases[] = {
        {"tone_8bit.aiff", FourCc("P8S0"), 1.0f / 128.0f},
        {"tone_16bit.aiff", FourCc("P6B0"), 1e-6f},
        {"tone_24bit.aiff", FourCc("P2B0"), 1.0f / 32768.0f}, // the reference is rounded to 16 bits
    };
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    engine.mpSystem->RegisterStandardRunTime();
    DecoderRegistry* decoders = engine.mpSystem->GetDecoderRegistry();
    decoders->RegisterAllDecoders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        std::vector<uint8_t> file = Fixture(c.mpName);
        double rate = 0;
        int32_t frames = 0, channels = 0, bits = 0;
        // A positive result is the offset where the header ends and the sample data begins.
        int start = AiffFormat::ParseHeaderChunk(
            file.data(), uint32_t(file.size()), &rate, &frames, &channels, &bits);
        ASSERT_GT(start, 0);
        EXPECT_EQ(rate, 44100.0);
        EXPECT_EQ(channels, 2);
        EXPECT_EQ(frames, 110);
        // A header given in two halves: more bytes first, then the offset.
        EXPECT_EQ(AiffFormat::ParseHeaderChunk(
                      file.data(), uint32_t(start / 2), nullptr, nullptr, nullptr, nullptr),
            0);

        AiffFormat::State state {};
        GenericFileInfo info {};
        const uint8_t* block = nullptr;
        uint32_t bytes = 0, blockFrames = 0;
        uint8_t first = 0;
        // The first call gets only the header bytes. It returns 0 and fills info with the decoder
        // id and the frame count.
        EXPECT_EQ(AiffFormat::ParseDataFn(&state, file.data(), uint32_t(start), &block, &bytes,
                      &blockFrames, &first, &info),
            0);
        EXPECT_EQ(info.mDecoderId, c.mDecoderId);
        EXPECT_EQ(info.mFrames, 110);
        // The second call gets the remaining bytes. It returns 2 and hands back one block that
        // holds all 110 frames, with first set to 1.
        EXPECT_EQ(AiffFormat::ParseDataFn(&state, file.data() + start,
                      uint32_t(file.size()) - uint32_t(start), &block, &bytes, &blockFrames, &first,
                      &info),
            2);
        EXPECT_EQ(blockFrames, 110u);
        EXPECT_EQ(first, 1);

        // Builds a 2-channel decoder from the registry entry for the id the parser chose. The
        // parser's block is committed as the decoder's only input record.
        Decoder* decoder = DecoderRegistry::DecoderFactory(
            decoders->FindDecoder(info.mDecoderId), 2, 4, engine.mpSystem);
        DecoderInputBlock* record = decoder->NextFreeBlock();
        *record = {nullptr, nullptr, reinterpret_cast<uintptr_t>(block), 0, 0, int32_t(blockFrames),
            int32_t(bytes), 0, 0};
        decoder->CommitBlock();
        std::vector<float> rows(2 * 128);
        SampleBuffer out {engine.mpSystem, rows.data(), 0, 128, 2};
        ASSERT_EQ(DecoderBaseModule::DecodeImpl(decoder, &out, 110), 110);
        for (unsigned i = 0; i < 110; ++i) {
            for (unsigned ch = 0; ch < 2; ++ch) {
                // The reference is interleaved big-endian 16-bit data, so frame i of channel ch
                // sits at byte (i*2+ch)*2; frame 3 of channel 1, for example, is at byte 14, and
                // its two bytes are joined high byte first and scaled by 1/32768. The output is
                // planar, with channel ch starting at row ch*128.
                size_t at = (i * 2 + ch) * 2;
                float expected = float(int16_t(reference[at] << 8 | reference[at + 1])) / 32768.0f;
                ASSERT_NEAR(rows[ch * 128 + i], expected, c.mTolerance) << i << " " << ch;
            }
        }
        // Each case destroys its own decoder before the next one is made.
        DestroyDecoder(decoder);
    }
    // 32-bit samples are recognised but deliver no data.
    std::vector<uint8_t> wide = Fixture("tone_32bit.aiff");
    AiffFormat::State state {};
    uint32_t size = 0;
    // Run over the whole 32-bit file, ParseChunkFn returns 2 and leaves the state at stage 2.
    EXPECT_EQ(AiffFormat::ParseChunkFn(&state, wide.data(), uint32_t(wide.size()), 4096, &size), 2);
    EXPECT_EQ(state.mStage, 2);
}

TEST(AudioAiff, ChunksBeforeTheDataAreSkippedOrRefused)
{
    // Builds a minimal AIFF in which an ANNO chunk of otherSize bytes comes before COMM and SSND.
    // The ANNO chunk is padded to an even length, so otherSize 5 adds 6 filler bytes. The FORM
    // size is left at zero.
    auto build = [](uint32_t otherSize) {
        std::vector<uint8_t> f
            = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'A', 'I', 'F', 'F', 'A', 'N', 'N', 'O'};
        for (int shift = 24; shift >= 0; shift -= 8) {
            f.push_back(uint8_t(otherSize >> shift));
        }
        f.resize(f.size() + otherSize + (otherSize & 1), 'x');
        const uint8_t comm[] = {'C', 'O', 'M', 'M', 0, 0, 0, 18, 0, 1, 0, 0, 0, 4, 0, 16, 0x40,
            0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
        f.insert(f.end(), comm, comm + sizeof(comm));
        const uint8_t ssnd[]
            = {'S', 'S', 'N', 'D', 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
        f.insert(f.end(), ssnd, ssnd + sizeof(ssnd));
        return f;
    };
    std::vector<uint8_t> small = build(5);
    double rate = 0;
    // The offset returned for the small file points at the last eight sample bytes, past the SSND
    // offset and block-size fields. That is the file size minus 8, and the rate is expected to
    // read as 22050.
    EXPECT_EQ(AiffFormat::ParseHeaderChunk(
                  small.data(), uint32_t(small.size()), &rate, nullptr, nullptr, nullptr),
        int(small.size()) - 8);
    EXPECT_EQ(rate, 22050.0);
    // When the chunk before COMM is 5000 bytes long, the parser returns -1 instead of skipping it.
    std::vector<uint8_t> large = build(5000);
    EXPECT_EQ(AiffFormat::ParseHeaderChunk(
                  large.data(), uint32_t(large.size()), nullptr, nullptr, nullptr, nullptr),
        -1);
}

TEST(AudioAiff, TheRegistryKeepsOneEntryPerFormat)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    GenericFormatRegistry* registry = GenericFormatRegistry::GetInstance(engine.mpSystem);
    ASSERT_NE(registry, nullptr);
    // A second GetInstance call for the same system returns the same registry.
    EXPECT_EQ(GenericFormatRegistry::GetInstance(engine.mpSystem), registry);
    EXPECT_EQ(registry->RegisterFormat(&AiffFormat::sGenericFormatDesc), 0);
    // Registering the same descriptor twice still returns 0 and leaves a single entry in the list.
    EXPECT_EQ(registry->RegisterFormat(&AiffFormat::sGenericFormatDesc), 0);
    ASSERT_NE(registry->mpFormats, nullptr);
    EXPECT_EQ(registry->mpFormats->mpNext, nullptr);
    EXPECT_EQ(registry->mLargestIdentify, 12u);
    EXPECT_EQ(registry->mLargestState, 8u);
    uint8_t out[4];
    uint32_t v = 0x11223344;
    // PutUB writes the most significant byte first and returns its output pointer, while PutUL
    // writes the least significant byte first.
    EXPECT_EQ(ENDIAN::PutUB(out, &v, 4), out);
    EXPECT_EQ(out[0], 0x11);
    ENDIAN::PutUL(out, &v, 4);
    EXPECT_EQ(out[0], 0x44);
}

} // namespace
