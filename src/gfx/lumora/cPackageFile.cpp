/*
 * Reads a package's entry table, checks all of it, then mounts each entry as a cPackageStream into
 * the path tree. ReadPackage runs Open, then ReadTable (one ReadEntry per entry, each reporting a
 * problem text on failure), then Mount, in that order. Every mounted stream reads through this one
 * shared file object.
 */
#include "gfx/lumora/cPackageFile.h"

#include "core/trace/TracePoint.h"
#include "gfx/lumora/cPackageStream.h"
#include "gfx/lumora/cResourceManager.h"

#include <cstring>
#include <new>

namespace Lumora {
namespace {

constexpr uint32_t kHeaderSize = 7;
// An entry with an empty name takes 8 reserved bytes, the length byte and three 32-bit words, 21
// bytes in all.
constexpr uint32_t kSmallestEntrySize = 8 + 1 + 4 + 4 + 4;

uint32_t LittleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16
        | uint32_t(bytes[3]) << 24;
}

} // namespace

cPackageFile::cPackageFile(const char* folder, const char* name)
{
    // A null or over-long folder leaves the buffer empty, so m_folder becomes "/".
    char normalised[kMaxFolderLength + 2] = {};
    if (folder && std::strlen(folder) <= kMaxFolderLength)
        std::strcpy(normalised, folder);
    NormalizePath(normalised);
    m_folder = normalised;
    if (m_folder.empty() || m_folder.back() != '/')
        m_folder += '/';
    char path[cResourceManager::kMaxPathLength];
    cResourceManager::GetFullPath(path, m_folder.c_str(), name);
    SetPath(path);
}

cPackageFile::~cPackageFile()
{
    Close();
}

bool cPackageFile::ReadEntry(Entry& entry, uint32_t fileSize, std::string& problem)
{
    uint8_t head[9];
    if (Read(head, sizeof head) != sizeof head) {
        problem = "the entry table is cut short";
        return false;
    }
    char name[256];
    uint8_t tail[12];
    const uint32_t length = head[8];
    if (Read(name, length) != length || Read(tail, sizeof tail) != sizeof tail) {
        problem = "the entry table is cut short";
        return false;
    }
    name[length] = '\0';
    entry.name = name;
    entry.offset = LittleEndian32(tail + 4);
    entry.size = LittleEndian32(tail + 8);
    // The sum is taken in 64 bits because in 32 bits an offset of 0xFFFFFFF0 with size 0x20 would
    // wrap to 0x10 and pass.
    if (uint64_t(entry.offset) + entry.size > fileSize) {
        problem = "entry \"" + entry.name + "\" lies outside the file";
        return false;
    }
    return true;
}

bool cPackageFile::ReadTable(std::vector<Entry>& entries, std::string& problem)
{
    const uint32_t fileSize = GetSize();
    uint8_t header[kHeaderSize];
    // Larger files are refused so that every position fits the int32_t that cPackageStream passes
    // to SetPosition.
    if (fileSize == Qorv::IO::kSizeTypeError || fileSize > 0x7FFFFFFFu
        || Read(header, kHeaderSize) != kHeaderSize) {
        problem = "the header cannot be read";
        return false;
    }
    const int32_t count = int32_t(LittleEndian32(header + 3));
    // A 49-byte file holds at most (49 - 7) / 21 = 2 entries, so a count of 3 is refused before
    // anything is allocated. A negative count mounts nothing.
    if (count > 0 && uint32_t(count) > (fileSize - kHeaderSize) / kSmallestEntrySize) {
        problem = "the entry count exceeds what the file holds";
        return false;
    }
    entries.resize(count > 0 ? size_t(count) : 0);
    for (Entry& entry : entries) {
        if (!ReadEntry(entry, fileSize, problem))
            return false;
    }
    return true;
}

void cPackageFile::Mount(const std::vector<Entry>& entries, std::vector<cPathTreeNode>& tree)
{
    for (const Entry& entry : entries) {
        auto* stream = new (std::nothrow) cPackageStream(this);
        if (stream == nullptr)
            continue;
        stream->SetEntry(entry.offset, entry.size);
        std::string path = entry.name;
        NormalizePath(path.data());
        // Collapsing separators can shorten the name, so the string is cut at the new terminator:
        // a, two backslashes, b becomes "a/b".
        path.resize(std::strlen(path.c_str()));
        const int node = cPathTreeNode::FindNodeRec(0, path.c_str(), tree, true);
        // A later entry with the same path replaces the earlier one and drops the tree's reference
        // to it.
        if (tree[node].stream)
            tree[node].stream->Release();
        tree[node].stream = stream;
    }
}

int cPackageFile::ReadPackage(std::vector<cPathTreeNode>& tree)
{
    if (!Open(Qorv::IO::kAccessRead, Qorv::IO::kOpenExisting, 1, 0))
        return 0;
    std::vector<Entry> entries;
    std::string problem;
    if (!ReadTable(entries, problem)) {
        char path[kMaxPathLength];
        GetPath(path, sizeof path);
        QORV_TRACE_ERROR("Gfx", "package %s refused: %s", path, problem.c_str());
        return 0;
    }
    Mount(entries, tree);
    return 1;
}

} // namespace Lumora
