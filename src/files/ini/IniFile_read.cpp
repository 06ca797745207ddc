// Reading entries, sections and binary values.

#include "files/ini/IniFile.h"
#include "files/ini/IniLine.h"

#include "core/stdc/Scanf.h"
#include "core/stdc/StringConversion.h"

#include <cstdarg>
#include <utility>
#include <vector>

namespace Qorv::IO {

namespace {

// True only for a non-null string whose first unit is not the terminator, so null and empty names
// are both rejected before any stream work.
bool HasUnits(const char16_t* text)
{
    return text != nullptr && text[0] != 0;
}

// Compares an entry's name against a key that is already lower-cased, folding only the line's
// side. The length test comes first, so "Key" never matches "Keys".
bool NameMatches(const IniLine& line, const IniWString& loweredKey)
{
    if (line.mnNameLength != loweredKey.size()) {
        return false;
    }
    for (size_t i = 0; i < loweredKey.size(); ++i) {
        if (IniLowerUnit(line.mpName[i]) != loweredKey[i]) {
            return false;
        }
    }
    return true;
}

// UTF-8 to 16-bit text; false for null or malformed text.
bool Widen(const char* text, IniWString& wide)
{
    if (text == nullptr) {
        return false;
    }
    const size_t length = std::char_traits<char>::length(text);
    // One unit per UTF-8 byte plus a terminator is enough room, since UTF-8 never needs fewer
    // bytes than UTF-16 needs units for the same text.
    wide.resize(length + 1);
    const int converted = StdC::Strlcpy(wide.data(), text, wide.size(), length);
    // A negative or oversized count from the conversion is taken as malformed input.
    if (converted < 0 || static_cast<size_t>(converted) > length) {
        return false;
    }
    wide.resize(static_cast<size_t>(converted));
    return true;
}

void Narrow(const IniWString& wide, IniString8& text)
{
    // The first call, with no buffer and no capacity, only measures how many bytes the conversion
    // needs. The string is then sized for that plus a terminator, filled, and the terminator
    // trimmed off.
    const int length = StdC::Strlcpy(static_cast<char*>(nullptr), wide.c_str(), 0, wide.size());
    text.resize(static_cast<size_t>(length < 0 ? 0 : length) + 1);
    StdC::Strlcpy(text.data(), wide.c_str(), text.size(), wide.size());
    text.resize(text.size() - 1);
}

// Units that are not hex digits decode as 0 rather than failing, so a damaged value still yields
// bytes.
int HexDigit(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    if (unit >= u'A' && unit <= u'F') {
        return unit - u'A' + 10;
    }
    if (unit >= u'a' && unit <= u'f') {
        return unit - u'a' + 10;
    }
    return 0;
}

using EntryList = std::vector<std::pair<IniWString, IniWString>,
    IOStlAllocator<std::pair<IniWString, IniWString>>>;

} // namespace

// Positions the stream just after the section's header line: the index holds the header's start,
// and reading the header consumes it. It returns false when the section, compared lower-cased, is
// not indexed or when the seek or read fails.
bool IniFile::SeekSectionBody(const char16_t* section)
{
    const IniWString key = IniLowered(section, std::char_traits<char16_t>::length(section));
    const auto found = mSectionIndex.find(key);
    IniWString header;
    return found != mSectionIndex.end() && mpStream->SetPosition(found->second)
        && GetFileLine(header);
}

int IniFile::FindEntry(const char16_t* section, const char16_t* entry, IniWString& value)
{
    if (!SeekSectionBody(section)) {
        return -1;
    }
    const IniWString key = IniLowered(entry, std::char_traits<char16_t>::length(entry));
    IniWString text;
    // Scanning stops at the next header, so an entry is only looked up within its own section.
    // When names are duplicated, the first one in the file wins.
    while (GetFileLine(text)) {
        const IniLine line = IniLine::Parse(text.data(), text.size());
        if (line.mKind == IniLine::kHeader) {
            return -1;
        }
        if (line.mKind == IniLine::kEntry && NameMatches(line, key)) {
            value.assign(line.mpValue, line.mnValueLength);
            // The result is the value's length in units, so an existing empty entry returns 0,
            // distinct from -1 for a missing one.
            return static_cast<int>(value.size());
        }
    }
    return -1;
}

int IniFile::ReadEntry(const char16_t* section, const char16_t* entry, IniWString& value)
{
    // Cleared first so that every failure leaves the caller an empty value.
    value.clear();
    if (mpStream == nullptr || !HasUnits(section) || !HasUnits(entry)) {
        return -1;
    }
    // EndCall follows every EnsureIndex attempt, whether or not the index could be loaded.
    const int result = EnsureIndex(kAccessRead) ? FindEntry(section, entry, value) : -1;
    EndCall();
    return result;
}

int IniFile::ReadEntry(const char* section, const char* entry, IniString8& value)
{
    value.clear();
    IniWString wideSection;
    IniWString wideEntry;
    IniWString wideValue;
    if (!Widen(section, wideSection) || !Widen(entry, wideEntry)
        || ReadEntry(wideSection.c_str(), wideEntry.c_str(), wideValue) < 0) {
        return -1;
    }
    Narrow(wideValue, value);
    // Returns the length in UTF-8 bytes, which differs from the 16-bit length for non-ASCII text.
    return static_cast<int>(value.size());
}

int IniFile::ReadEntry(
    const char16_t* section, const char16_t* entry, char16_t* buffer, uint32_t capacity)
{
    IniWString value;
    const int length = ReadEntry(section, entry, value);
    // The value is cut to capacity - 1 units plus a terminator, but the full length is returned,
    // so length >= capacity tells the caller it was cut. For example, "abcdef" with capacity 4
    // gives "abc" and returns 6.
    if (length >= 0 && buffer != nullptr && capacity > 0) {
        const size_t copied = value.size() < capacity - 1 ? value.size() : capacity - 1;
        std::char_traits<char16_t>::copy(buffer, value.data(), copied);
        buffer[copied] = 0;
    }
    return length;
}

int IniFile::ReadEntryFormatted(
    const char16_t* section, const char16_t* entry, const char16_t* format, ...)
{
    IniWString value;
    // A missing entry is scanned as empty text; an empty value is not scanned.
    if (format == nullptr || ReadEntry(section, entry, value) == 0) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    const int result = StdC::Vsscanf(value.c_str(), format, args);
    va_end(args);
    return result;
}

int IniFile::ReadEntryFormatted(const char* section, const char* entry, const char* format, ...)
{
    IniString8 value;
    // Here a missing entry returns 0 without scanning, while an existing empty value is scanned.
    if (format == nullptr || ReadEntry(section, entry, value) < 0) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    const int result = StdC::Vsscanf(value.c_str(), format, args);
    va_end(args);
    return result;
}

bool IniFile::SectionExists(const char16_t* section)
{
    if (mpStream == nullptr || !HasUnits(section)) {
        return false;
    }
    bool found = false;
    if (EnsureIndex(kAccessRead)) {
        const IniWString key = IniLowered(section, std::char_traits<char16_t>::length(section));
        found = mSectionIndex.count(key) != 0;
    }
    EndCall();
    return found;
}

int IniFile::EnumSections(EnumCallback callback, void* context)
{
    if (mpStream == nullptr || !EnsureIndex(kAccessRead)) {
        EndCall();
        return -1;
    }
    std::vector<IniWString, IOStlAllocator<IniWString>> names;
    // Names are collected before EndCall and the callbacks run afterwards, so each callback works
    // on a stable copy. The original spelling recorded for a section is preferred, with its
    // lower-cased key as the fallback.
    for (const auto& [key, position] : mSectionIndex) {
        const auto spelled = mSectionNames.find(key);
        names.push_back(spelled != mSectionNames.end() ? spelled->second : key);
    }
    EndCall();
    for (const IniWString& name : names) {
        // A false return from the callback stops the walk. The count returned covers all sections,
        // not the number visited.
        if (callback == nullptr || !callback(name.c_str(), u"", context)) {
            break;
        }
    }
    return static_cast<int>(names.size());
}

int IniFile::EnumEntries(const char16_t* section, EnumCallback callback, void* context)
{
    if (mpStream == nullptr || !EnsureIndex(kAccessRead)) {
        EndCall();
        return -1;
    }
    EntryList entries;
    // A missing or empty section yields 0 entries rather than -1. Names keep their spelling from
    // the file, and duplicates are all listed.
    if (HasUnits(section) && SeekSectionBody(section)) {
        IniWString text;
        while (GetFileLine(text)) {
            const IniLine line = IniLine::Parse(text.data(), text.size());
            if (line.mKind == IniLine::kHeader) {
                break;
            }
            if (line.mKind == IniLine::kEntry) {
                entries.emplace_back(IniWString(line.mpName, line.mnNameLength),
                    IniWString(line.mpValue, line.mnValueLength));
            }
        }
    }
    EndCall();
    for (const auto& [name, value] : entries) {
        if (callback == nullptr || !callback(name.c_str(), value.c_str(), context)) {
            break;
        }
    }
    return static_cast<int>(entries.size());
}

int IniFile::ReadBinary(
    const char16_t* section, const char16_t* entry, void* data, uint32_t capacity)
{
    IniWString text;
    const int length = ReadEntry(section, entry, text);
    if (length < 0) {
        return -1;
    }
    auto* bytes = static_cast<uint8_t*>(data);
    const uint32_t usable = bytes == nullptr ? 0 : capacity;
    // Two text units make one byte, high nibble first, stopping at capacity. An odd trailing digit
    // gets a low nibble of 0, so "A1F" gives 0xA1, 0xF0. The return is the text length, not the
    // number of bytes stored.
    for (size_t i = 0; i < text.size() && i / 2 < usable; i += 2) {
        const int high = HexDigit(text[i]);
        const int low = i + 1 < text.size() ? HexDigit(text[i + 1]) : 0;
        bytes[i / 2] = static_cast<uint8_t>((high << 4) | low);
    }
    return length;
}

} // namespace Qorv::IO
