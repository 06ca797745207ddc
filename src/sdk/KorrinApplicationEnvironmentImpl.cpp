/*
 * Builds the environment component and answers its bundle and folder queries. create makes the
 * SDK's document and temp folders and fails the whole creation when either cannot be made. It then
 * empties the temp folder, so files left by an earlier process are gone before anything else runs.
 * Folder paths are rebuilt on each call from the host's storage folders, KORRIN_ID and the core's
 * configuration name. The bundle id is read from the information dictionary once and cached under
 * m_lock, unless the setter stored one first.
 */
#include "sdk/KorrinApplicationEnvironmentImpl.h"

#include "platform/os/StoragePaths.h"
#include "sdk/KorrinBase.h"
#include "sdk/KorrinBaseCore.h"
#include "sdk/KorrinConstants.h"
#include "sdk/KorrinLog.h"
#include "sdk/foundation/Bundle.h"
#include "sdk/foundation/FileManager.h"

#include <cstring>

using Korrin::Foundation::FileManager;
using Platform::Os::StoragePaths;

KorrinApplicationEnvironmentImpl::KorrinApplicationEnvironmentImpl(
    const std::shared_ptr<KorrinBaseCore>& core)
    : m_core(core)
{
}

std::shared_ptr<KorrinApplicationEnvironmentImpl> KorrinApplicationEnvironmentImpl::create(
    const std::shared_ptr<KorrinBaseCore>& core)
{
    // Built with new because the constructor is private, which std::make_shared cannot reach.
    std::shared_ptr<KorrinApplicationEnvironmentImpl> environment(
        new KorrinApplicationEnvironmentImpl(core));
    // A component without its folders is never handed out, so later code can rely on the document
    // and temp paths existing.
    if (!environment->makeFolders())
        return nullptr;
    environment->emptyTempFolder();
    return environment;
}

bool KorrinApplicationEnvironmentImpl::makeFolders()
{
    int error = 0;
    // The cache folder needs no call of its own because the temp folder sits inside it. The &&
    // stops at the first failure, and the shared error value is what gets logged.
    if (FileManager::createDirectory(getDocumentPath(), true, &error)
        && FileManager::createDirectory(getTempPath(), true, &error))
        return true;
    KorrinLog::getComponent()->write(KorrinLog::kLevelFatal, this,
        "Cannot create necessary folder for error %s", std::strerror(-error));
    return false;
}

// The temporary folder is emptied once per start of the process.
void KorrinApplicationEnvironmentImpl::emptyTempFolder()
{
    const std::string temp = getTempPath();
    for (const std::string& name : FileManager::contentsOfDirectory(temp)) {
        KorrinLog::getComponent()->write(
            KorrinLog::kLevelVerbose, this, "Delete temp file %s", name.c_str());
        FileManager::removeItem(temp + "/" + name);
    }
}

std::string KorrinApplicationEnvironmentImpl::configurationName() const
{
    const std::shared_ptr<KorrinBaseCore> core = m_core.lock();
    // m_core is weak, so after the core is gone paths fall back to the live configuration's name
    // instead of keeping the core alive.
    return KorrinBase::configurationToName(
        core != nullptr ? core->configuration() : kKorrinConfigurationLive);
}

std::string KorrinApplicationEnvironmentImpl::sdkFolderIn(const std::string& folder) const
{
    // An empty host folder stays empty rather than becoming a path rooted at "/"; for example "/d"
    // gives "/d/" + KORRIN_ID + "/" + the configuration name.
    return folder.empty() ? folder : folder + "/" + KORRIN_ID + "/" + configurationName();
}

std::string KorrinApplicationEnvironmentImpl::getDocumentPath()
{
    return sdkFolderIn(StoragePaths::DocumentsDirectory());
}

std::string KorrinApplicationEnvironmentImpl::getCachePath()
{
    return sdkFolderIn(StoragePaths::CachesDirectory());
}

std::string KorrinApplicationEnvironmentImpl::getTempPath()
{
    const std::string cache = getCachePath();
    // Empty when the cache path is empty, for the same reason as in sdkFolderIn.
    return cache.empty() ? cache : cache + "/temp";
}

std::string KorrinApplicationEnvironmentImpl::bundleText(const char* key, const char* property)
{
    const Korrin::Foundation::Value value
        = Korrin::Foundation::Bundle::objectForInfoDictionaryKey(key);
    if (value.isText() && !value.text().empty())
        return value.text();
    KorrinLog::getComponent()->write(
        KorrinLog::kLevelFatal, this, "Expected non-empty string for plist property %s.", property);
    return std::string();
}

std::string KorrinApplicationEnvironmentImpl::getApplicationBundleId()
{
    {
        // Double-checked read: the dictionary lookup and its logging run without holding m_lock.
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_bundleId.empty())
            return m_bundleId;
    }
    const std::string bundleId = bundleText("CFBundleIdentifier", "BundleIdentifier");
    std::lock_guard<std::mutex> guard(m_lock);
    // Re-checked, so a setApplicationBundleId that ran during the lookup wins. A failed lookup
    // caches nothing, and the next call reads the bundle again.
    if (m_bundleId.empty())
        m_bundleId = bundleId;
    return m_bundleId;
}

// Overrides the bundle value. An empty id makes the next get read the bundle again, and it also
// changes the vendor key used by getIdentifierForVendor.
void KorrinApplicationEnvironmentImpl::setApplicationBundleId(const std::string& bundleId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bundleId = bundleId;
}

std::string KorrinApplicationEnvironmentImpl::getApplicationName()
{
    // Name and version are not cached: each call re-reads the dictionary and logs again when the
    // key is missing.
    return bundleText("CFBundleDisplayName", "BundleDisplayName");
}

std::string KorrinApplicationEnvironmentImpl::getApplicationVersion()
{
    return bundleText("CFBundleVersion", "BundleVersion");
}
