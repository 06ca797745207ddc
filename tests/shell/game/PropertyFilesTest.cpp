/*
 * Checks the game application's two property files on disk. The save game is read from, and
 * rewritten whole to, a file in the app data directory: names come back lower-cased, four fixed
 * entries are set on every write, and a failed replace is reported. The application ini in the
 * bundle directory is read in sections chosen by the device module's platform and name. Each
 * fixture builds a GameApplication with no owner; the ini fixture also starts a system and hands
 * the application its device module.
 */
#include "shell/game/GameApplication.h"

#include "files/ini/IniFile.h"
#include "shell/framework/FrameworkFixture.h"
#include "shell/framework/device/Device.h"
#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/framework/power/FrameworkServices.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Qorv::VantryDavivov::GameApplication;
using ::testing::ElementsAre;
using ::testing::Pair;

// The file LoadSaveGame and WriteSaveGame use: kSaveGameFilename inside the app data directory.
std::filesystem::path SaveFile()
{
    return std::filesystem::path(Qorv::Brisel::GetAppDataDirectory().c_str())
        / Qorv::VantryDavivov::kSaveGameFilename;
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    // The temporary stream opens in binary mode and truncates any file already there, so each test
    // starts from exactly this text.
    std::ofstream(path, std::ios::binary) << text;
}

// The "SaveGameData" entries of the file as written, in file order.
std::vector<std::pair<std::string, std::string>> SavedEntries()
{
    Qorv::IO::IniFile ini;
    ini.SetPath(SaveFile().c_str());
    ini.Open(Qorv::IO::kAccessRead);
    std::vector<std::pair<std::string, std::string>> entries;
    // Each UTF-16 name and value is narrowed one unit at a time into a std::string, so only ASCII
    // text reads back faithfully here; the non-ASCII test checks through LoadSaveGame instead.
    ini.EnumEntries(
        u"SaveGameData",
        [](const char16_t* name, const char16_t* value, void* context) {
            auto* out = static_cast<std::vector<std::pair<std::string, std::string>>*>(context);
            out->emplace_back(std::string(name, name + std::char_traits<char16_t>::length(name)),
                std::string(value, value + std::char_traits<char16_t>::length(value)));
            return true;
        },
        &entries);
    return entries;
}

class SaveGameFileTest : public ::testing::Test {
protected:
    // Declared before the application, so it is built before it and torn down after it.
    FrameworkTest::TempBundle mBundle;
    GameApplication mApplication {nullptr};
};

TEST_F(SaveGameFileTest, EntriesComeBackLowerCasedWithTheFourFixedOnesAdded)
{
    WriteText(SaveFile(),
        "[Other]\nKept=no\n\n[SaveGameData]\nLives=7\nHarbour Pilot=Yes please\nGold=12\n");
    mApplication.LoadSaveGame();
    EXPECT_STREQ(mApplication.GetSaveGameProperties().GetProperty("lives"), "7");

    ASSERT_TRUE(mApplication.WriteSaveGame());
    // Gold and lives take the fixed values over the loaded 12 and 7, and game level and inventory
    // are added. Harbour pilot keeps its value's case while its name is lower-cased.
    EXPECT_THAT(SavedEntries(),
        ElementsAre(Pair("game level", "5"), Pair("gold", "20000"),
            Pair("harbour pilot", "Yes please"),
            Pair("inventory", "Sword of Hurting, Bag of Shopping, Stick of Poking"),
            Pair("lives", "3")));
    std::ifstream in(SaveFile());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("Other"), std::string::npos) << "the file is rewritten whole";
    EXPECT_FALSE(std::filesystem::exists(SaveFile().string() + ".tmp"));
}

TEST_F(SaveGameFileTest, WithoutAFileTheSetStartsEmptyAndTheSaveCreatesIt)
{
    mApplication.LoadSaveGame();
    EXPECT_TRUE(mApplication.GetSaveGameProperties().GetPropertyMap().empty());

    ASSERT_TRUE(mApplication.WriteSaveGame());
    // Four: only the fixed entries, since nothing was loaded.
    EXPECT_EQ(SavedEntries().size(), 4u);
}

