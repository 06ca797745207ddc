// Characters, strings and sets for the scanning core. Units go to the
// destination raw when the widths allow it; 8-bit input read into 16-bit or
// 32-bit units is decoded from UTF-8 and 16-bit input read into 8-bit units
// is encoded as UTF-8.
#include "core/stdc/ScanfCore.h"

#include "core/stdc/StringConversion.h"

#include <cstdint>

namespace Qorv::StdC::ScanfLocal {
namespace {

// Appends units of the destination's width.
class TextDest {
public:
    TextDest(void* dest, int bits)
        : m_dest(dest)
        , m_bits(bits)
    {
    }

    void Put(uint32_t unit)
    {
        if (!m_dest)
            return;
        if (m_bits == 8)
            static_cast<uint8_t*>(m_dest)[m_length] = uint8_t(unit);
        else if (m_bits == 16)
            static_cast<char16_t*>(m_dest)[m_length] = char16_t(unit);
        else
            static_cast<char32_t*>(m_dest)[m_length] = char32_t(unit);
        ++m_length;
    }
    void PutUtf8(uint32_t unit)
    {
        char16_t source[2] = {char16_t(unit), 0};
        char bytes[4];
        int length = Strlcpy(bytes, source, sizeof bytes, 1);
        for (int i = 0; i < length; ++i)
            Put(uint8_t(bytes[i]));
    }

private:
    void* m_dest;
    int m_bits;
    size_t m_length = 0;
};

// Reads the rest of the UTF-8 sequence that `lead` starts and decodes it.
bool DecodeSequence(Input& input, int lead, uint32_t& value)
{
    char bytes[4] = {char(lead)};
    int length = utf8lengthTable[uint8_t(lead)];
    if (length == 0)
        return false;
    for (int i = 1; i < length; ++i) {
        int c = input.Read();
        if (c < 0)
            return false;
        bytes[i] = char(c);
    }
    char32_t decoded[2];
    if (Strlcpy(decoded, bytes, 2, size_t(length)) != 1)
        return false;
    value = decoded[0];
    return true;
}

// Stores one input character; false when its UTF-8 cannot be decoded.
bool StoreCharacter(Input& input, TextDest& dest, int c, int inputBits, int destBits)
{
    if (inputBits == 8 && destBits > 8 && c >= 0x80) {
        uint32_t value = 0;
        if (!DecodeSequence(input, c, value))
            return false;
        dest.Put(value);
    } else if (inputBits == 16 && destBits == 8) {
        dest.PutUtf8(uint32_t(c));
    } else {
        dest.Put(uint32_t(c));
    }
    return true;
}

// 'c': the width in raw units (1 when none), no NUL.
ScanResult ScanCharacters(Input& input, const FormatData& fd, int destBits, void* dest)
{
    int width = (fd.mFlags & kFlagWidth) ? fd.mWidth : 1;
    TextDest out(dest, destBits);
    int count = 0;
    for (; count < width; ++count) {
        int c = input.Read();
        if (c < 0)
            break;
        out.Put(uint32_t(c));
    }
    return count > 0 ? ScanResult::kOk : ScanResult::kStop;
}

// Members of the set in fd, at most the width, then a NUL.
ScanResult ScanMembers(Input& input, const FormatData& fd, int inputBits, int destBits, void* dest)
{
    TextDest out(dest, destBits);
    Field field(input, fd.mWidth);
    int count = 0;
    for (;; ++count) {
        int c = field.Next();
        if (c < 0)
            break;
        if (!fd.InSet(c)) {
            field.PutBack(c);
            break;
        }
        if (!StoreCharacter(input, out, c, inputBits, destBits))
            return ScanResult::kFailed;
    }
    if (count == 0)
        return ScanResult::kStop;
    out.Put(0);
    return ScanResult::kOk;
}

} // namespace

ScanResult ScanText(Input& input, const FormatData& fd, int inputBits, int destBits, void* dest)
{
    if (fd.mConversion == 'c' || fd.mConversion == 'C')
        return ScanCharacters(input, fd, destBits, dest);
    if (fd.mConversion != '[')
        input.SkipSpace();
    return ScanMembers(input, fd, inputBits, destBits, dest);
}

} // namespace Qorv::StdC::ScanfLocal
