// The tutorial steps' bubbles with their points from the positions files:
// the bundle's own files, and small files that show how they are read.
#include "flow/TutorialManager.h"
#include "objects/PrefsFixture.h"
#include "services/AdManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using Qorv::VantryDavivov::AdManager;
using Qorv::VantryDavivov::TutorialManager;

// Fixture that sets the bundle directory and the ad setting each test needs and rebuilds the
// manager singleton through fresh, so each test reads the positions files anew; m_Dir comes from
// PrefsFixture.
class Tutorials : public PrefsFixture {
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        // AdManager is shared by all tests, so its flag is saved here and restored in TearDown.
        m_bAdsWere = AdManager::Get()->m_bEnabled;
        AdManager::Get()->m_bEnabled = true;
        Platform::Os::StoragePaths::SetBundleDirectory(DAVIVOV_BUNDLE_DIR);
        // Class 4 reads the sections these tests name "Large"; TearDown sets it back because one
        // test walks classes 1 to 5.
        TutorialManager::SetScreenSizeClass(4);
    }
    void TearDown() override
    {
        // Destroying the singleton keeps a manager built from this test's files from reaching the
        // next test.
        TutorialManager::Destroy();
        TutorialManager::SetScreenSizeClass(4);
        AdManager::Get()->m_bEnabled = m_bAdsWere;
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        PrefsFixture::TearDown();
    }

    // A bundle of our own holding `text` as the positions file `name`.
    void useBundle(const std::string& text, const char* name = "tutorial_positions.json")
    {
        const std::filesystem::path bundle = m_Dir / "bundle";
        write(bundle / "UIData" / name, text);
        // The member keeps the string whose c_str is handed on, so the buffer stays alive after
        // this call returns.
        m_Bundle = bundle.string();
        Platform::Os::StoragePaths::SetBundleDirectory(m_Bundle.c_str());
    }
    void write(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the manager reads it.
        std::ofstream(path) << text;
    }
    // A new instance reads the files under the size class, ad setting and bundle directory in
    // force at this moment, so every change must come before this call.
    static TutorialManager& fresh()
    {
        TutorialManager::Destroy();
        return *TutorialManager::GetInstance();
    }
    // Asks the current instance without rebuilding it.
    static size_t bubbles(int step)
    {
        return TutorialManager::GetInstance()->GetTutorialData(step)->size();
    }

    std::string m_Bundle;
    bool m_bAdsWere = false;
};

// One section per size class: the class, the entries, anything else, EndOfData.
static std::string Section(const char* sizeClass, const std::string& entries)
{
    // The Extra member holds a nested array, so the reader must skip a whole nested value to reach
    // EndOfData.
    return std::string("{\"SizeClass\": \"") + sizeClass + "\", \"Tutorials\": [" + entries
        + "], \"Extra\": {\"a\": [1, [2]]}, \"EndOfData\": \"x\"}";
}

TEST_F(Tutorials, TheBundledFilesPlaceEveryBubbleOfEveryStepInEverySizeClass)
{
    // Both ad settings are walked, since ads choose which positions file is read, and so is each
    // of the five size classes.
    for (const bool ads : {true, false}) {
        AdManager::Get()->m_bEnabled = ads;
        for (int sizeClass = 1; sizeClass <= 5; ++sizeClass) {
            TutorialManager::SetScreenSizeClass(sizeClass);
            TutorialManager& tutorials = fresh();
            for (int step = 0; step < TutorialManager::kSteps; ++step) {
                const TutorialManager::TutorialData* data = tutorials.GetTutorialData(step);
                ASSERT_NE(data, nullptr);
                EXPECT_FALSE(data->empty()) << "step " << step << " class " << sizeClass;
                for (const TutorialManager::Bubble& b : *data) {
                    // A point the file lacks would leave the bubble at the origin.
                    EXPECT_GT(b.x, 0.0f) << "step " << step << " class " << sizeClass;
                    EXPECT_GT(b.y, 0.0f) << "step " << step << " class " << sizeClass;
                    // -1 is what every bundled bubble carries for mascotFrame.
                    EXPECT_EQ(b.mascotFrame, -1);
                }
            }
        }
    }
}

