/*
 * Keeps a single manager that mounts packages into a path tree and falls back to files on disk.
 * getVFile normalises the requested path and returns the stream cached in the tree when the path
 * is known. Otherwise it searches the disk through FindOnDisk and OpenFromDisk and caches what it
 * opens. m_packages keeps packages in load order, and FindOnDisk searches them newest first.
 */
#include "gfx/lumora/cResourceManager.h"

#include "gfx/lumora/cPackageFile.h"
#include "gfx/lumora/cPackageStream.h"
#include "platform/os/FileStatus.h"
#include "platform/os/StoragePaths.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace Lumora {

char cResourceManager::m_szBasePath[kMaxPathLength] = {};
cResourceManager* cResourceManager::s_instance = nullptr;

namespace {

// The executable's folder, ending in '/'.
std::string ExecutableFolder()
{
    std::string path = Platform::Os::StoragePaths::ExecutablePath();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsRegularFile(const char* path)
{
    Platform::Os::FileStatus status;
    return path[0] != '\0' && Platform::Os::FileStatus::Query(path, status) == 0
        && status.mType == Platform::Os::FileStatus::kTypeRegular;
}

} // namespace

cResourceManager* cResourceManager::CreateInstance(const char* basePath)
{
    if (s_instance == nullptr)
        s_instance = new (std::nothrow) cResourceManager(basePath);
    return s_instance;
}

void cResourceManager::DeleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

cResourceManager::cResourceManager(const char* basePath)
{
    // Element 0 is the root that every FindNodeRec call here starts from.
    m_tree.emplace_back();
    const std::string base = basePath ? std::string(basePath) : ExecutableFolder();
    // A base path that does not fit is replaced by an empty one rather than cut short.
    std::snprintf(
        m_szBasePath, kMaxPathLength, "%s", base.size() < kMaxPathLength ? base.c_str() : "");
    NormalizePath(m_szBasePath);
}

cResourceManager::~cResourceManager()
{
    // Tree references are released first; package streams also hold references on their package
    // file.
    for (cPathTreeNode& node : m_tree) {
        if (node.stream)
            node.stream->Release();
    }
    m_tree.clear();
    for (cPackageFile* package : m_packages)
        package->Release();
    m_packages.clear();
}

int cResourceManager::Load(char* folder, char* name)
{
    auto* package = new (std::nothrow) cPackageFile(folder, name);
    if (package == nullptr)
        return 0;
    package->AddRef();
    // The package is kept even when ReadPackage fails, so its folder is still searched on disk.
    m_packages.push_back(package);
    return package->ReadPackage(m_tree);
}

void cResourceManager::GetFullPath(char* out, const char* folder, const char* name)
{
    const bool absolute = folder && std::strchr(folder, ':');
    const int length = std::snprintf(out, kMaxPathLength, "%s%s%s", absolute ? "" : m_szBasePath,
        folder ? folder : "", name ? name : "");
    // An empty result never names a regular file, so IsRegularFile rejects it.
    if (length < 0 || size_t(length) >= kMaxPathLength)
        out[0] = '\0';
}

bool cResourceManager::FindOnDisk(const char* path, char* fullPath) const
{
    // The path as given is tried first, then each package folder, newest package first.
    if (IsRegularFile(path)) {
        std::snprintf(fullPath, kMaxPathLength, "%s", path);
        return true;
    }
    for (auto package = m_packages.rbegin(); package != m_packages.rend(); ++package) {
        GetFullPath(fullPath, (*package)->Folder().c_str(), path);
        if (IsRegularFile(fullPath))
            return true;
    }
    return false;
}

Qorv::IO::AssetStream* cResourceManager::OpenFromDisk(const char* path)
{
    char fullPath[kMaxPathLength];
    if (!FindOnDisk(path, fullPath))
        return nullptr;
    auto* stream
        = new (std::nothrow) Qorv::IO::AssetStream(fullPath, Qorv::IO::AssetStream::kModeFile);
    if (stream == nullptr)
        return nullptr;
    if (!stream->Open()) {
        delete stream;
        return nullptr;
    }
    return stream;
}

Qorv::IO::IStream* cResourceManager::getVFile(const char* requested)
{
    if (requested == nullptr || std::strlen(requested) >= kMaxPathLength)
        return nullptr;
    char path[kMaxPathLength];
    std::strcpy(path, requested);
    NormalizePath(path);
    int node = cPathTreeNode::FindNodeRec(0, path, m_tree, false);
    if (node >= 0) {
        Qorv::IO::AssetStream* stream = m_tree[node].stream;
        // A node without a stream is a folder.
        if (stream == nullptr)
            return nullptr;
        // cPackageStream::Open is not an override, so it is reached only through this cast; it
        // rewinds to the start of the entry.
        if (auto* entry = dynamic_cast<cPackageStream*>(stream))
            entry->Open();
        else
            stream->Open();
        stream->SetPosition(0, Qorv::IO::kPositionBegin);
        return stream;
    }
    Qorv::IO::AssetStream* stream = OpenFromDisk(path);
    if (stream == nullptr)
        return nullptr;
    // Storing the stream makes the next lookup of this path return it rewound instead of searching
    // the disk again.
    node = cPathTreeNode::FindNodeRec(0, path, m_tree, true);
    m_tree[node].stream = stream;
    stream->AddRef();
    return stream;
}

Qorv::IO::IStream* cResourceManager::getVFile(char* path)
{
    return getVFile(static_cast<const char*>(path));
}

Qorv::IO::IStream* cResourceManager::getVFile(char*, char* name)
{
    return getVFile(static_cast<const char*>(name));
}

} // namespace Lumora
