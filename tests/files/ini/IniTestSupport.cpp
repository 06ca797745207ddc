/*
 * Builds the inputs and expectations that the INI tests share. A UTF-8 text is re-encoded into
 * each stored form by a small converter of its own, then wrapped in a growable memory stream and
 * read back as bytes. Take walks an IniFile through EnumSections and then EnumEntries for each
 * section, gathering names and values through the Collect callback. WithEntry applies one write to
 * such a snapshot, so the expected state can be compared with what a reader sees. Section and
 * entry names are matched without regard to ASCII case.
 */
#include "IniTestSupport.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace IniTest {

using Qorv::IO::IniFile;
using Qorv::IO::MemoryStream;

// Built once on the first call, so the returned reference stays valid for the whole run. The order
// is fixed, which means tests that loop over it report the forms in the same sequence every time.
const std::vector<Form>& AllForms()
{
    static const std::vector<Form> forms = {
        {"UTF-8", 8, 1, false, false},
        {"UTF-8 marked", 8, 1, false, true},
        {"UTF-16LE", 1200, 2, false, false},
        {"UTF-16LE marked", 1200, 2, false, true},
        {"UTF-16BE", 1201, 2, true, false},
        {"UTF-16BE marked", 1201, 2, true, true},
        {"UTF-32LE", 1202, 4, false, false},
        {"UTF-32LE marked", 1202, 4, false, true},
        {"UTF-32BE", 1203, 4, true, false},
        {"UTF-32BE marked", 1203, 4, true, true},
    };
    return forms;
}

// Independent of the library's converters on purpose.
std::u16string ToU16(const std::string& utf8)
{
    std::u16string out;
    // Decodes sequences of one to three bytes, which covers characters up to U+FFFF. A lead byte
    // below 0x80 is one byte, below 0xE0 two bytes, and anything else three. Example: C3 A9 gives
    // (0xC3 & 0x1F) << 6 | (0xA9 & 0x3F) = 0xC0 | 0x29 = 0xE9.
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        unsigned value = length == 1 ? lead : length == 2 ? (lead & 0x1F) : (lead & 0x0F);
        for (size_t k = 1; k < length; ++k) {
            value = (value << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out.push_back(static_cast<char16_t>(value));
        i += length;
    }
    return out;
}

std::string Label(const std::u16string& text)
{
    std::string label;
    for (const char16_t unit : text) {
        label.push_back(unit < 128 ? static_cast<char>(unit) : '?');
    }
    return label;
}

std::string Encode(const std::string& utf8, const Form& form)
{
    // One-byte units need no conversion, so the UTF-8 text is used as it stands, with the
    // three-byte mark put in front when asked.
    if (form.mnUnitSize == 1) {
        return (form.mbMark ? "\xEF\xBB\xBF" : "") + utf8;
    }
    std::u16string units = ToU16(utf8);
    if (form.mbMark) {
        // The mark is an ordinary unit here, so it gets the same byte order as the text that
        // follows it.
        units.insert(units.begin(), u'\xFEFF');
    }
    std::string bytes;
    for (const char16_t unit : units) {
        for (unsigned k = 0; k < form.mnUnitSize; ++k) {
            // Little endian takes byte k from the low end and big endian from the high end. In a
            // four-byte unit the shifts of 16 and 24 give zero, because a char16_t holds only 16
            // bits. Example: U+00E9 in UTF-32BE uses shifts 24, 16, 8, 0 and gives 00 00 00 E9.
            const unsigned shift = 8 * (form.mbBigEndian ? form.mnUnitSize - 1 - k : k);
            bytes.push_back(static_cast<char>(shift < 16 ? (unit >> shift) & 0xFF : 0));
        }
    }
    return bytes;
}

std::string ReadFixture(const char* name)
{
    // Opened in binary mode so that fixture bytes, including marks and line ends, arrive
    // unchanged.
    std::ifstream file(std::string(DAVIVOV_FIXTURES_DIR) + "/ini/" + name, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::unique_ptr<MemoryStream> MakeStream(const std::string& bytes)
{
    auto stream = std::make_unique<MemoryStream>(
        const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false, false);
    // Resizing is switched on so that a writer can grow the stream past the size of the original
    // bytes.
    stream->SetOption(MemoryStream::kOptionResizeEnabled, 1);
    return stream;
}

std::string StreamBytes(MemoryStream& stream)
{
    const auto* data = static_cast<const char*>(stream.GetData());
    // A stream with no buffer gives a null pointer, and that case becomes an empty string instead
    // of a string built from null.
    return data == nullptr ? std::string() : std::string(data, stream.GetSize());
}

namespace {

// The context is the Entries vector being filled, and each reported name and value pair is copied
// in. The function returns true on every call.
bool Collect(const char16_t* name, const char16_t* value, void* context)
{
    static_cast<Entries*>(context)->emplace_back(name, value);
    return true;
}

// Folds ASCII only: A to Z move up by 32 to a to z, and every other unit, including non-ASCII
// letters, stays as it is.
std::u16string Lowered(std::u16string text)
{
    for (char16_t& unit : text) {
        unit = (unit >= u'A' && unit <= u'Z') ? unit + 32 : unit;
    }
    return text;
}

} // namespace

Snapshot Take(IniFile& ini)
{
    Entries sections;
    ini.EnumSections(Collect, &sections);
    Snapshot snapshot;
    // The value reported with each section is ignored; only the section name is used to enumerate
    // that section's entries.
    for (const auto& [name, unused] : sections) {
        Entries entries;
        ini.EnumEntries(name.c_str(), Collect, &entries);
        snapshot.emplace_back(name, entries);
    }
    return snapshot;
}

Snapshot WithEntry(Snapshot snapshot, const std::u16string& section, const std::u16string& entry,
    const std::u16string& value)
{
    // Sections are matched without ASCII case, so a write to "main" lands in an existing "Main"
    // section, which keeps its stored spelling.
    auto found = std::find_if(snapshot.begin(), snapshot.end(),
        [&](const auto& item) { return Lowered(item.first) == Lowered(section); });
    if (found == snapshot.end()) {
        // A new section is appended and then the whole snapshot is sorted by lowered name. The
        // expectation therefore assumes the reader enumerates sections in that order.
        snapshot.emplace_back(section, Entries {{entry, value}});
        std::sort(snapshot.begin(), snapshot.end(),
            [](const auto& a, const auto& b) { return Lowered(a.first) < Lowered(b.first); });
        return snapshot;
    }
    Entries& entries = found->second;
    auto match = std::find_if(entries.begin(), entries.end(),
        [&](const auto& item) { return Lowered(item.first) == Lowered(entry); });
    if (match == entries.end()) {
        entries.emplace_back(entry, value);
    } else {
        *match = {entry, value};
    }
    return snapshot;
}

} // namespace IniTest