TEST_F(Tutorials, OnlyTheFortySevenStepsHaveData)
{
    TutorialManager& tutorials = fresh();
    // Steps run from 0 to kSteps - 1; -1 and kSteps both fall outside and give null.
    EXPECT_EQ(tutorials.GetTutorialData(-1), nullptr);
    EXPECT_EQ(tutorials.GetTutorialData(TutorialManager::kSteps), nullptr);
    const TutorialManager::TutorialData* last = tutorials.GetTutorialData(46);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->size(), 2u);
    EXPECT_EQ((*last)[0].textId, 0x2463CF07u);
    EXPECT_EQ((*last)[1].textId, 0xBD6A9EBDu);
}

TEST_F(Tutorials, TheSizeClassesSectionIsReadAndNothingAfterItsEntries)
{
    // Three sections: Small first, then Large with four entries whose last names no step, then a
    // second Large.
    useBundle("[" + Section("Small", R"({"k": "kTutorialID_PassGo", "x": [1], "y": [2]})") + ","
        + Section("Large",
            R"({"k": "kTutorialID_Doubles", "x": [10, 30], "y": [20, 40]},
               {"k": "kTutorialID_PassGo", "x": [5], "y": [6]},
               {"k": "kTutorialID_PassGo", "x": [7], "y": [8]},
               {"k": "kTutorialID_NoSuchStep", "x": [1], "y": [1]})")
        + "," + Section("Large", R"({"k": "kTutorialID_Manage", "x": [1, 2], "y": [3, 4]})") + "]");
    TutorialManager& tutorials = fresh();
    // The points by index, the texts and styles from the step's own rows.
    const TutorialManager::TutorialData& doubles = *tutorials.GetTutorialData(5);
    ASSERT_EQ(doubles.size(), 2u);
    EXPECT_EQ(doubles[0].textId, 0x3CA26FE6u);
    EXPECT_EQ(doubles[1].textId, 0x4BA55F70u);
    // The second bubble takes the second value of each array, so it sits at (30, 40).
    EXPECT_EQ(doubles[1].x, 30.0f);
    EXPECT_EQ(doubles[1].y, 40.0f);
    // A key given twice adds its bubbles twice; the Small section is not read.
    const TutorialManager::TutorialData& passGo = *tutorials.GetTutorialData(7);
    // The two PassGo entries give one bubble each, at (5, 6) and (7, 8), in file order.
    ASSERT_EQ(passGo.size(), 2u);
    EXPECT_EQ(passGo[0].x, 5.0f);
    EXPECT_EQ(passGo[1].y, 8.0f);
    // The second Large section comes after the entries that were read.
    EXPECT_EQ(bubbles(13), 0u);
}

TEST_F(Tutorials, AFileWithoutTheSizeClassOrNoFileLeavesEveryStepEmpty)
{
    // First case: a file with only a Medium section. Second: no file, by pointing the bundle at a
    // folder this test never creates.
    const std::string cases[] = {
        "[" + Section("Medium", R"({"k": "kTutorialID_PassGo", "x": [1], "y": [2]})") + "]",
        "",
    };
    for (const std::string& text : cases) {
        if (text.empty()) {
            Platform::Os::StoragePaths::SetBundleDirectory((m_Dir / "empty").c_str());
        } else {
            useBundle(text);
        }
        TutorialManager& tutorials = fresh();
        // Every step is still non-null, only empty.
        for (int step = 0; step < TutorialManager::kSteps; ++step)
            EXPECT_TRUE(tutorials.GetTutorialData(step)->empty()) << step;
    }
}

