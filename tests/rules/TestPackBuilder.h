/*
 * Writes a rule pack byte by byte, little-endian. `build` clears `out` and writes the header, name
 * and image tables and the board section, then `rules` appends the rule tables. `version` gates
 * optional sections: 3 adds the skipped name, 4 adds six ints per image and 5 adds two more deck
 * ids. The other fields change single values or counts, and `rentCount` shifts every later offset.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a small rule pack byte by byte, independently of the bundle's tool,
// with the fields a test wants to vary.
struct TestPackBuilder {
    int version = 5;
    int extraNames = 0;
    std::string skippedName = "Test";
    std::vector<std::string> images = {"img_a"};
    int rentCount = 6;
    int deckSize = 16;
    int startingCash = 1500;
    int costBase = 100;

    std::vector<char> out;

    // Writes the low byte first and drops anything past 16 bits, so 0x1234 becomes 0x34, 0x12.
    void i16(int v)
    {
        out.push_back(char(v & 0xFF));
        out.push_back(char((v >> 8) & 0xFF));
    }
    // Going through uint64_t keeps negatives in two's complement, so -1 writes FF FF FF FF.
    void i32(int64_t v)
    {
        for (int b = 0; b < 4; ++b)
            out.push_back(char((uint64_t(v) >> (8 * b)) & 0xFF));
    }
    // Writes a 16-bit length followed by the raw characters, with no terminator.
    void str(const std::string& s)
    {
        i16(int(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }

    std::vector<char> build()
    {
        // Clearing first lets one builder produce several packs after its fields are changed.
        out.clear();
        i16(version);
        i32(0);
        out.push_back(1); // money format
        out.push_back(0);
        out.push_back(char(extraNames));
        if (version >= 3)
            str(skippedName);
        for (int i = 0; i < 9; ++i)
            i16(i == 2 ? 0x20AC : 0);
        for (int i = 0; i < 9; ++i)
            str(i == 0 ? "marker_en" : "");
        for (int i = 0; i < 6 + 18; ++i)
            i32(0x1000 + i);
        i16(int(images.size()));
        for (const std::string& name : images) {
            str(name);
            if (version >= 4)
                for (int k = 0; k < 6; ++k)
                    i32(k + 1);
        }
        if (extraNames) {
            i32(0);
            i16(1);
            str("extra");
        }
        for (int i = 0; i < 5; ++i)
            i32(100 + i); // board section
        rules();
        return out;
    }

    void rules()
    {
        // Each square below writes this many rent values, so this count controls the size of the
        // whole square table.
        i32(rentCount);
        for (int d = 0; d < 16; ++d)
            i32(d == 4 ? startingCash : d * 10);
        i32(2);
        i32(10);
        i32(99);
        for (int p = 0; p < 10; ++p)
            i32(p);
        for (int sq = 0; sq < 40; ++sq) {
            i32(0x5000 + sq);
            i32(0x6000 + sq);
            // Every fifth square gets group -1, and the rest get 1 + sq % 8, so square 7 gets 8
            // and square 10 gets -1.
            i32(sq % 5 == 0 ? -1 : 1 + sq % 8);
            i32(costBase + sq);
            i32(50);
            for (int r = 0; r < rentCount; ++r)
                i32(r + sq);
            str("sq" + std::to_string(sq));
        }
        // The card loops below write 16 cards per deck whatever this value is.
        i32(deckSize);
        i32(0x7000);
        i32(0x7001);
        if (version >= 5) {
            i32(0x7100);
            i32(0x7101);
        }
        for (int deck = 0; deck < 2; ++deck) {
            for (int c = 0; c < 16; ++c) {
                i32(0x8000 + deck * 16 + c);
                i16(c);
                for (int k = 0; k < 8; ++k)
                    out.push_back(char(0xEE)); // bytes the rules do not read
                i16(1 + c % 18);
                i32(10 * c);
                i32(c);
            }
        }
        // A 4 x 4 table whose value 1000 * p + k shows the row and column it came from.
        for (int p = 0; p < 4; ++p)
            for (int k = 0; k < 4; ++k)
                i32(1000 * p + k);
    }
};
