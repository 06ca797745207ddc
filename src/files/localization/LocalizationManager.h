#pragma once
// Localised texts by 32-bit string id. The manager picks one of twelve
// languages from the device, loads binary packs "strings_<code>.dat" for it
// and answers GetString(id) with UTF-16 text. Packs add up: a later pack
// replaces earlier strings with the same id. Packs carrying ids ("hashed")
// share one text buffer; once one is loaded, every later pack joins it
// (a pack without ids then defines ids 0..N-1). Packs without ids before
// that fill a table where string i has id i. Every pack read from a file
// brings the fallback language's ("en_gb") pack of the same place along, kept
// apart: an id the current language's packs lack answers with its text.
// Main thread only, no locks.

#include "core/allocator/ICoreAllocator.h"
#include "files/localization/ILanguageSource.h"
#include "files/localization/LinkedList.h"
#include "files/localization/StringPack.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Qorv::Localization {

class StringPackView;

class LocalizationManager {
public:
    static constexpr unsigned kModeLoaded = 1; // a pack was loaded
    static constexpr unsigned kModeHashed = 2; // packs with ids are in use
    static constexpr char16_t kCurrencyGlyph = 0x221E;

    // The singleton, created on first use with these arguments (later calls
    // ignore them): chooses the language and loads the preload folder's
    // pack. Null device: the host's language; null allocator: the default.
    // Null only when the manager cannot be allocated.
    static LocalizationManager* GetInstance(ILanguageSource* device,
        Allocator::ICoreAllocator* allocator, const char* stringsFolder, const char* preloadFolder);
    // The singleton, or null before the first GetInstance.
    static LocalizationManager* GetInstance();
    // Removes every pack, frees the buffers and deletes the singleton.
    static void Destroy();

    // As GetInstance, for an instance of one's own. Folders are relative to
    // the bundle's resource directory and end with '/'; either may be null.
    LocalizationManager(ILanguageSource* device, Allocator::ICoreAllocator* allocator,
        const char* stringsFolder, const char* preloadFolder);
    ~LocalizationManager();
    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    // Index of the current language, 0..11 (see LanguageTable.h).
    int GetLanguage() const { return m_language; }
    // Code of the current language ("en_gb"...).
    const char* GetLanguageCode() const;

    // Loads the pack of the default strings folder.
    int LoadStrings();
    // With `format`: the file whose path is `format` with the language code
    // in place of its "%s" ("%%" is a percent sign; nothing else is
    // converted). Else: bundle resource directory + `folder` +
    // "strings_<code>.dat". Returns the new pack's number, or the current
    // pack count when the file cannot be read or is refused. Unless the
    // language is the fallback one, the fallback language's file of the same
    // place is read too (a missing one is no error) for GetString's fallback.
    int LoadStrings(const char* folder, const char* format);
    // Adds a pack of `size` bytes held by the caller (who frees it after).
    // Returns its pack number, or -1 when the pack is refused (damaged
    // header, counts or offsets) or memory runs out; nothing changes then.
    int AddStrings(const uint8_t* pack, uint32_t size);
    // Removes a hashed pack's text and the ids it still defines, and the
    // fallback texts loaded with it; ignores null and packs not loaded here.
    void RemoveStrings(StringPack* pack);
    // The loaded hashed pack with this number, or null.
    StringPack* FindPack(int number) const;

    // Text of `id`, owned by the manager (valid until a pack is added or
    // removed), or null. "$" and U+00A3 in it become U+221E, the glyph the
    // fonts draw as the rule set's currency sign. Without ids, the table
    // entry min(id, count - 1). An id no pack of the current language
    // defines gets the text of the fallback language's packs read with them.
    const char16_t* GetString(uint32_t id);

    unsigned GetMode() const { return m_mode; }
    // Number of packs added so far (the next pack number).
    int GetPackCount() const { return m_packCount; }

private:
    struct Entry {
        uint32_t byteOffset; // into m_text
        StringPack* pack;
    };
    struct Cut {
        uint32_t start; // code unit
        uint32_t length; // code units, terminator included
    };

    struct FallbackPack {
        int number; // the current language's pack
        int fallbackNumber; // its fallback pack, in m_fallback
    };

    // The store of fallback-language texts: its language is fixed, it has no
    // folders and no fallback of its own.
    LocalizationManager(int language, Allocator::ICoreAllocator* allocator);

    void SetSupportedLanguage();
    // Reads the fallback language's pack of this place into m_fallback;
    // its pack number, or -1 when there is none.
    int LoadFallbackStrings(const char* folder, const char* format);
    bool ReadLanguageFile(const std::string& path, uint8_t*& data, uint32_t& size);
    std::string PackPath(const char* folder, const char* format) const;

    bool AddIndexed(const StringPackView& view);
    char16_t* CopyString(const StringPackView& view, uint32_t i);
    bool GrowTable(uint32_t count);
    void ClearIndexed();

    bool AddHashed(const StringPackView& view);
    StringPack* NewPack(const StringPackView& view);
    bool ReserveText(uint32_t units);
    void CutRedefined(const StringPack& pack);
    void DropId(StringPack* owner, uint32_t id);
    void ApplyCuts(Cut* cuts, size_t count);
    void AppendRun(const StringPackView& view, StringPack& pack);
    void FreePack(StringPack* pack);
    void ClearHashed();

    ILanguageSource* m_device;
    Allocator::ICoreAllocator* m_allocator;
    std::string m_stringsFolder;
    std::string m_preloadFolder;
    int m_language = -1;
    unsigned m_mode = 0;
    int m_packCount = 0;

    // Hashed mode: id -> string in the shared buffer of m_textLength units.
    std::unordered_map<uint32_t, Entry> m_map;
    char16_t* m_text = nullptr;
    uint32_t m_textLength = 0;
    uint32_t m_textCapacity = 0;
    Utils::LinkedList<StringPack> m_packs;

    // Indexed mode: m_stringCount strings, each an owned copy (or null).
    char16_t** m_strings = nullptr;
    uint32_t m_stringCount = 0;

    // Fallback-language texts of the places packs were read from; null
    // until the first is read (and always for the fallback language).
    LocalizationManager* m_fallback = nullptr;
    std::vector<FallbackPack> m_fallbackPacks;

    static LocalizationManager* s_instance;
};

} // namespace Qorv::Localization
