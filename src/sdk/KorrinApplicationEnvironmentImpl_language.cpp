// The application's language and the game's player id: validated, announced
// and kept in the document store; restored from it at launch, else taken
// from the device.
#include "sdk/KorrinApplicationEnvironmentImpl.h"

#include "platform/os/SystemLanguage.h"
#include "sdk/KorrinConstants.h"
#include "sdk/KorrinIsoCodes.h"
#include "sdk/KorrinLog.h"
#include "sdk/KorrinPersistence.h"
#include "sdk/KorrinPersistenceService.h"
#include "sdk/KorrinUtility.h"
#include "sdk/foundation/NotificationCenter.h"

namespace {

constexpr char kTitle[] = "AppEnv";

// The locale's identifier when the user named no language.
constexpr char kLocaleIdentifier[] = "en_US_POSIX";

bool Lower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool Upper(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Looked up on each use; every caller checks for null before writing.
std::shared_ptr<KorrinPersistence> DocumentStore()
{
    return KorrinPersistenceService::getPersistenceForKorrinComponent(
        KorrinApplicationEnvironmentImpl::kComponentId, kKorrinPersistenceStorageDocument);
}

// "ll", then "-Ssss" (a script), then "-RR" (a region), each optional part
// tried in turn where the text stands; the region's two letters or "".
bool MatchLanguage(const std::string& code, std::string& language, std::string& region)
{
    // Matching is case-sensitive. "en-Latn-US" gives language "en" and region "US". "en-gb" still
    // passes with no region, because lower-case letters match neither optional part. Text after
    // the last matched part is not examined.
    if (code.size() < 2 || !Lower(code[0]) || !Lower(code[1]))
        return false;
    language = code.substr(0, 2);
    size_t at = 2;
    if (code.size() >= at + 5 && code[at] == '-' && Upper(code[at + 1]) && Lower(code[at + 2])
        && Lower(code[at + 3]) && Lower(code[at + 4]))
        at += 5;
    if (code.size() >= at + 3 && code[at] == '-' && Upper(code[at + 1]) && Upper(code[at + 2]))
        region = code.substr(at + 1, 2);
    return true;
}

} // namespace

std::optional<std::string> KorrinApplicationEnvironmentImpl::validatedLanguageCode(
    const std::string& input)
{
    KorrinLog* log = KorrinLog::getComponent();
    if (input.empty()) {
        log->writeWithTitle(KorrinLog::kLevelInfo, kTitle,
            "Language parameter is nil or empty; keeping language at previous value.");
        return std::nullopt;
    }
    std::string code = input;
    // Underscores become dashes first, so "zh_Hans_CN" is checked and returned as "zh-Hans-CN".
    for (char& c : code)
        c = c == '_' ? '-' : c;
    std::string language;
    std::string region;
    if (!MatchLanguage(code, language, region)) {
        log->writeWithTitle(KorrinLog::kLevelInfo, kTitle,
            "Language parameter format is invalid; keeping language at previous value.");
        return std::nullopt;
    }
    // Only the two-letter language and the region go through KorrinIsoCodes; the script is checked
    // for letter case alone.
    if (!KorrinIsoCodes::isLanguageCode(language)) {
        log->writeWithTitle(KorrinLog::kLevelFatal, kTitle, "Unknown language code %s", language.c_str());
        return std::nullopt;
    }
    if (!region.empty() && !KorrinIsoCodes::isRegionCode(region)) {
        log->writeWithTitle(KorrinLog::kLevelFatal, kTitle, "Unknown region code %s", region.c_str());
        return std::nullopt;
    }
    // The normalised full text is returned, not a rebuilt code.
    return code;
}

std::string KorrinApplicationEnvironmentImpl::getApplicationLanguageCode()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_languageCode.value_or(std::string());
}

void KorrinApplicationEnvironmentImpl::setApplicationLanguageCode(const std::string& code)
{
    setApplicationLanguageCode(code, false);
}