TEST_F(SaveGameFileTest, ASaveThatCannotReplaceTheFileReportsItAndLeavesNoTemporaryFile)
{
    // A non-empty directory at the save path, which the write cannot replace.
    std::filesystem::create_directories(SaveFile() / "in-the-way");

    EXPECT_FALSE(mApplication.WriteSaveGame());
    EXPECT_TRUE(std::filesystem::is_directory(SaveFile() / "in-the-way"));
    EXPECT_FALSE(std::filesystem::exists(SaveFile().string() + ".tmp"));
}

TEST_F(SaveGameFileTest, TextOutsideAsciiKeepsItsCharacters)
{
    // The section header is all lower case here, and the load still finds it.
    WriteText(SaveFile(), "[savegamedata]\nLotse=Überfahrt nach Kessary\n");
    mApplication.LoadSaveGame();
    EXPECT_STREQ(
        mApplication.GetSaveGameProperties().GetProperty("lotse"), "Überfahrt nach Kessary");
    ASSERT_TRUE(mApplication.WriteSaveGame());
    // Clearing first makes the second check read the value back from the file rather than from
    // memory.
    mApplication.GetSaveGameProperties().Clear();
    mApplication.LoadSaveGame();
    EXPECT_STREQ(
        mApplication.GetSaveGameProperties().GetProperty("lotse"), "Überfahrt nach Kessary");
}

class ApplicationIniTest : public ::testing::Test {
protected:
    ApplicationIniTest()
    {
        mSystem->GetProperties().AddProperty(Qorv::Brisel::kPropertyDeviceName, "chart-table");
        // Instance 0 of the device module the system was started with; the destructor releases
        // this same reference.
        mDevice = static_cast<Qorv::Brisel::IDevice*>(
            mSystem->GetModuleManager()->GetModule(Qorv::Brisel::Device::kTypeId, 0));
        mApplication.SetDeviceModule(mDevice);
    }
    ~ApplicationIniTest() override { mSystem->GetModuleManager()->ReleaseModule(mDevice); }

    void WriteIni(const std::string& text)
    {
        WriteText(std::filesystem::path(Platform::Os::StoragePaths::BundleDirectory())
                / "GameApplication.ini",
            text);
    }

    FrameworkTest::StartedSystem mSystem {Qorv::Brisel::RegisterDeviceModule};
    Qorv::Brisel::IDevice* mDevice = nullptr;
    GameApplication mApplication {nullptr};
};

TEST_F(ApplicationIniTest, WithoutTheFileTheGlEs2ContextIsAskedFor)
{
    mApplication.LoadProperties();
    EXPECT_TRUE(mApplication.GetApplicationProperties().GetPropertyMap().empty());
    EXPECT_FALSE(mApplication.GetApplicationProperties().GetPropertyAsBool("useOGLES2011"));
}

TEST_F(ApplicationIniTest, SectionsApplyByTheDevicesPlatformAndName)
{
    ASSERT_NE(mDevice, nullptr);
    // [default] sets all three keys. The platform section matching this device sets HarbourLights
    // to 3, and the chart-table section sets Tide. The galley section names another device and
    // does not apply.
    WriteIni("[default]\nuseOGLES2011 = false\nHarbourLights = 2\nTide = low\n"
             "[platform: phone, linux]\nHarbourLights = 3\n"
             "[device: chart-table]\nTide = high\n"
             "[device: galley]\nuseOGLES2011 = true\n");
    mApplication.LoadProperties();

    const auto& properties = mApplication.GetApplicationProperties();
    EXPECT_FALSE(properties.GetPropertyAsBool("useOGLES2011"));
    // Keys are looked up lower-cased, as they are stored.
    EXPECT_EQ(properties.GetPropertyAsInt("harbourlights"), 3);
    EXPECT_STREQ(properties.GetProperty("tide"), "high");
}

} // namespace
