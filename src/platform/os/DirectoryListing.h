#pragma once
// Lists the entries of one host directory (opendir/readdir/closedir).

#include <string>

namespace Platform::Os {

class DirectoryListing {
public:
    DirectoryListing() = default;
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // Opens `path` (UTF-8); returns 0 or the negated error number.
    int Open(const char* path);
    // Moves to the next entry in the host's order ("." and ".." included);
    // false at the end or when not open.
    bool Next();
    // Name of the current entry; valid until the next call of Next or Close.
    const char* Name() const { return mpName; }
    // Whether the current entry is a directory (a link to one counts as a link).
    bool IsDirectory() const { return mbDirectory; }
    void Close();
    bool IsOpen() const { return mpHandle != nullptr; }

private:
    bool EntryIsDirectory(const void* entry) const;

    void* mpHandle = nullptr;
    std::string mPath;
    const char* mpName = nullptr;
    bool mbDirectory = false;
};

} // namespace Platform::Os