void KorrinApplicationEnvironmentImpl::setApplicationLanguageCode(
    const std::string& input, bool fromDevice)
{
    KorrinLog* log = KorrinLog::getComponent();
    const std::optional<std::string> code = validatedLanguageCode(input);
    if (!code) {
        log->write(KorrinLog::kLevelError, this,
            "Unable to validate language code %s, skipping assignment.", input.c_str());
        return;
    }
    bool same = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Compare and assign happen under one lock, so of two concurrent callers with the same new
        // value, only one sees a change. An unset code differs from any valid one.
        same = m_languageCode == code;
        if (!same)
            m_languageCode = code;
    }
    // A device language equal to the current one stops here. An explicit call with an unchanged
    // value skips the notification but still writes the value to the document store.
    if (same && fromDevice) {
        log->write(KorrinLog::kLevelDebug, this,
            "Setting the same language code %s, skipping assignment.", code->c_str());
        return;
    }
    if (!same) {
        log->write(
            KorrinLog::kLevelInfo, this, "Successfully set language code to %s.", code->c_str());
        // Posted after m_lock is released, so a listener that reads the language back does not
        // wait on that lock.
        Korrin::Foundation::NotificationCenter::defaultCenter().post(
            KORRIN_NOTIFICATION_LANGUAGE_CHANGE,
            static_cast<const KorrinApplicationEnvironment*>(this));
    }
    // Device languages are never saved, so a later launch asks the device again unless the
    // application set a language itself.
    if (!fromDevice)
        saveLanguage(*code);
}

void KorrinApplicationEnvironmentImpl::saveLanguage(const std::string& code)
{
    KorrinLog* log = KorrinLog::getComponent();
    // Only the document store is written; m_languageCode was already set by the caller.
    const std::shared_ptr<KorrinPersistence> store = DocumentStore();
    if (store == nullptr) {
        log->write(KorrinLog::kLevelError, this,
            "Could not get application environment persistence object to save to.");
        return;
    }
    log->write(KorrinLog::kLevelDebug, this, "Saving language data to persistence.");
    store->setValue(code, kLanguageKey);
}

std::string KorrinApplicationEnvironmentImpl::getDeviceLanguage()
{
    const std::string language = Platform::Os::SystemLanguage::Get();
    // When the device names no language, "en_US_POSIX" is used; validation turns it into
    // "en-US-POSIX", with language "en" and region "US".
    return language.empty() ? kLocaleIdentifier : language;
}

void KorrinApplicationEnvironmentImpl::restore()
{
    KorrinLog* log = KorrinLog::getComponent();
    const std::shared_ptr<KorrinPersistence> store = DocumentStore();
    if (store == nullptr) {
        // Without a store, the device language is applied, and a validated change is still
        // announced.
        setApplicationLanguageCode(getDeviceLanguage(), true);
        log->writeWithTitle(KorrinLog::kLevelWarn, "ApplicationEnvironment",
            "Persistence is null - Couldn't read Game Specified Player ID or Language from "
            "Persistence");
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const Korrin::Foundation::Value playerId = store->getValue(kPlayerIdKey);
        // A player id set before restore is kept in preference to the stored one.
        if (m_playerId.empty() && KorrinUtility::validString(playerId)) {
            m_playerId = playerId.text();
            log->write(KorrinLog::kLevelDebug, this,
                "Restored Game Player ID (%s) from persistence.", m_playerId.c_str());
        }
    }
    const Korrin::Foundation::Value language = store->getValue(kLanguageKey);
    if (KorrinUtility::validString(language)) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // A stored language is taken as it stands: it is not validated again and no change
            // notification is posted.
            m_languageCode = language.text();
        }
        log->write(KorrinLog::kLevelDebug, this, "Restored language (%s) from persistence.",
            language.text().c_str());
        return;
    }
    log->write(KorrinLog::kLevelDebug, this,
        "Unable to restore language from persistence. Setting language to device language.");
    // Goes through the device path, so the device language is validated and announced but not
    // saved.
    setApplicationLanguageCode(getDeviceLanguage(), true);
}

std::string KorrinApplicationEnvironmentImpl::getGameSpecifiedPlayerId()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_playerId;
}

void KorrinApplicationEnvironmentImpl::setGameSpecifiedPlayerId(const std::string& playerId)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The in-memory id changes even when there is no store to save it in.
        m_playerId = playerId;
    }
    const std::shared_ptr<KorrinPersistence> store = DocumentStore();
    if (store == nullptr) {
        KorrinLog::getComponent()->writeWithTitle(KorrinLog::kLevelWarn, "ApplicationEnvironment",
            "Persistence is null - Couldn't save Game Specified Player ID to Persistence");
        return;
    }
    store->setValue(playerId, kPlayerIdKey);
}
