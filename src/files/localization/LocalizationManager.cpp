/*
 * Creates and destroys the manager and answers string lookups from it. Construction picks the
 * language before any pack is loaded, because pack paths carry its code. AddStrings checks a pack,
 * passes it to the hashed or the indexed store and numbers it. GetString reads whichever store is
 * active and asks the fallback manager when that store has no text for the id.
 */
#include "files/localization/LocalizationManager.h"

#include "core/trace/TracePoint.h"
#include "files/localization/LanguageTable.h"
#include "files/localization/StringPackView.h"
#include "platform/os/SystemLanguage.h"

#include <algorithm>
#include <new>

namespace Qorv::Localization {

LocalizationManager* LocalizationManager::s_instance = nullptr;

LocalizationManager* LocalizationManager::GetInstance(ILanguageSource* device,
    Allocator::ICoreAllocator* allocator, const char* stringsFolder, const char* preloadFolder)
{
    if (s_instance == nullptr) {
        // With nothrow, a failed allocation leaves s_instance null, so the next call that passes
        // arguments tries again.
        s_instance = new (std::nothrow)
            LocalizationManager(device, allocator, stringsFolder, preloadFolder);
    }
    return s_instance;
}

LocalizationManager* LocalizationManager::GetInstance()
{
    return s_instance;
}

void LocalizationManager::Destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

LocalizationManager::LocalizationManager(ILanguageSource* device,
    Allocator::ICoreAllocator* allocator, const char* stringsFolder, const char* preloadFolder)
    : m_device(device)
    , m_allocator(
          allocator != nullptr ? allocator : Allocator::ICoreAllocator::GetDefaultAllocator())
    , m_stringsFolder(stringsFolder != nullptr ? stringsFolder : "")
    , m_preloadFolder(preloadFolder != nullptr ? preloadFolder : "")
{
    SetSupportedLanguage();
    // This tests the argument, not m_preloadFolder. A null folder loads nothing, while an empty
    // one loads from the resource directory itself.
    if (preloadFolder != nullptr) {
        LoadStrings(m_preloadFolder.c_str(), nullptr);
    }
}

// This is the fallback store. Its language is kLanguageFallback, so LoadFallbackStrings never
// gives it a fallback of its own.
LocalizationManager::LocalizationManager(int language, Allocator::ICoreAllocator* allocator)
    : m_device(nullptr)
    , m_allocator(allocator)
    , m_language(language)
{
}

LocalizationManager::~LocalizationManager()
{
    delete m_fallback;
    ClearHashed();
    ClearIndexed();
}

void LocalizationManager::SetSupportedLanguage()
{
    if (m_device != nullptr) {
        m_language = ChooseLanguage(m_device->GetLanguage());
        return;
    }
    m_language = ChooseLanguage(Platform::Os::SystemLanguage::Get().c_str());
}

const char* LocalizationManager::GetLanguageCode() const
{
    return Localization::GetLanguageCode(m_language);
}

int LocalizationManager::AddStrings(const uint8_t* pack, uint32_t size)
{
    // Once a hashed pack is in, every later pack is hashed too, because GetString reads only one
    // store.
    const bool hashed = (m_mode & kModeHashed) != 0 || StringPackView::AnnouncesIds(pack, size);
    StringPackView view;
    const int checked = view.Check(pack, size, hashed);
    if (checked != StringPackView::kResultOk) {
        QORV_TRACE_ERROR("Files", "string pack of %u bytes refused (%d)", size, checked);
        return -1;
    }
    if (!(hashed ? AddHashed(view) : AddIndexed(view))) {
        QORV_TRACE_ERROR("Files", "string pack of %u bytes could not be added", size);
        return -1;
    }
    m_mode |= kModeLoaded | (hashed ? kModeHashed : 0u);
    // The increment comes after the read, so the first accepted pack is number 0.
    return m_packCount++;
}

const char16_t* LocalizationManager::GetString(uint32_t id)
{
    char16_t* text = nullptr;
    if ((m_mode & kModeHashed) != 0) {
        const auto found = m_map.find(id);
        text = found != m_map.end() ? m_text + found->second.byteOffset / 2 : nullptr;
    } else if (m_stringCount != 0) {
        // Ids past the end clamp to the last entry: with 100 strings, id 500 reads entry 99, which
        // may be null.
        text = m_strings[std::min(id, m_stringCount - 1)];
    }
    if (text == nullptr && m_fallback != nullptr) {
        return m_fallback->GetString(id);
    }
    // The stored text is rewritten in place, so later calls find it already converted. The
    // fallback manager's own GetString converts the fallback texts.
    for (char16_t* c = text; c != nullptr && *c != 0; ++c) {
        if (*c == u'$' || *c == 0x00A3) {
            *c = kCurrencyGlyph;
        }
    }
    return text;
}

} // namespace Qorv::Localization
