// Writing entries in place: a new section is appended, a new entry goes
// before the next section's header (or at the end), a changed entry replaces
// its line; the rest of the stream is moved along and its size set.

#include "files/ini/IniFile.h"
#include "files/ini/IniLine.h"
#include "files/ini/IniScratch.h"

#include "core/stdc/Printf.h"
#include "core/stdc/StringConversion.h"

#include <cstdarg>

namespace Qorv::IO {

namespace {

// Every line written here ends with CR LF, whatever breaks the file already uses.
constexpr char16_t kLineBreak[] = u"\r\n";
// Units tried in the first formatting pass; longer output takes a second pass.
constexpr size_t kFormatInline = 256;

bool HasUnits(const char16_t* text)
{
    return text != nullptr && text[0] != 0;
}

// Expects a non-null string; WriteEntry replaces a null value with empty text before calling it.
bool HoldsLineBreak(const char16_t* text)
{
    for (; *text != 0; ++text) {
        if (IsIniLineBreak(*text)) {
            return true;
        }
    }
    return false;
}

bool Widen(const char* text, IniWString& wide)
{
    // Null text widens to an empty string and succeeds, so a null 8-bit value writes an empty
    // value, while a null section or entry still fails the emptiness test in WriteEntry.
    const size_t length = text == nullptr ? 0 : std::char_traits<char>::length(text);
    wide.resize(length + 1);
    const int converted = length == 0 ? 0 : StdC::Strlcpy(wide.data(), text, wide.size(), length);
    if (converted < 0 || static_cast<size_t>(converted) > length) {
        return false;
    }
    wide.resize(static_cast<size_t>(converted));
    return true;
}

template <typename Char>
bool Format(std::basic_string<Char, std::char_traits<Char>, IOStlAllocator<Char>>& out,
    const Char* format, va_list args)
{
    va_list again;
    // The copy is taken before the first pass because that pass consumes args and the second pass
    // needs them again. For example, 300 units of output: the first pass returns 300, the buffer
    // grows to 301 and is refilled, and then the terminator is trimmed.
    va_copy(again, args);
    out.resize(kFormatInline);
    int length = StdC::Vsnprintf(out.data(), out.size(), format, args);
    // A length of exactly 256 also takes the second pass, since the terminator needs one more
    // unit.
    if (length >= 0 && static_cast<size_t>(length) >= kFormatInline) {
        out.resize(static_cast<size_t>(length) + 1);
        length = StdC::Vsnprintf(out.data(), out.size(), format, again);
    }
    va_end(again);
    if (length < 0) {
        return false;
    }
    out.resize(static_cast<size_t>(length));
    return true;
}

} // namespace

bool IniFile::WriteEntry(const char16_t* section, const char16_t* entry, const char16_t* value)
{
    if (mpStream == nullptr || !HasUnits(section) || !HasUnits(entry)) {
        return false;
    }
    if (value == nullptr) {
        value = u"";
    }
    // A break inside a name or value would start a line of its own: a forged
    // entry or section, and a value that never reads back.
    if (HoldsLineBreak(section) || HoldsLineBreak(entry) || HoldsLineBreak(value)) {
        return false;
    }
    // A file the object owns is rewritten whole through a copy; any other stream is edited where
    // it stands.
    return UsesOwnFile() ? WriteEntryReplacing(section, entry, value)
                         : WriteEntryInPlace(section, entry, value);
}

bool IniFile::WriteEntry(const char* section, const char* entry, const char* value)
{
    IniWString wideSection;
    IniWString wideEntry;
    IniWString wideValue;
    return Widen(section, wideSection) && Widen(entry, wideEntry) && Widen(value, wideValue)
        && WriteEntry(wideSection.c_str(), wideEntry.c_str(), wideValue.c_str());
}

bool IniFile::WriteEntryFormatted(
    const char16_t* section, const char16_t* entry, const char16_t* format, ...)
{
    if (format == nullptr) {
        return false;
    }
    IniWString value;
    va_list args;
    va_start(args, format);
    const bool formatted = Format(value, format, args);
    va_end(args);
    return formatted && WriteEntry(section, entry, value.c_str());
}

bool IniFile::WriteEntryFormatted(const char* section, const char* entry, const char* format, ...)
{
    if (format == nullptr) {
        return false;
    }
    IniString8 value;
    va_list args;
    va_start(args, format);
    const bool formatted = Format(value, format, args);
    va_end(args);
    return formatted && WriteEntry(section, entry, value.c_str());
}

bool IniFile::WriteBinary(
    const char16_t* section, const char16_t* entry, const void* data, uint32_t size)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const auto* bytes = static_cast<const uint8_t*>(data);
    IniWString text;
    // Each byte becomes two upper-case digits, high nibble first, so {0x0A, 0xFF} gives "0AFF".
    // Null data writes an empty value, and ReadBinary decodes this form.
    for (uint32_t i = 0; bytes != nullptr && i < size; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0xF]);
    }
    return WriteEntry(section, entry, text.c_str());
}

bool IniFile::WriteEntryInPlace(
    const char16_t* section, const char16_t* entry, const char16_t* value)
{
    if (!mbWritable && (mpStream->GetAccessFlags() & kAccessWrite) == 0) {
        return false; // a caller's read-only stream is never touched
    }
    // mbWritable is tested again after EnsureIndex, and the edit runs only when it holds at that
    // point.
    const bool edited
        = EnsureIndex(kAccessReadWrite) && mbWritable && EditStream(section, entry, value);
    EndCall();
    return edited;
}

