#pragma once
// Encodings of INI files and their detection from the first bytes of a file.

#include <cstdint>

namespace Qorv::IO {

enum IniEncoding : int {
    kIniEncodingUTF8 = 8,
    kIniEncodingUTF16LE = 1200,
    kIniEncodingUTF16BE = 1201,
    kIniEncodingUTF32LE = 1202,
    kIniEncodingUTF32BE = 1203
};

// Bytes of the file's start that the detection looks at.
constexpr uint32_t kIniEncodingSampleSize = 128;

// Decides the encoding from `count` bytes (at most kIniEncodingSampleSize are
// looked at): byte-order marks first, then the share of zero bytes and their
// positions; anything undecided is UTF-8.
int DetectIniEncoding(const uint8_t* bytes, uint32_t count);

// Bytes per stored unit: 1, 2 or 4 (1 for an unknown value).
uint32_t IniUnitSize(int encoding);

} // namespace Qorv::IO
