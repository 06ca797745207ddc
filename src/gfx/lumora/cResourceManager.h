#pragma once
// The 2-D framework's file system: a base folder, packages whose entries are
// mounted into one tree of path names (the package mounted last wins), and a
// fall-back to plain files on disk. Path lookups ignore case and accept '\'
// and doubled separators. Streams handed out stay owned by the manager and
// are handed out again, rewound, on the next lookup of the same path.
// Main thread only.

#include "gfx/lumora/IResourceManagerService.h"
#include "gfx/lumora/cPathTreeNode.h"

#include <vector>

namespace Lumora {

class cPackageFile;

class cResourceManager : public IResourceManagerService {
public:
    // Bytes of a full path or lookup path, terminator included.
    static constexpr size_t kMaxPathLength = 1024;

    // Makes the manager on the first call; later calls return it and ignore
    // the argument. A null base path means the executable's folder.
    static cResourceManager* CreateInstance(const char* basePath);
    static cResourceManager* GetInstance() { return s_instance; }
    static void DeleteInstance();

    explicit cResourceManager(const char* basePath);
    ~cResourceManager() override;
    cResourceManager(const cResourceManager&) = delete;
    cResourceManager& operator=(const cResourceManager&) = delete;

    int Load(char* folder, char* name) override;
    // Null when the path is in no package and on no disk, names a folder, is
    // 1024 bytes or longer, or the file cannot be opened.
    Qorv::IO::IStream* getVFile(char* path) override;
    // Looks `name` up alone; the folder plays no part.
    Qorv::IO::IStream* getVFile(char* folder, char* name) override;
    // const-friendly forms of the same lookups.
    Qorv::IO::IStream* getVFile(const char* path);

    // `out` (kMaxPathLength bytes) = folder + name when the folder holds a
    // ':' (absolute), else base path + folder + name; a null folder or name
    // is left out. A result that does not fit leaves `out` empty.
    static void GetFullPath(char* out, const char* folder, const char* name);
    static const char* BasePath() { return m_szBasePath; }

private:
    Qorv::IO::AssetStream* OpenFromDisk(const char* path);
    bool FindOnDisk(const char* path, char* fullPath) const;

    std::vector<cPackageFile*> m_packages;
    std::vector<cPathTreeNode> m_tree;

    static char m_szBasePath[kMaxPathLength];
    static cResourceManager* s_instance;
};

} // namespace Lumora
