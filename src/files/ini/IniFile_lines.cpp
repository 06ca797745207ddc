// Line reading and unit writing in the file's encoding.

#include "files/ini/IniFile.h"
#include "files/ini/IniLine.h"
#include "files/ini/IniScratch.h"

#include "core/stdc/StringConversion.h"

#include <algorithm>

namespace Qorv::IO {

namespace {

constexpr uint32_t kPieceBytes8 = 64;
constexpr uint32_t kPieceBytes16 = 256;
constexpr uint32_t kPieceBytes32 = 1024;

bool IsBigEndian(int encoding)
{
    return encoding == kIniEncodingUTF16BE || encoding == kIniEncodingUTF32BE;
}

// One stored unit, 32-bit units truncated to 16 bits.
uint32_t DecodeUnit(const uint8_t* bytes, uint32_t unitSize, bool bigEndian)
{
    if (unitSize == 1) {
        return bytes[0];
    }
    const uint32_t low = bigEndian ? bytes[unitSize - 1] : bytes[0];
    const uint32_t high = bigEndian ? bytes[unitSize - 2] : bytes[1];
    return low | (high << 8);
}

void EncodeUnit(uint8_t* bytes, uint32_t unit, uint32_t unitSize, bool bigEndian)
{
    for (uint32_t i = 0; i < unitSize; ++i) {
        const auto byte = static_cast<uint8_t>(unit >> (8 * i));
        bytes[bigEndian ? unitSize - 1 - i : i] = byte;
    }
}

uint32_t PieceBytes(uint32_t unitSize)
{
    return unitSize == 1 ? kPieceBytes8 : unitSize == 2 ? kPieceBytes16 : kPieceBytes32;
}

} // namespace

// Appends units up to the first line break, then leaves the position on the
// first unit after the whole run of CR and LF units. A cut unit at the end of
// the stream is not read.
template <typename String> bool IniFile::ReadUnitLine(uint32_t unitSize, String& line)
{
    line.clear();
    uint8_t piece[kPieceBytes32];
    const bool bigEndian = IsBigEndian(mnEncoding);
    bool readAny = false;
    bool inBreak = false;
    for (;;) {
        const int32_t start = mpStream->GetPosition();
        const uint32_t count = start < 0 ? 0 : mpStream->Read(piece, PieceBytes(unitSize));
        const uint32_t units = count == kSizeTypeError ? 0 : count / unitSize;
        if (units == 0) {
            return readAny;
        }
        readAny = true;
        for (uint32_t i = 0; i < units; ++i) {
            const uint32_t unit = DecodeUnit(piece + i * unitSize, unitSize, bigEndian);
            if (IsIniLineBreak(unit)) {
                inBreak = true;
            } else if (inBreak) {
                mpStream->SetPosition(start + static_cast<int32_t>(i * unitSize));
                return true;
            } else {
                line.push_back(static_cast<typename String::value_type>(unit));
            }
        }
        if (count % unitSize != 0) {
            mpStream->SetPosition(start + static_cast<int32_t>(units * unitSize));
        }
    }
}

bool IniFile::GetFileLine8To8(IniString8& line)
{
    return mpStream != nullptr && ReadUnitLine(1, line);
}

bool IniFile::GetFileLine16ToW(IniWString& line)
{
    return mpStream != nullptr && ReadUnitLine(2, line);
}

bool IniFile::GetFileLine32ToW(IniWString& line)
{
    return mpStream != nullptr && ReadUnitLine(4, line);
}

bool IniFile::GetFileLine(IniWString& line)
{
    line.clear();
    const uint32_t unitSize = IniUnitSize(mnEncoding);
    if (unitSize != 1) {
        if (!(unitSize == 2 ? GetFileLine16ToW(line) : GetFileLine32ToW(line))) {
            return false;
        }
        // Text ends at a NUL unit, as it does in UTF-8 lines: names and values
        // reach callers as terminated strings.
        line.resize(std::min(line.size(), line.find(u'\0')));
        return true;
    }
    IniString8 bytes;
    if (!GetFileLine8To8(bytes)) {
        return false;
    }
    // UTF-8 never needs more 16-bit units than it has bytes. Malformed text
    // keeps what converted before the fault.
    line.resize(bytes.size() + 1);
    int length = StdC::Strlcpy(line.data(), bytes.c_str(), line.size(), bytes.size());
    if (length < 0 || static_cast<size_t>(length) > bytes.size()) {
        length = static_cast<int>(std::char_traits<char16_t>::length(line.data()));
    }
    line.resize(static_cast<size_t>(length));
    return true;
}

bool IniFile::ReadLastUnit(uint32_t& unit)
{
    const uint32_t unitSize = IniUnitSize(mnEncoding);
    const uint32_t size = mpStream->GetSize();
    uint8_t bytes[4];
    if (size == kSizeTypeError || size < unitSize
        || !mpStream->SetPosition(static_cast<int32_t>(size - unitSize))
        || mpStream->Read(bytes, unitSize) != unitSize) {
        return false;
    }
    unit = DecodeUnit(bytes, unitSize, IsBigEndian(mnEncoding));
    return true;
}

uint32_t IniFile::ConvertAndWriteStream(const char16_t* text, uint32_t count)
{
    if (mpStream == nullptr || text == nullptr) {
        return 0;
    }
    IniScratch buffer(mpAllocator);
    uint32_t bytes = 0;
    if (mnEncoding == kIniEncodingUTF8) {
        // At most three bytes per 16-bit unit.
        if (!buffer.Reserve(size_t(count) * 3 + 1)) {
            return 0;
        }
        const int length = StdC::Strlcpy(
            reinterpret_cast<char*>(buffer.Data()), text, size_t(count) * 3 + 1, count);
        bytes = length < 0 ? 0 : static_cast<uint32_t>(length);
    } else {
        const uint32_t unitSize = IniUnitSize(mnEncoding);
        if (unitSize == 1 || !buffer.Reserve(size_t(count) * unitSize)) {
            return 0;
        }
        for (uint32_t i = 0; i < count; ++i) {
            EncodeUnit(buffer.Data() + i * unitSize, text[i], unitSize, IsBigEndian(mnEncoding));
        }
        bytes = count * unitSize;
    }
    return mpStream->Write(buffer.Data(), bytes) ? bytes : 0;
}

} // namespace Qorv::IO
