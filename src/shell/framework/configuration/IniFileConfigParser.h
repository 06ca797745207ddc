#pragma once
// Turns an INI configuration file into properties. Sections are typed by
// their name: "default" always applies; "platform: a, b" applies when one of
// the items is the platform name and "device: x" when one is the device name
// (lower-cased comparisons). The matching sets are applied default, then
// platform, then device, each over what the target held before. Main thread
// only: the helpers' temporary strings use one process-wide allocator.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/main/Properties.h"

#include <map>
#include <set>
#include <string>

namespace Qorv::IO {
class IStream;
}

namespace Qorv::Brisel {

using ConfigString = Properties::String;
using SectionParameterSet
    = std::set<ConfigString, std::less<ConfigString>, CoreStlAllocator<ConfigString>>;
using SectionNameMap = std::map<ConfigString, ConfigString, std::less<ConfigString>,
    CoreStlAllocator<std::pair<const ConfigString, ConfigString>>>;

// The type of a section name: the text before the first ':', blanks stripped.
ConfigString GetSectionTypeFromSectionName(const char* name);
// Adds the items after the first ':' (comma-separated, stripped, lower-cased).
void GetSectionNameParameters(const char* name, SectionParameterSet& items);
// True when the lower-cased `name` is one of the items.
bool HasSectionParameter(const SectionParameterSet& items, const char* name);
// The INI reader's enumeration callbacks; `context` is the parser's state.
bool EnumSectionNamesCallback(const char16_t* name, const char16_t* value, void* context);
bool EnumSectionPropertiesCallback(const char16_t* name, const char16_t* value, void* context);

class IniFileConfigParser {
public:
    explicit IniFileConfigParser(Allocator::ICoreAllocator* allocator);
    virtual ~IniFileConfigParser() = default;

    // Reads the stream and applies its matching sections to `target`.
    void Parse(
        IO::IStream* stream, Properties& target, const char* platformName, const char* deviceName);

private:
    void CollectSection(void* iniFile, const ConfigString& name, Properties& into);

    Allocator::ICoreAllocator* mAllocator;
    // Lower-cased, stripped section names, each with its spelling in the file
    // (blanks around it included), through which the reader finds it.
    SectionNameMap mSectionNames;
    Properties mDefault;
    Properties mPlatform;
    Properties mDevice;
};

} // namespace Qorv::Brisel
