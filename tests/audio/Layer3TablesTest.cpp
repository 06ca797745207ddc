#include "audio/core/decoders/layer3/Layer3BitReader.h"
#include "audio/core/decoders/layer3/Layer3Data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Audio::Core;

std::vector<char> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(
        std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The project's copies of the layer III text tables are the shared ones.
TEST(Layer3Tables, CopiesMatchTheSharedTables)
{
    std::string shared = DAVIVOV_LAYER3_SHARED_DIR;
    if (!std::filesystem::exists(shared + "/huffman.txt")) {
        GTEST_SKIP() << "no shared layer III tables at " << shared;
    }
    for (const char* name : {"huffman.txt", "window.txt", "bands.txt", "misc.txt"}) {
        SCOPED_TRACE(name);
        std::vector<char> ours = ReadFile(std::string(DAVIVOV_LAYER3_DATA_DIR) + "/" + name);
        ASSERT_FALSE(ours.empty());
        EXPECT_EQ(ours, ReadFile(shared + "/" + name));
    }
}

// Every code word of every table, written with the encoder's codes, comes
// back through the decoder's lookup with its value and its length.
TEST(Layer3Tables, HuffmanLookupsDecodeEveryCode)
{
    struct Table {
        const Layer3Data::Code* mpCodes;
        const uint32_t* mpLookup;
        unsigned mCount;
        unsigned (*mValue)(unsigned index);
    };
    std::vector<Table> tables;
    for (unsigned t = 1; t < 32; ++t) {
        if (Layer3Data::kPairTables[t].mpLookup) {
            tables.push_back({Layer3Data::kPairCodes[t], Layer3Data::kPairTables[t].mpLookup, 256,
                [](unsigned i) { return (i / 16) << 4 | (i % 16); }});
        }
    }
    for (unsigned q = 0; q < 2; ++q) {
        tables.push_back({Layer3Data::kQuadCodes[q], Layer3Data::kQuadLookup[q], 16,
            [](unsigned i) { return i; }});
    }
    EXPECT_EQ(tables.size(), 29u + 2u); // 31 tables less the two unused, and the quadruples
    unsigned codes = 0;
    for (size_t n = 0; n < tables.size(); ++n) {
        const Table& table = tables[n];
        for (unsigned i = 0; i < table.mCount; ++i) {
            const Layer3Data::Code& code = table.mpCodes[i];
            if (code.mLength == 0) {
                continue;
            }
            ++codes;
            // The code, then a marker pattern that must be left for the next read.
            uint8_t bytes[8] = {};
            uint64_t word = uint64_t(code.mBits) << (64 - code.mLength)
                | (uint64_t(0x5A) << (56 - code.mLength));
            for (int b = 0; b < 8; ++b) {
                bytes[b] = uint8_t(word >> (56 - 8 * b));
            }
            Layer3BitReader bits;
            bits.Init(bytes, 0xFFFFFFFFu, 0, 8);
            unsigned width = Layer3Data::kLookupBits;
            uint32_t e = table.mpLookup[bits.Peek(width)];
            while (!(e & Layer3Data::kLeaf)) {
                bits.Skip(width);
                width = (e >> 16) & 15;
                e = table.mpLookup[(e & 0xFFFF) + bits.Peek(width)];
            }
            bits.Skip((e >> 16) & 31);
            ASSERT_EQ(e & 0xFF, table.mValue(i)) << "table " << n << " entry " << i;
            ASSERT_EQ(bits.Position(), code.mLength) << "table " << n << " entry " << i;
            ASSERT_EQ(bits.Get(8), 0x5Au);
        }
    }
    // The 1378 code words of the 15 tables with codes of their own (those of
    // tables 16 and 24 counted for each of the eight tables that use them),
    // and the 32 of the count-1 tables.
    EXPECT_EQ(codes, 1378u - 2 * 256 + 16 * 256 + 32);
}

} // namespace
