#pragma once
// A mounted package ("data.pak"): the open file shared by all its entries.
//
// Layout (little-endian, packed): three header bytes (ignored), a signed
// 32-bit entry count, then per entry 8 reserved bytes, a name length N (one
// byte), N name bytes, a reserved 32-bit word, the entry's absolute offset and
// its size (32-bit unsigned each). Entry data is stored uncompressed.
//
// Mounting reads only the entry table and checks it whole before anything is
// mounted: a table cut short, an entry whose data lies outside the file or
// a count the file cannot hold refuses the package with a logged error.

#include "files/io/FileStream.h"
#include "gfx/lumora/cPathTreeNode.h"

#include <string>
#include <vector>

namespace Lumora {

class cPackageStream;

class cPackageFile : public Qorv::IO::FileStream {
public:
    static constexpr size_t kMaxFolderLength = 1023;

    // The file is not opened yet; its path is GetFullPath(folder, name).
    cPackageFile(const char* folder, const char* name);
    ~cPackageFile() override;

    // Opens the file and mounts its entries into `tree`, each replacing an
    // earlier entry of the same path. 1 when mounted (also with no entries);
    // 0 when the file cannot be opened or its table is damaged.
    virtual int ReadPackage(std::vector<cPathTreeNode>& tree);

    // The normalised folder, ending in '/'.
    const std::string& Folder() const { return m_folder; }

    cPackageStream* CurrentUser() const { return m_currentUser; }
    void SetCurrentUser(cPackageStream* user) { m_currentUser = user; }

private:
    struct Entry {
        std::string name;
        uint32_t offset = 0;
        uint32_t size = 0;
    };
    bool ReadTable(std::vector<Entry>& entries, std::string& problem);
    bool ReadEntry(Entry& entry, uint32_t fileSize, std::string& problem);
    void Mount(const std::vector<Entry>& entries, std::vector<cPathTreeNode>& tree);

    std::string m_folder;
    cPackageStream* m_currentUser = nullptr;
};

} // namespace Lumora
