#pragma once
// Shared helpers of the file-library tests: a malloc-backed allocator that
// counts live blocks and can be told to fail, scratch directories, and
// environment variables restored on scope exit.

#include "core/allocator/ICoreAllocator.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace IOTest {

class MallocAllocator : public Qorv::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char* name, unsigned flags) override;
    void* Alloc(size_t size, const char* name, unsigned flags, unsigned alignment,
        unsigned alignmentOffset) override;
    void Free(void* block, size_t size) override;

    long mnLive = 0; // blocks allocated and not yet freed
    int mnFailAfter = -1; // allocations left before they fail; -1 never
    std::vector<std::string> mNames; // debug names in order
};

// The allocator the file library uses in these tests (installed at start).
MallocAllocator& Allocator();

// A fresh directory under the temporary directory, removed with its content.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    const std::filesystem::path& Path() const { return mPath; }
    // Writes `bytes` to the relative path (parents created); returns the full path.
    std::string WriteFile(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path mPath;
};

// Sets (or with nullopt removes) an environment variable until destroyed.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value);
    ~ScopedVariable();

private:
    std::string mName;
    std::optional<std::string> mOld;
};

std::string ReadWholeFile(const std::string& path);

} // namespace IOTest
