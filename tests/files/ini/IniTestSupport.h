#pragma once
// Helpers of the INI tests: the stored forms a UTF-8 text is re-encoded
// into, memory streams over bytes, and a snapshot of everything a reader
// sees (sections in enumeration order, each with its entries).

#include "files/ini/IniFile.h"
#include "files/io/MemoryStream.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace IniTest {

struct Form {
    const char* mpLabel;
    int mnEncoding; // what the detection must answer
    unsigned mnUnitSize; // 1, 2 or 4
    bool mbBigEndian;
    bool mbMark; // starts with U+FEFF
};

// UTF-8 with and without a mark, UTF-16 and UTF-32 in both byte orders,
// each with and without a mark.
const std::vector<Form>& AllForms();

// Re-encodes UTF-8 text (characters up to U+FFFF) into the form.
std::string Encode(const std::string& utf8, const Form& form);
std::string ReadFixture(const char* name);

// A growable memory stream holding a copy of `bytes`.
std::unique_ptr<Qorv::IO::MemoryStream> MakeStream(const std::string& bytes);
std::string StreamBytes(Qorv::IO::MemoryStream& stream);

using Entries = std::vector<std::pair<std::u16string, std::u16string>>;
using Snapshot = std::vector<std::pair<std::u16string, Entries>>;

// Every section EnumSections reports, with EnumEntries of each.
Snapshot Take(Qorv::IO::IniFile& ini);
// The snapshot after setting `entry` of `section` the way WriteEntry does:
// a matching entry (case-insensitive) is renamed and changed in place, a new
// one goes last in its section, a new section is added.
Snapshot WithEntry(Snapshot snapshot, const std::u16string& section, const std::u16string& entry,
    const std::u16string& value);

std::u16string ToU16(const std::string& utf8);
// For trace labels: each unit below 128 as is, others as '?'.
std::string Label(const std::u16string& text);

} // namespace IniTest
