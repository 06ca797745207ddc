#pragma once
// Shared helpers of the text-library tests: a counting allocator, the test
// faces, the library set up for a test, FreeType opened directly as the
// oracle, and a writer of big-endian font bytes.

#include "core/allocator/ICoreAllocator.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace TextTest {

// A malloc-backed allocator that knows every live block by name and can be
// told to fail.
class CountingAllocator : public Qorv::Allocator::ICoreAllocator {
public:
    ~CountingAllocator() override;
    void* Alloc(size_t size, const char* name, unsigned flags) override;
    void* Alloc(size_t size, const char* name, unsigned flags, unsigned alignment,
        unsigned alignmentOffset) override;
    void Free(void* block, size_t size) override;

    size_t Live() const { return m_live.size(); }
    size_t LiveNamed(const std::string& name) const;
    // Names of live blocks that are not `name`.
    std::set<std::string> LiveOtherThan(const std::string& name) const;

    std::set<std::string> mNames; // every name allocated with
    long mAllocations = 0;
    int mFailAfter = -1; // allocations left before they fail; -1 never
    std::string mFailName; // when set, only allocations of this name fail

private:
    std::map<void*, std::string> m_live;
};

// The path of a test face (DejaVuSans.ttf, DejaVuSans-Bold.ttf,
// DejaVuSans-Oblique.ttf, DejaVuSansMono.ttf).
std::string FontPath(const char* face);
std::string FixturePath(const char* name);
std::vector<uint8_t> ReadFile(const std::string& path);

// Sets the library allocator and creates the FreeType library; undoes both.
class LibraryScope {
public:
    explicit LibraryScope(Qorv::Allocator::ICoreAllocator* allocator);
    ~LibraryScope();
};

// FreeType called directly on a face file, for expected values.
class Oracle {
public:
    explicit Oracle(const std::string& path);
    ~Oracle();
    FT_Face Face() const { return m_face; }
    // The face at `size` pixels (as the outline font sets it, 96 dpi).
    void SetSize(float size);

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// Big-endian bytes with fixed-up offsets.
class Bytes {
public:
    Bytes& U16(uint32_t value);
    Bytes& U32(uint32_t value);
    Bytes& Tag(const char* tag);
    Bytes& Append(const Bytes& other);
    size_t Size() const { return m_data.size(); }
    // Writes `value` as 16 bits at an earlier position.
    void Patch16(size_t at, uint32_t value);
    const std::vector<uint8_t>& Data() const { return m_data; }

private:
    std::vector<uint8_t> m_data;
};

using Table = std::pair<std::string, std::vector<uint8_t>>;
// An sfnt file: header, directory and the tables, each 4-byte aligned.
std::vector<uint8_t> BuildSfnt(uint32_t version, const std::vector<Table>& tables);
// The font's tables, with those named in `replacements` replaced and the rest kept.
std::vector<uint8_t> ReplaceTables(
    const std::vector<uint8_t>& font, const std::vector<Table>& replacements);

} // namespace TextTest
