/*
 * Keeps one file manager that owns an ordered list of search locations and an optional package
 * manager, and answers whether and where a named file exists. Lookups walk the list from the last
 * added location back to the first. A directory location is tested by joining its path and the
 * name into the scratch path. A package location is asked of the package manager. The loaders read
 * the scratch path left by the last test, so no other lookup may run between a test and its load.
 */
#include "engine/txfile/TXFileManager.h"

#include "engine/txfile/TXStream.h"
#include "engine/txfile/TXTambletPackageManager.h"
#include "engine/txutility/TXUtil.h"
#include "files/io/File.h"

#include <cstdio>
#include <cstring>

namespace tarnex {

TXFileManager* TXFileManager::m_pInstance = nullptr;

TXFileManager* TXFileManager::getInstance()
{
    // Created on first use. After shutdown the next call makes a fresh, empty manager.
    if (m_pInstance == nullptr)
        m_pInstance = new TXFileManager;
    return m_pInstance;
}

void TXFileManager::shutdown()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

TXFileManager::~TXFileManager()
{
    delete m_pPackageManager;
    delete[] m_pStaticBuffer;
}

void TXFileManager::attachPackageManager(TXTambletPackageManager* packages)
{
    // Re-attaching the manager already held must not delete it. Any other previous manager is
    // deleted, so this object owns whichever one it holds.
    if (packages == m_pPackageManager)
        return;
    delete m_pPackageManager;
    m_pPackageManager = packages;
}

void TXFileManager::addSearchLocation(FileLocationType type, const char* path)
{
    FileLocation location;
    location.type = type;
    // A null path leaves the path empty, and a longer one is truncated. Duplicates are kept.
    // Pushing may move the vector, which ends any pointer returned by findLocationForFile.
    if (path != nullptr)
        std::snprintf(location.path, sizeof location.path, "%s", path);
    m_locations.push_back(location);
}

void TXFileManager::clearCustomSearchLocations()
{
    std::erase_if(m_locations, [](const FileLocation& l) { return l.type == kLocationCustom; });
}

bool TXFileManager::joinPath(const FileLocation& location, const char* name)
{
    const int n = std::snprintf(m_szLastPath, sizeof m_szLastPath, "%s/%s", location.path, name);
    // snprintf returns the full joined length, so a result above kMaxPath means the text was cut.
    // A 250-character directory, "/" and a 10-character name need 261 characters and fail.
    return n >= 0 && n <= kMaxPath;
}

bool TXFileManager::existsIn(const FileLocation& location, const char* name)
{
    if (name == nullptr)
        return false;
    switch (location.type) {
    case kLocationApplication:
    case kLocationCustom: {
        return joinPath(location, name) && Qorv::IO::File::Exists(m_szLastPath);
    }
    case kLocationPackage:
        return m_pPackageManager != nullptr && m_pPackageManager->doesFileExist(name);
    default:
        return false;
    }
}

const TXFileManager::FileLocation* TXFileManager::findLocationForFile(const char* name)
{
    // Reverse order gives the newest location priority. The first hit returns at once, so the
    // scratch path still holds that location's joined path.
    for (auto it = m_locations.rbegin(); it != m_locations.rend(); ++it) {
        if (existsIn(*it, name))
            return &*it;
    }
    return nullptr;
}

int TXFileManager::doesFileExistInLocation(const char* name, const FileLocation* location)
{
    if (location == nullptr)
        return findLocationForFile(name) != nullptr ? 1 : 0;
    return existsIn(*location, name) ? 1 : 0;
}

uint32_t TXFileManager::getLocationKeyForFile(const char* name)
{
    const FileLocation* location = findLocationForFile(name);
    return location != nullptr ? getLocationKeyForFileFromLocation(name, location) : 0;
}

uint32_t TXFileManager::getLocationKeyForFileFromLocation(
    const char* name, const FileLocation* location)
{
    // A null location defers to the search, which calls back here only with a found, non-null
    // location, so the recursion stops after one step.
    if (location == nullptr)
        return getLocationKeyForFile(name);
    switch (location->type) {
    case kLocationApplication:
    case kLocationCustom:
        // The key depends only on the directory path, so every file found in one directory shares
        // it.
        return TXUtil::crc32(3, reinterpret_cast<const unsigned char*>(location->path),
            static_cast<unsigned>(std::strlen(location->path)));
    case kLocationPackage:
        return m_pPackageManager != nullptr ? m_pPackageManager->getLocationKeyForFile(name) : 0;
    default:
        return 0;
    }
}

uint32_t TXFileManager::genFileNameKey(const char* name)
{
    if (name == nullptr)
        return 3;
    return TXUtil::crc32(
        3, reinterpret_cast<const unsigned char*>(name), static_cast<unsigned>(std::strlen(name)));
}

const char* TXFileManager::getFileNameWithExtension(
    const char* name, const char* extension, char* buffer, int bufferSize)
{
    if (buffer == nullptr || bufferSize <= 0) {
        buffer = m_szLastName;
        bufferSize = sizeof m_szLastName;
    }
    // "hero" and "png" give "hero.png". A null part becomes empty text, so a null extension gives
    // "hero.".
    std::snprintf(buffer, static_cast<size_t>(bufferSize), "%s.%s", name != nullptr ? name : "",
        extension != nullptr ? extension : "");
    return buffer;
}

TXFileStream* TXFileManager::loadStreamHelper(
    const char* prefix, const char* middle, const char* extension)
{
    // Joined whole: a name cut short to fit would name another file.
    char joined[kMaxPath + 1];
    const int n = std::snprintf(joined, sizeof joined, "%s%s.%s", prefix != nullptr ? prefix : "",
        middle != nullptr ? middle : "", extension != nullptr ? extension : "");
    // A result above kMaxPath means the text did not fit.
    if (n < 0 || n > kMaxPath)
        return nullptr;
    return loadFileAsStream(joined);
}

} // namespace tarnex
