// Reads the input as an INI file of any encoding and checks the reader's
// invariants: every section reported exists, and the first entry of each
// name in a section reads back with the value the enumeration gave. Then
// writes into the first section and a new one and reads everything again,
// so the in-place rewrite runs over arbitrary content.
#include "files/ini/IniFile.h"
#include "files/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Qorv::IO::IniFile;
using Qorv::IO::IniWString;
using Qorv::IO::MemoryStream;
using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

bool Collect(const char16_t* name, const char16_t* value, void* context)
{
    static_cast<Pairs*>(context)->emplace_back(name, value);
    return true;
}

std::u16string Folded(std::u16string text)
{
    for (char16_t& unit : text) {
        unit = (unit >= u'A' && unit <= u'Z') ? unit + 32 : unit;
    }
    return text;
}

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void CheckSection(IniFile& ini, const std::u16string& section)
{
    Check(ini.SectionExists(section.c_str()));
    Pairs entries;
    const int count = ini.EnumEntries(section.c_str(), Collect, &entries);
    Check(count == static_cast<int>(entries.size()));
    std::vector<std::u16string> seen;
    for (const auto& [name, value] : entries) {
        const std::u16string folded = Folded(name);
        bool first = true;
        for (const std::u16string& earlier : seen) {
            first = first && earlier != folded;
        }
        seen.push_back(folded);
        IniWString read;
        if (first && name.find(u'\0') == std::u16string::npos) {
            Check(ini.ReadEntry(section.c_str(), name.c_str(), read) == int(value.size()));
            Check(std::u16string(read.c_str(), read.size()) == value);
        }
    }
}

Pairs CheckAll(IniFile& ini)
{
    Pairs sections;
    const int count = ini.EnumSections(Collect, &sections);
    Check(count == static_cast<int>(sections.size()));
    for (const auto& [name, unused] : sections) {
        if (name.find(u'\0') == std::u16string::npos) {
            CheckSection(ini, name);
        }
    }
    return sections;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryStream stream(const_cast<uint8_t*>(data), static_cast<uint32_t>(size), false, false);
    stream.SetOption(MemoryStream::kOptionResizeEnabled, 1);
    IniFile ini(&stream);
    const Pairs sections = CheckAll(ini);
    if (!sections.empty() && sections[0].first.find(u'\0') == std::u16string::npos) {
        ini.WriteEntry(sections[0].first.c_str(), u"fz", u"1");
    }
    ini.WriteEntry(u"Fuzz New", u"k", u"v");
    ini.Close();
    CheckAll(ini);
    uint8_t binary[4];
    ini.ReadBinary(u"Fuzz New", u"k", binary, sizeof(binary));
    return 0;
}
