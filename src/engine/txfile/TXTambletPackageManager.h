#pragma once
// Serves files from packages: one file holding a table of entries and their
// data, stored or zlib-compressed. A package loaded later shadows entries of
// the same name (compared without case) in earlier ones; unloading it shows
// them again.
//
// Package layout (little-endian): "TXPK", version 1 (u32), entry count
// (u32), data offset from the file start (u32); then per entry: name length
// (u16, 1 to 255), name, offset within the data (u32), compressed flag (u8),
// uncompressed size, stored size, compressed size (u32 each). Every entry
// must lie inside the file.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarnex {

class TXTambletPackageManager {
public:
    struct Package;
    struct TambletExtendedTOCEntry {
        std::string name;
        uint32_t offset = 0;
        uint8_t compressed = 0;
        uint32_t uncompressedSize = 0;
        uint32_t storedSize = 0;
        uint32_t compressedSize = 0;
        Package* package = nullptr;
        // Entries of the same name in other packages, older and newer.
        TambletExtendedTOCEntry* previous = nullptr;
        TambletExtendedTOCEntry* next = nullptr;
    };
    struct Package {
        std::string path;
        uint32_t locationKey = 0;
        uint32_t dataOffset = 0;
        std::vector<TambletExtendedTOCEntry> entries;
    };

    static constexpr uint32_t kVersion = 1;

    TXTambletPackageManager() = default;
    ~TXTambletPackageManager();
    TXTambletPackageManager(const TXTambletPackageManager&) = delete;
    TXTambletPackageManager& operator=(const TXTambletPackageManager&) = delete;

    // Reads a package's table; false (nothing changed) for a missing,
    // damaged or inconsistent package.
    bool loadResourceFile(const char* path);
    // Forgets the package of that path (compared without case).
    void unloadResourceFile(const char* packageName);

    bool doesFileExist(const char* name) const;
    // CRC of the holding package's path (start value 3); 0 when absent.
    uint32_t getLocationKeyForFile(const char* name) const;
    // Reads (and inflates) the newest entry of the name into *buffer, which
    // grows to what it needs. 1 on success, 0 otherwise.
    int loadFileIntoBufferExpandAsRequired(
        const char* name, uint8_t** buffer, int32_t* capacity, int32_t* size) const;
    // The entry's bytes in a new array (delete[]), or null.
    uint8_t* loadFile(const char* name, int32_t* size) const;
    // Packages serve whole files only: always null.
    void* loadFileStream(const char*) const { return nullptr; }

private:
    struct ltstr {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    const TambletExtendedTOCEntry* find(const char* name) const;
    bool readStored(const TambletExtendedTOCEntry& entry, uint8_t* into) const;

    std::vector<std::unique_ptr<Package>> m_packages;
    std::map<std::string, TambletExtendedTOCEntry*, ltstr> m_newest;
};

} // namespace tarnex
