/*
 * Backs the shared test helpers. A malloc-based allocator is installed as the library's core
 * allocator during static initialization; it counts live blocks and fails on demand. Tests set
 * mnFailAfter before a call and compare mnLive before and after to find leaks. The file also
 * provides a scratch directory, an environment variable restored on destruction and a whole-file
 * reader.
 */
#include "files/io/IOTestSupport.h"

#include "files/io/IOAllocator.h"
#include "platform/os/Environment.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace IOTest {

void* MallocAllocator::Alloc(size_t size, const char* name, unsigned)
{
    // The name is recorded before the failure check, so refused requests also appear in mNames.
    mNames.push_back(name != nullptr ? name : "");
    // mnFailAfter 0 refuses the request, a positive count is used up by one per success, and -1 is
    // never changed so nothing fails; with 1, the first call succeeds and the second returns null.
    if (mnFailAfter == 0) {
        return nullptr;
    }
    if (mnFailAfter > 0) {
        --mnFailAfter;
    }
    ++mnLive;
    // A zero-size request still gets a non-null block, so callers can tell it apart from a
    // failure.
    return std::malloc(size != 0 ? size : 1);
}

void* MallocAllocator::Alloc(
    size_t size, const char* name, unsigned flags, unsigned alignment, unsigned alignmentOffset)
{
    // malloc's alignment serves every request these tests make.
    if (alignment > alignof(std::max_align_t) || alignmentOffset % alignment != 0) {
        return nullptr;
    }
    // Requests within malloc's alignment go through the plain overload, so they are counted and
    // can be failed the same way.
    return Alloc(size, name, flags);
}

void MallocAllocator::Free(void* block, size_t)
{
    // Freeing null does nothing and leaves the live count alone.
    if (block != nullptr) {
        --mnLive;
        std::free(block);
    }
}

MallocAllocator& Allocator()
{
    static MallocAllocator allocator;
    return allocator;
}

namespace {
// The comma expression assigns the global allocator pointer and yields true, so the assignment
// happens during static initialization, before any test body runs.
const bool kInstalled = (Qorv::IO::gpCoreAllocator = &Allocator(), true);
} // namespace

ScratchDirectory::ScratchDirectory()
{
    std::random_device random;
    mPath = std::filesystem::temp_directory_path()
        / ("davivov-io-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(mPath);
}

ScratchDirectory::~ScratchDirectory()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(mPath, ignored);
}

std::string ScratchDirectory::WriteFile(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path full = mPath / relative;
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(full, std::ios::binary) << bytes;
    return full.string();
}

ScopedVariable::ScopedVariable(const char* name, std::optional<std::string> value)
    : mName(name)
{
    // The previous value is copied before the change so the destructor can put it back; if there
    // was none, the destructor unsets the variable.
    if (const char* old = Platform::Os::Environment::Get(name)) {
        mOld = old;
    }
    if (value) {
        Platform::Os::Environment::Set(name, value->c_str());
    } else {
        Platform::Os::Environment::Unset(name);
    }
}

ScopedVariable::~ScopedVariable()
{
    if (mOld) {
        Platform::Os::Environment::Set(mName.c_str(), mOld->c_str());
    } else {
        Platform::Os::Environment::Unset(mName.c_str());
    }
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace IOTest
