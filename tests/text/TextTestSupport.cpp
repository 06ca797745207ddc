/*
 * Test support for the text library: an allocator that maps every live block to its name and can
 * fail on a countdown, paths to the test fonts and fixtures, a scope that sets the allocator and
 * runs Init and then Shutdown, FreeType opened directly as an oracle, and writers of big-endian
 * sfnt bytes. Bytes appends 16-bit, 32-bit and tag values high byte first; BuildSfnt lays out a
 * header, a directory and 4-byte-aligned tables; ReplaceTables reads a font's directory back and
 * rebuilds it through BuildSfnt.
 */
#include "text/TextTestSupport.h"

#include "text/TextLibrary.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace TextTest {

// Blocks still live when the allocator dies are freed with std::free, so a failing test does not
// leak them.
CountingAllocator::~CountingAllocator()
{
    for (auto& [block, name] : m_live) {
        std::free(block);
    }
}

void* CountingAllocator::Alloc(size_t size, const char* name, unsigned flags)
{
    // The three-argument form asks for 8-byte alignment.
    return Alloc(size, name, flags, 8, 0);
}

void* CountingAllocator::Alloc(
    size_t size, const char* name, unsigned, unsigned alignment, unsigned)
{
    // A null name is recorded as the empty string, so unnamed blocks count under "".
    const std::string label = name ? name : "";
    // Every request is counted, including those made to fail.
    ++mAllocations;
    // The countdown runs only over matching names; once at 0 it stays 0, so each later matching
    // request fails too; with mFailAfter 1 the first succeeds and every one after fails.
    if (mFailAfter >= 0 && (mFailName.empty() || mFailName == label)) {
        if (mFailAfter == 0) {
            return nullptr;
        }
        --mFailAfter;
    }
    void* block = nullptr;
    // posix_memalign needs an alignment of at least sizeof(void*), and size 0 is raised to 1 so
    // that a distinct block is returned and can be tracked.
    if (posix_memalign(
            &block, alignment < sizeof(void*) ? sizeof(void*) : alignment, size ? size : 1)
        != 0) {
        return nullptr;
    }
    // Names are recorded only for blocks actually given out.
    mNames.insert(label);
    m_live[block] = label;
    return block;
}

void CountingAllocator::Free(void* block, size_t)
{
    auto found = m_live.find(block);
    if (found == m_live.end()) {
        std::abort(); // not ours: the test would be lying about counts
    }
    m_live.erase(found);
    std::free(block);
}

size_t CountingAllocator::LiveNamed(const std::string& name) const
{
    size_t count = 0;
    for (const auto& entry : m_live) {
        count += entry.second == name;
    }
    return count;
}

std::set<std::string> CountingAllocator::LiveOtherThan(const std::string& name) const
{
    std::set<std::string> names;
    for (const auto& entry : m_live) {
        if (entry.second != name) {
            names.insert(entry.second);
        }
    }
    return names;
}

std::string FontPath(const char* face)
{
    return std::string(DAVIVOV_TEST_FONTS_DIR) + "/" + face;
}

std::string FixturePath(const char* name)
{
    return std::string(DAVIVOV_FIXTURES_DIR) + "/text/" + name;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

LibraryScope::LibraryScope(Qorv::Allocator::ICoreAllocator* allocator)
{
    // The allocator is set before Init so that FreeType's memory comes from it.
    Qorv::Text::SetAllocator(allocator);
    Qorv::Text::Init();
}

LibraryScope::~LibraryScope()
{
    Qorv::Text::Shutdown();
    Qorv::Text::SetAllocator(nullptr);
}

Oracle::Oracle(const std::string& path)
{
    if (FT_Init_FreeType(&m_library) != 0
        || FT_New_Face(m_library, path.c_str(), 0, &m_face) != 0) {
        std::abort();
    }
}

Oracle::~Oracle()
{
    FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
}

void Oracle::SetSize(float size)
{
    // FreeType sizes are 26.6 fixed point, hence × 64: 16 becomes 1024, at 96 dpi on both axes.
    FT_Set_Char_Size(m_face, 0, static_cast<FT_F26Dot6>(size * 64.0f), 96, 96);
}

Bytes& Bytes::U16(uint32_t value)
{
    m_data.push_back(static_cast<uint8_t>(value >> 8));
    m_data.push_back(static_cast<uint8_t>(value));
    return *this;
}

Bytes& Bytes::U32(uint32_t value)
{
    return U16(value >> 16).U16(value & 0xFFFF);
}

Bytes& Bytes::Tag(const char* tag)
{
    m_data.insert(m_data.end(), tag, tag + 4);
    return *this;
}

Bytes& Bytes::Append(const Bytes& other)
{
    m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
    return *this;
}

void Bytes::Patch16(size_t at, uint32_t value)
{
    m_data[at] = static_cast<uint8_t>(value >> 8);
    m_data[at + 1] = static_cast<uint8_t>(value);
}

std::vector<uint8_t> BuildSfnt(uint32_t version, const std::vector<Table>& tables)
{
    Bytes out;
    // After the version and the table count, the header's three search fields are written as
    // zeros.
    out.U32(version).U16(static_cast<uint32_t>(tables.size())).U16(0).U16(0).U16(0);
    // Table data starts after the 12-byte header and 16 bytes per record, so two tables begin at
    // 44.
    uint32_t offset = static_cast<uint32_t>(12 + 16 * tables.size());
    for (const Table& table : tables) {
        // Each record's checksum is written as 0.
        out.Tag(table.first.c_str())
            .U32(0)
            .U32(offset)
            .U32(static_cast<uint32_t>(table.second.size()));
        // Offsets advance by the length rounded up to 4, so a 5-byte table takes 8.
        offset += static_cast<uint32_t>((table.second.size() + 3) & ~size_t {3});
    }
    std::vector<uint8_t> bytes = out.Data();
    for (const Table& table : tables) {
        bytes.insert(bytes.end(), table.second.begin(), table.second.end());
        // The padding bytes are zeros.
        bytes.resize((bytes.size() + 3) & ~size_t {3});
    }
    return bytes;
}

std::vector<uint8_t> ReplaceTables(
    const std::vector<uint8_t>& font, const std::vector<Table>& replacements)
{
    auto be32 = [&font](size_t at) {
        return uint32_t(font[at]) << 24 | uint32_t(font[at + 1]) << 16 | uint32_t(font[at + 2]) << 8
            | font[at + 3];
    };
    // The table count is the big-endian 16-bit value at byte 4.
    const uint32_t count = uint32_t(font[4]) << 8 | font[5];
    std::vector<Table> tables;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t record = 12 + 16 * size_t(i);
        std::string tag(reinterpret_cast<const char*>(&font[record]), 4);
        // Within a record the offset is at +8 and the length at +12, after the tag and the
        // checksum.
        const uint32_t offset = be32(record + 8);
        const uint32_t length = be32(record + 12);
        tables.emplace_back(
            tag, std::vector<uint8_t>(font.begin() + offset, font.begin() + offset + length));
        for (const Table& replacement : replacements) {
            if (replacement.first == tag) {
                // Replacements whose tag is not in the font are never added; with two for one tag
                // the later wins.
                tables.back().second = replacement.second;
            }
        }
    }
    // The rebuilt font keeps the original version.
    return BuildSfnt(be32(0), tables);
}

} // namespace TextTest
