/*
 * Reads an INI stream through the INI reader, sorts its sections into default, platform and device
 * sets, and then copies these into the target in that order. Section names are first gathered into
 * a map keyed by their lower-cased, stripped form; the map orders them alphabetically and keeps
 * each one's spelling in the file. The entries of each kept section are then read back through
 * that spelling. Names and values from the reader arrive as UTF-16 and are narrowed to char
 * strings. All temporary strings use one file-wide allocator, set by whichever parser was
 * constructed last.
 */
#include "shell/framework/configuration/IniFileConfigParser.h"

#include "core/stdc/StringConversion.h"
#include "files/ini/IniFile.h"

#include <cctype>
#include <cstring>

namespace Qorv::Brisel {

namespace {

Allocator::ICoreAllocator* gTemporaryAllocator = nullptr;

CoreStlAllocator<char> Temporary()
{
    return CoreStlAllocator<char>(gTemporaryAllocator);
}

ConfigString Narrow(const char16_t* text)
{
    ConfigString result(Temporary());
    // The first call has no buffer and is used only to learn the converted length; a zero or
    // negative result leaves the string empty, and the second call gets one more unit of room for
    // the terminator.
    const int length = StdC::Strlcpy(static_cast<char*>(nullptr), text, 0, size_t(-1));
    if (length > 0) {
        result.resize(size_t(length));
        StdC::Strlcpy(result.data(), text, size_t(length) + 1, size_t(-1));
    }
    return result;
}

ConfigString Stripped(const char* begin, const char* end)
{
    // Only spaces and tabs are stripped; for example, "  platform : ios" cut at the ':' gives
    // "platform".
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    return ConfigString(begin, end, Temporary());
}

ConfigString Lowered(ConfigString text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// What an entry enumeration adds to.
struct EntrySink {
    Properties* mTarget;
};

} // namespace

ConfigString GetSectionTypeFromSectionName(const char* name)
{
    const char* colon = std::strchr(name, ':');
    // With no ':' the whole name is the type, so "default" gives "default" and "platform: ios,
    // tvos" gives "platform".
    return Stripped(name, colon ? colon : name + std::strlen(name));
}

void GetSectionNameParameters(const char* name, SectionParameterSet& items)
{
    const char* at = std::strchr(name, ':');
    if (at == nullptr)
        return;
    // Items are split at every comma up to the end, so "a,,b" or a bare "platform:" also inserts
    // an empty item.
    for (++at;;) {
        const char* comma = std::strchr(at, ',');
        const char* end = comma ? comma : at + std::strlen(at);
        items.insert(Lowered(Stripped(at, end)));
        if (comma == nullptr)
            return;
        at = comma + 1;
    }
}

bool HasSectionParameter(const SectionParameterSet& items, const char* name)
{
    // A null name is treated as empty, so it matches only an empty item.
    return items.count(Lowered(ConfigString(name ? name : "", Temporary()))) != 0;
}

bool EnumSectionNamesCallback(const char16_t* name, const char16_t*, void* context)
{
    auto* names = static_cast<SectionNameMap*>(context);
    const ConfigString narrow = Narrow(name);
    // Because emplace keeps an existing key, when two sections differ only in case or surrounding
    // blanks, only the first spelling enumerated is kept.
    names->emplace(Lowered(Stripped(narrow.c_str(), narrow.c_str() + narrow.size())), narrow);
    return true;
}

bool EnumSectionPropertiesCallback(const char16_t* name, const char16_t* value, void* context)
{
    static_cast<EntrySink*>(context)->mTarget->AddProperty(
        Narrow(name).c_str(), Narrow(value).c_str());
    return true;
}

IniFileConfigParser::IniFileConfigParser(Allocator::ICoreAllocator* allocator)
    : mAllocator(allocator)
    , mSectionNames(CoreStlAllocator<std::pair<const ConfigString, ConfigString>>(allocator))
    , mDefault(allocator)
    , mPlatform(allocator)
    , mDevice(allocator)
{
    // Every new parser replaces the shared allocator that the helpers use.
    gTemporaryAllocator = allocator;
}

void IniFileConfigParser::CollectSection(void* iniFile, const ConfigString& name, Properties& into)
{
    const int length = StdC::Strlcpy(static_cast<char16_t*>(nullptr), name.c_str(), 0, size_t(-1));
    // If the name cannot be converted, the section is skipped silently.
    if (length < 0)
        return;
    std::u16string wide(size_t(length), u'\0');
    StdC::Strlcpy(wide.data(), name.c_str(), size_t(length) + 1, size_t(-1));
    EntrySink sink {&into};
    static_cast<IO::IniFile*>(iniFile)->EnumEntries(
        wide.c_str(), EnumSectionPropertiesCallback, &sink);
}

void IniFileConfigParser::Parse(
    IO::IStream* stream, Properties& target, const char* platformName, const char* deviceName)
{
    IO::IniFile ini(stream, mAllocator);
    ini.SetOption(IO::IniFile::kOptionKeepOpen, 1);
    ini.EnumSections(EnumSectionNamesCallback, &mSectionNames);
    for (const auto& [name, spelling] : mSectionNames) {
        const ConfigString type = GetSectionTypeFromSectionName(name.c_str());
        SectionParameterSet items {CoreStlAllocator<ConfigString>(mAllocator)};
        GetSectionNameParameters(name.c_str(), items);
        // The type comes from the lower-cased key, so "Default" or "PLATFORM: iOS" also match; a
        // null platform or device name matches only an empty item.
        if (type == "default")
            CollectSection(&ini, spelling, mDefault);
        else if (type == "platform" && HasSectionParameter(items, platformName))
            CollectSection(&ini, spelling, mPlatform);
        else if (type == "device" && HasSectionParameter(items, deviceName))
            CollectSection(&ini, spelling, mDevice);
    }
    // Copied in this fixed order no matter where the sections stand in the file.
    for (const Properties* set : {&mDefault, &mPlatform, &mDevice}) {
        for (const auto& [key, value] : set->GetPropertyMap())
            target.AddProperty(key.c_str(), value.c_str());
    }
    ini.Close();
    // Cleared so the same parser can Parse another stream without carrying over sections or
    // entries.
    mSectionNames.clear();
    mDefault.Clear();
    mPlatform.Clear();
    mDevice.Clear();
}

} // namespace Qorv::Brisel
