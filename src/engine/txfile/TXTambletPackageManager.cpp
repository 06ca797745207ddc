/*
 * Loads package files that bundle named entries, each stored raw or zlib-compressed, and serves
 * whole entries by name. Loading a package reads its header and entry table and refuses the whole
 * package if any field is out of range. Each entry is then linked into a per-name chain, and
 * m_newest maps each name, ignoring case, to the entry from the latest load. Unloading unlinks a
 * package's entries, so the next older entry of the same name takes over. Entry data is read on
 * demand by reopening the package file.
 */
#include "engine/txfile/TXTambletPackageManager.h"

#include "core/trace/TracePoint.h"
#include "engine/txutility/TXUtil.h"
#include "files/io/FileStream.h"

#include <strings.h>
#include <zlib.h>

#include <cstring>

namespace tarnex {

namespace {

// A read-only file, closed when it goes out of scope.
class PackageFile {
public:
    explicit PackageFile(const std::string& path)
        : m_file(path.c_str())
    {
        m_open = m_file.Open(Qorv::IO::kAccessRead, Qorv::IO::kOpenExisting, 1, 0);
    }
    ~PackageFile() { m_file.Close(); }
    bool isOpen() const { return m_open; }
    uint64_t size() const
    {
        const uint32_t n = m_open ? m_file.GetSize() : 0;
        return n == Qorv::IO::kSizeTypeError ? 0 : n;
    }
    bool readAt(uint64_t position, void* into, uint32_t n)
    {
        // SetPosition takes an int32_t, so positions beyond INT32_MAX fail instead of wrapping.
        return position <= INT32_MAX && m_file.SetPosition(static_cast<int32_t>(position))
            && m_file.Read(into, n) == n;
    }
    bool readU8(uint8_t& v) { return m_file.Read(&v, 1) == 1; }
    bool readU16(uint16_t& v)
    {
        uint8_t b[2];
        if (m_file.Read(b, 2) != 2)
            return false;
        v = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool readU32(uint32_t& v)
    {
        uint8_t b[4];
        if (m_file.Read(b, 4) != 4)
            return false;
        v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    bool readText(std::string& s, uint16_t n)
    {
        s.resize(n);
        return m_file.Read(s.data(), n) == n;
    }

private:
    Qorv::IO::FileStream m_file;
    bool m_open = false;
};

bool readEntry(PackageFile& file, TXTambletPackageManager::TambletExtendedTOCEntry& e)
{
    uint16_t nameLength = 0;
    // Entry layout: a non-zero 16-bit name length, then the name with no zero byte in it, then the
    // offset, compression flag, uncompressed size, stored size and compressed size. Reading stops
    // at the first field that fails.
    return file.readU16(nameLength) && nameLength != 0 && file.readText(e.name, nameLength)
        && std::memchr(e.name.data(), 0, nameLength) == nullptr && file.readU32(e.offset)
        && file.readU8(e.compressed) && file.readU32(e.uncompressedSize)
        && file.readU32(e.storedSize) && file.readU32(e.compressedSize);
}

bool entryFits(const TXTambletPackageManager::TambletExtendedTOCEntry& e, uint64_t dataSize)
{
    // Refuses a flag other than 0 or 1, and any uncompressed size that would not fit an int32_t.
    if (e.compressed > 1 || e.uncompressedSize > INT32_MAX)
        return false;
    if (e.compressed == 0 && e.storedSize != e.uncompressedSize)
        return false;
    if (e.compressed == 1 && e.storedSize > e.compressedSize)
        return false;
    // The sum is taken in 64 bits. An offset of 0xFFFFFFF0 with 0x20 stored bytes gives
    // 0x100000010 instead of wrapping to 0x10.
    return static_cast<uint64_t>(e.offset) + e.storedSize <= dataSize;
}

uint32_t roundedUp4(uint32_t n)
{
    return (n + 3u) & ~3u;
}

} // namespace

bool TXTambletPackageManager::ltstr::operator()(const std::string& a, const std::string& b) const
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

TXTambletPackageManager::~TXTambletPackageManager()
{
    while (!m_packages.empty())
        unloadResourceFile(m_packages.back()->path.c_str());
}

bool TXTambletPackageManager::loadResourceFile(const char* path)
{
    if (path == nullptr)
        return false;
    auto package = std::make_unique<Package>();
    package->path = path;
    PackageFile file(package->path);
    char magic[4];
    uint32_t version = 0, count = 0;
    // After the 4-byte magic come the version, entry count and data offset, read in sequence as
    // 32-bit values. The data offset must lie within the file.
    if (!file.isOpen() || !file.readAt(0, magic, 4) || std::memcmp(magic, "TXPK", 4) != 0
        || !file.readU32(version) || version != kVersion || !file.readU32(count)
        || !file.readU32(package->dataOffset) || package->dataOffset > file.size()) {
        QORV_TRACE_ERROR("Engine", "package %s refused: bad header", path);
        return false;
    }
    // Entry offsets count from the data offset, so entryFits checks them against the bytes after
    // it.
    const uint64_t dataSize = file.size() - package->dataOffset;
    // Each entry takes at least 19 bytes of table.
    if (count > file.size() / 19) {
        QORV_TRACE_ERROR("Engine", "package %s refused: %u entries", path, count);
        return false;
    }
    package->entries.resize(count);
    // The vector is sized before any entry pointer is taken and never resized afterwards. Because
    // the package lives on the heap, the pointers kept in chains and in m_newest stay valid after
    // the move into m_packages.
    for (TambletExtendedTOCEntry& e : package->entries) {
        if (!readEntry(file, e) || !entryFits(e, dataSize)) {
            QORV_TRACE_ERROR("Engine", "package %s refused: damaged entry table", path);
            return false;
        }
        e.package = package.get();
    }
    package->locationKey = TXUtil::crc32(3, reinterpret_cast<const unsigned char*>(path),
        static_cast<unsigned>(package->path.size()));
    // Suppose an earlier package A and this package B both hold "x.png". Then B's entry gets
    // previous = A's entry, A's entry gets next = B's entry, and m_newest points at B's. Repeated
    // names within one package chain the same way, with the later entry winning.
    for (TambletExtendedTOCEntry& e : package->entries) {
        auto [it, inserted] = m_newest.try_emplace(e.name, &e);
        if (!inserted) {
            e.previous = it->second;
            it->second->next = &e;
            it->second = &e;
        }
    }
    m_packages.push_back(std::move(package));
    return true;
}

void TXTambletPackageManager::unloadResourceFile(const char* packageName)
{
    if (packageName == nullptr)
        return;
    for (auto p = m_packages.begin(); p != m_packages.end(); ++p) {
        if (strcasecmp((*p)->path.c_str(), packageName) != 0)
            continue;
        for (TambletExtendedTOCEntry& e : (*p)->entries) {
            // Splicing out each entry keeps the chain intact. Unloading A in the example above
            // clears B's previous pointer and leaves m_newest on B.
            if (e.previous != nullptr)
                e.previous->next = e.next;
            if (e.next != nullptr) {
                e.next->previous = e.previous;
                continue;
            }
            // The newest of its name: the older entry takes its place.
            auto it = m_newest.find(e.name);
            if (it == m_newest.end() || it->second != &e)
                continue;
            // Unloading B instead makes A the newest again. A name with no older entry leaves the
            // map.
            if (e.previous != nullptr)
                it->second = e.previous;
            else
                m_newest.erase(it);
        }
        // Only the first package whose path matches, ignoring case, is removed.
        m_packages.erase(p);
        return;
    }
}

const TXTambletPackageManager::TambletExtendedTOCEntry* TXTambletPackageManager::find(
    const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto it = m_newest.find(name);
    return it != m_newest.end() ? it->second : nullptr;
}

bool TXTambletPackageManager::doesFileExist(const char* name) const
{
    return find(name) != nullptr;
}

uint32_t TXTambletPackageManager::getLocationKeyForFile(const char* name) const
{
    const TambletExtendedTOCEntry* e = find(name);
    return e != nullptr ? e->package->locationKey : 0;
}

bool TXTambletPackageManager::readStored(const TambletExtendedTOCEntry& e, uint8_t* into) const
{
    PackageFile file(e.package->path);
    return file.isOpen()
        && file.readAt(static_cast<uint64_t>(e.package->dataOffset) + e.offset, into, e.storedSize);
}

int TXTambletPackageManager::loadFileIntoBufferExpandAsRequired(
    const char* name, uint8_t** buffer, int32_t* capacity, int32_t* size) const
{
    if (size != nullptr)
        *size = 0;
    const TambletExtendedTOCEntry* e = find(name);
    if (e == nullptr || buffer == nullptr || capacity == nullptr)
        return 0;
    const uint64_t rounded = roundedUp4(e->uncompressedSize);
    // A compressed entry uses the output area, rounded up to 4 bytes, followed by the stored
    // bytes. With uncompressed size 10 and compressed size 8 the buffer needs 12 + 8 = 20 bytes.
    // The stored bytes are read at offset 12 and inflated into offsets 0 to 9. A raw entry is read
    // straight to offset 0.
    const uint64_t needed = rounded + (e->compressed ? e->compressedSize : 0);
    if (needed > INT32_MAX)
        return 0;
    // The buffer is replaced only when missing or too small, and its old contents are not copied.
    if (*buffer == nullptr || static_cast<uint64_t>(*capacity) < needed) {
        auto* bigger = new uint8_t[needed > 0 ? static_cast<size_t>(needed) : 1];
        if (bigger == nullptr)
            return 0;
        delete[] * buffer;
        *buffer = bigger;
        *capacity = static_cast<int32_t>(needed);
    }
    uint8_t* stored = *buffer + (e->compressed ? rounded : 0);
    if (!readStored(*e, stored))
        return 0;
    if (e->compressed) {
        uLongf length = e->uncompressedSize;
        // zlib's uncompress must succeed and produce exactly the recorded size, or the load fails.
        if (uncompress(*buffer, &length, stored, e->storedSize) != Z_OK
            || length != e->uncompressedSize)
            return 0;
    }
    if (size != nullptr)
        *size = static_cast<int32_t>(e->uncompressedSize);
    return 1;
}

uint8_t* TXTambletPackageManager::loadFile(const char* name, int32_t* size) const
{
    // The call starts with no buffer, so it allocates one, and a failure frees it here. On success
    // the array may be larger than the returned size, since it includes the rounding and, for
    // compressed entries, the stored bytes.
    uint8_t* buffer = nullptr;
    int32_t capacity = 0;
    int32_t length = 0;
    if (loadFileIntoBufferExpandAsRequired(name, &buffer, &capacity, &length) == 0) {
        delete[] buffer;
        if (size != nullptr)
            *size = 0;
        return nullptr;
    }
    if (size != nullptr)
        *size = length;
    return buffer;
}

} // namespace tarnex