TEST_F(Tutorials, BrokenFilesKeepWhatWasReadBeforeTheFault)
{
    struct Case {
        const char* name;
        std::string text;
        size_t passGoBubbles;
    };
    const std::string good = R"({"k": "kTutorialID_PassGo", "x": [1], "y": [2]})";
    // In "cut short" the opening is 38 characters and the entry 47, so the cut at 90 falls after
    // the one complete entry and it is kept; a bad value in a later entry or a later non-object
    // entry also keeps the earlier one.
    const Case cases[] = {
        {"cut short", "[" + Section("Large", good).substr(0, 90), 1},
        {"text for a number",
            "[" + Section("Large", good + R"(, {"k": "kTutorialID_Build", "x": ["a"], "y": [1]})")
                + "]",
            1},
        {"an entry not an object", "[" + Section("Large", good + ", 7") + "]", 1},
        {"no array of sections", Section("Large", good), 0},
        {"a number for the size class", R"([{"SizeClass": 4, "Tutorials": []}])", 0},
        {"a key of 60 characters",
            "["
                + Section("Large",
                    R"({"k": "kTutorialID_PassGoxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "x": [1], "y": [2]})")
                + "]",
            0},
        {"not JSON", "\x01\xff{[", 0},
    };
    for (const Case& c : cases) {
        useBundle(c.text);
        // A 60-character key, a number for SizeClass, a top level that is not an array and bytes
        // that are not JSON all yield zero bubbles.
        EXPECT_EQ(fresh().GetTutorialData(7)->size(), c.passGoBubbles) << c.name;
    }
}

TEST_F(Tutorials, FewerPointsThanBubblesLeaveTheRestAtTheOrigin)
{
    useBundle(
        "[" + Section("Large", R"({"k": "kTutorialID_Build", "x": [10, 20], "y": [30]})") + "]");
    // Build is step 17 and has three bubbles, but its x array has two values and its y array one.
    const TutorialManager::TutorialData& build = *fresh().GetTutorialData(17);
    ASSERT_EQ(build.size(), 3u);
    EXPECT_EQ(build[0].y, 30.0f);
    EXPECT_EQ(build[1].x, 20.0f);
    EXPECT_EQ(build[1].y, 0.0f); // no y value
    EXPECT_EQ(build[2].x, 0.0f); // no point at all
}

TEST_F(Tutorials, TheDownloadedFileComesFirstAndAdsChooseTheFile)
{
    const std::string fromBundle
        = "[" + Section("Large", R"({"k": "kTutorialID_PassGo", "x": [1], "y": [1]})") + "]";
    const std::string downloaded = "["
        + Section("Large",
            R"({"k": "kTutorialID_PassGo", "x": [2], "y": [2]}, {"k": "kTutorialID_PassGo", "x": [2], "y": [2]})")
        + "]";
    struct Case {
        bool ads;
        bool download;
        size_t bubbles;
    };
    // Each ad setting with and without a download; the downloaded file has two PassGo entries and
    // the bundled one has one, so the count tells which file was read.
    const Case cases[] = {{true, false, 1}, {true, true, 2}, {false, false, 1}, {false, true, 2}};
    for (const Case& c : cases) {
        AdManager::Get()->m_bEnabled = c.ads;
        const char* name = c.ads ? "tutorial_positions.json" : "tutorial_positions_noads.json";
        // Files from the previous case are removed so they cannot be read in this one.
        std::filesystem::remove_all(m_Dir / "Downloads");
        std::filesystem::remove_all(m_Dir / "bundle");
        // The other file holds nothing for the class: reading it would leave the step empty.
        useBundle("[]", c.ads ? "tutorial_positions_noads.json" : "tutorial_positions.json");
        useBundle(fromBundle, name);
        if (c.download)
            write(m_Dir / "Downloads" / "UIData" / name, downloaded);
        TutorialManager& tutorials = fresh();
        EXPECT_EQ(tutorials.GetTutorialData(7)->size(), c.bubbles) << c.ads << c.download;
        // Two candidate paths are kept, the Downloads one first, whether or not that file exists.
        ASSERT_EQ(tutorials.GetJsonFilePaths().size(), 2u);
        EXPECT_EQ(
            tutorials.GetJsonFilePaths()[0], (m_Dir / "Downloads" / "UIData" / name).string());
    }
}
