#pragma once
// Writes the binary string pack "strings_<lang>.dat" in any header variant
// the game's loader accepts:
//   byte 0 version V; byte 1 byte order (1 little-endian, 0 big-endian);
//   V >= 3: byte 2 wide offsets (1: u32, 0: u16); V >= 4: byte 3 hashed ids;
//   then N (u16, always big-endian); V >= 5: T (u32, total UTF-16 units);
//   hashed: N u32 ids; N offsets from the start of the pack (u32 in the
//   pack's order when wide, else u16 big-endian); then the zero-terminated
//   UTF-16 strings, back to back, in the pack's order.
// Indexed packs (no ids) hold string i at index i.

#include "StringSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace StringPack {

struct PackFormat {
    uint8_t version = 5;
    bool littleEndian = true;
    bool wideOffsets = true; // needs version >= 3
    bool hashedIds = true; // needs version >= 4
};

// The variant the game ships: version 5, little-endian, u32 offsets, ids.
constexpr PackFormat kDefaultFormat {};

// Checks that the variant exists (flags need their version); false with a reason.
bool CheckFormat(const PackFormat& format, std::string& error);

// Serialises `strings`. Hashed packs keep the source order. Indexed packs
// place each string at its id (ids must be below 65535; gaps become empty
// strings). False with a reason when the strings do not fit the variant.
bool WritePack(const std::vector<SourceString>& strings, const PackFormat& format,
    std::vector<uint8_t>& out, std::string& error);

} // namespace StringPack