bool IniFile::EditStream(const char16_t* section, const char16_t* entry, const char16_t* value)
{
    const IniWString key = IniLowered(section, std::char_traits<char16_t>::length(section));
    // Section names compare case-folded, so "[Main]" and "main" are one section; only an unknown
    // section is appended.
    const auto found = mSectionIndex.find(key);
    if (found == mSectionIndex.end()) {
        return AppendSection(section, entry, value);
    }
    return UpdateSection(found->second, entry, value);
}

bool IniFile::WriteLineBreak()
{
    return ConvertAndWriteStream(kLineBreak, 2) != 0;
}

bool IniFile::WriteEntryLine(const char16_t* entry, const char16_t* value)
{
    IniWString line(entry);
    // Entries are always written as "name = value", with one space on each side of '='.
    line.append(u" = ").append(value).append(kLineBreak);
    return ConvertAndWriteStream(line.data(), static_cast<uint32_t>(line.size())) != 0;
}

bool IniFile::WriteHeaderAndEntry(
    const char16_t* section, const char16_t* entry, const char16_t* value)
{
    IniWString header(u"[");
    header.append(section).append(u"]").append(kLineBreak);
    return ConvertAndWriteStream(header.data(), static_cast<uint32_t>(header.size())) != 0
        && WriteEntryLine(entry, value);
}

// Leaves the position at the end, after a line break written when the last
// unit is neither CR nor LF.
bool IniFile::WriteBreakIfUnterminated()
{
    uint32_t last = 0;
    // An empty stream, or a failed read of its last unit, counts as terminated, so no break is
    // written.
    const bool unterminated = ReadLastUnit(last) && !IsIniLineBreak(last);
    return mpStream->SetPosition(0, kPositionEnd) && (!unterminated || WriteLineBreak());
}

bool IniFile::AppendSection(const char16_t* section, const char16_t* entry, const char16_t* value)
{
    if (!WriteBreakIfUnterminated()) {
        return false;
    }
    // The header's start, taken after any break, is what the index records, matching
    // SeekSectionBody, which seeks there and reads the header line.
    const int32_t position = mpStream->GetPosition();
    if (position < 0 || !WriteHeaderAndEntry(section, entry, value)) {
        return false;
    }
    const IniWString key = IniLowered(section, std::char_traits<char16_t>::length(section));
    mSectionIndex.emplace(key, position);
    // The caller's spelling is kept for EnumSections, while the index key is lower-cased.
    mSectionNames.emplace(key, IniWString(section));
    return true;
}

bool IniFile::UpdateSection(int32_t position, const char16_t* entry, const char16_t* value)
{
    const uint32_t size = mpStream->GetSize();
    IniWString text;
    // A stored position at or past the end means the index no longer matches the stream, so
    // nothing is written.
    if (size == kSizeTypeError || position < 0 || static_cast<uint32_t>(position) >= size
        || !mpStream->SetPosition(position) || !GetFileLine(text)) {
        return false;
    }
    const IniWString key = IniLowered(entry, std::char_traits<char16_t>::length(entry));
    for (;;) {
        // The start of each line is taken before reading it, so the entry can be put in front of a
        // header or over a matching line.
        const int32_t lineStart = mpStream->GetPosition();
        if (lineStart < 0) {
            return false;
        }
        if (!GetFileLine(text)) {
            break;
        }
        const IniLine line = IniLine::Parse(text.data(), text.size());
        if (line.mKind == IniLine::kHeader) {
            // The next section's header was reached without a match, so the new entry goes just
            // before it and nothing is removed.
            return SpliceAt(lineStart, lineStart, entry, value, false);
        }
        if (line.mKind == IniLine::kEntry && line.mnNameLength == key.size()
            && IniLowered(line.mpName, line.mnNameLength) == key) {
            // A matching entry is replaced from its start to the end of its line; later duplicates
            // of the same name are left as they are.
            return SpliceAt(lineStart, mpStream->GetPosition(), entry, value, true);
        }
    }
    // The section is the last one, so the entry goes at the end, after a break if the last line
    // lacks one.
    return WriteBreakIfUnterminated() && WriteEntryLine(entry, value);
}

// Writes the entry line at `writeAt` followed by the bytes that stood from
// `keepFrom` to the end, then cuts the stream there. Nothing is written when
// those bytes cannot be read.
bool IniFile::SpliceAt(int32_t writeAt, int32_t keepFrom, const char16_t* entry,
    const char16_t* value, bool extraBreak)
{
    const uint32_t size = mpStream->GetSize();
    if (size == kSizeTypeError || keepFrom < 0 || static_cast<uint32_t>(keepFrom) > size) {
        return false;
    }
    // The tail is read into memory before anything is written, because the write overwrites it.
    // For example, a size of 100 and a keepFrom of 60 keep 40 bytes.
    const uint32_t tail = size - static_cast<uint32_t>(keepFrom);
    IniScratch rest(mpAllocator);
    if (!rest.Reserve(tail) || !mpStream->SetPosition(keepFrom)) {
        return false;
    }
    for (uint32_t done = 0; done < tail;) {
        const uint32_t got = mpStream->Read(rest.Data() + done, tail - done);
        if (got == 0 || got == kSizeTypeError) {
            return false;
        }
        done += got;
    }
    mbIndexLoaded = false; // later sections move
    // Written in order: the entry line, the optional extra break, then the saved tail.
    const bool written = mpStream->SetPosition(writeAt) && WriteEntryLine(entry, value)
        && (!extraBreak || WriteLineBreak()) && (tail == 0 || mpStream->Write(rest.Data(), tail));
    const int32_t end = mpStream->GetPosition();
    // Setting the size to the write end cuts off old bytes left past it when the new content is
    // shorter than what it replaced.
    return written && end >= 0 && mpStream->SetSize(static_cast<uint32_t>(end));
}

} // namespace Qorv::IO
