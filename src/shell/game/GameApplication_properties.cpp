// The module's property files: the bundle's "GameApplication.ini" and the
// player's "SaveGameData.ini".
#include "shell/game/GameApplication.h"

#include "core/stdc/StringConversion.h"
#include "core/trace/TracePoint.h"
#include "files/ini/FileReplacement.h"
#include "files/ini/IniFile.h"
#include "files/io/AssetStream.h"
#include "files/io/FileStream.h"
#include "files/io/MemoryStream.h"
#include "shell/framework/configuration/IniFileConfigParser.h"
#include "shell/framework/device/IDevice.h"
#include "shell/framework/power/FrameworkServices.h"

#include <string>

namespace Qorv::VantryDavivov {

namespace {

// The UTF-16 form of the section name, for entry enumeration; writing uses the narrow
// kSaveGameSection.
constexpr const char16_t* kSaveGameSection16 = u"SaveGameData";

// Placeholder entries that every save adds. They mean nothing to this game,
// but they have always been written and readers of the file may expect
// them, so they stay.
constexpr const char* kSaveGameLevel = "Game Level";
constexpr int kSaveGameLevelValue = 5;
constexpr const char* kSaveGameLives = "Lives";
constexpr int kSaveGameLivesValue = 3;
constexpr const char* kSaveGameGold = "Gold";
constexpr int kSaveGameGoldValue = 20000;
constexpr const char* kSaveGameInventory = "Inventory";
constexpr const char* kSaveGameInventoryValue
    = "Sword of Hurting, Bag of Shopping, Stick of Poking";

// Converts to UTF-8 in two passes. The first Strlcpy, with no buffer and capacity 0, sizes the
// result; the second fills it.
std::string Narrow(const char16_t* text)
{
    const int length = StdC::Strlcpy(static_cast<char*>(nullptr), text, 0, size_t(-1));
    // A length of 0 or less gives an empty string.
    if (length <= 0)
        return std::string();
    std::string narrow(size_t(length), '\0');
    // The capacity counts the terminator, which std::string keeps past size(): "abc" gets 3
    // characters and capacity 4.
    StdC::Strlcpy(narrow.data(), text, narrow.size() + 1, size_t(-1));
    return narrow;
}

// The save-data file's path; empty when there is no application-data directory.
std::string SaveGamePath()
{
    const IO::Path::PathString8 directory = Brisel::GetAppDataDirectory();
    // Callers treat the empty path as "no file".
    if (directory.empty())
        return std::string();
    // No separator is inserted between the directory and the file name.
    return std::string(directory.c_str()) + kSaveGameFilename;
}

} // namespace

bool GameApplication::EnumSectionPropertiesCallback(
    const char16_t* name, const char16_t* value, void* properties)
{
    // Both narrowed strings are temporaries that live only until AddProperty returns.
    static_cast<Brisel::Properties*>(properties)
        ->AddProperty(Narrow(name).c_str(), Narrow(value).c_str());
    // Returning true keeps the enumeration going over every entry.
    return true;
}

void GameApplication::LoadProperties()
{
    IO::Path::PathString8 path = Brisel::GetAppBundledResourceDirectory();
    path.append(kModuleName);
    path.append(".ini");
    IO::AssetStream stream(path.c_str(), IO::AssetStream::kModeFile, mAllocator);
    // When the file is missing, the method returns before the allocator is set or anything is
    // parsed.
    if (!stream.Open())
        return;
    mApplicationProperties.SetAllocator(mAllocator);
    Brisel::IniFileConfigParser parser(mAllocator);
    // The platform and device names select the sections; without a device module both are null.
    parser.Parse(&stream, mApplicationProperties, mDevice ? mDevice->GetPlatformName() : nullptr,
        mDevice ? mDevice->GetName() : nullptr);
    stream.Close();
}

void GameApplication::LoadSaveGame()
{
    // The allocator is set even when no file exists, so that WriteSaveGame's later additions can
    // use it.
    mSaveGameProperties.SetAllocator(mAllocator);
    const std::string path = SaveGamePath();
    IO::FileStream stream(path.c_str());
    // Only an existing file is opened, and only for reading.
    if (path.empty() || !stream.Open(IO::kAccessRead, IO::kOpenExisting, 1, 0))
        return;
    IO::IniFile ini(&stream, mAllocator);
    // A failed INI open skips the enumeration, but both Close calls still run.
    if (ini.Open(IO::kAccessRead))
        ini.EnumEntries(kSaveGameSection16, EnumSectionPropertiesCallback, &mSaveGameProperties);
    ini.Close();
    stream.Close();
}

bool GameApplication::WriteSaveGame()
{
    // The four fixed entries are added on every write, before the path is checked.
    mSaveGameProperties.AddProperty(kSaveGameLevel, kSaveGameLevelValue);
    mSaveGameProperties.AddProperty(kSaveGameLives, kSaveGameLivesValue);
    mSaveGameProperties.AddProperty(kSaveGameGold, kSaveGameGoldValue);
    mSaveGameProperties.AddProperty(kSaveGameInventory, kSaveGameInventoryValue);
    const std::string path = SaveGamePath();
    // Without an application-data directory the result is false, although the fixed entries have
    // already been added.
    if (path.empty())
        return false;
    // The whole file is built in memory first, and resizing lets the stream grow with each entry.
    IO::MemoryStream text;
    text.SetOption(IO::MemoryStream::kOptionResizeEnabled, 1);
    IO::IniFile ini(&text, mAllocator);
    if (!ini.Open(IO::kAccessReadWrite))
        return false;
    for (const auto& [name, value] : mSaveGameProperties.GetPropertyMap()) {
        // An entry that cannot be written is logged and left out; the other entries are still
        // written, and the save can still succeed.
        if (!ini.WriteEntry(kSaveGameSection, name.c_str(), value.c_str()))
            QORV_TRACE_ERROR("Game", "%s: entry \"%s\" cannot be written; left out",
                kSaveGameFilename, name.c_str());
    }
    ini.Close();
    // The file is replaced in one step, so a failure leaves the previous file in place and returns
    // false.
    if (!IO::ReplaceFileContents(path.c_str(), text.GetData(), text.GetSize())) {
        QORV_TRACE_ERROR("Game", "cannot write %s; the previous file is kept", path.c_str());
        return false;
    }
    return true;
}

} // namespace Qorv::VantryDavivov
