/*
 * Tests the shared main bundle and the paths built from the platform's bundle directory. Covers
 * joining a resource name and type onto the static base path, and reading texts from the bundle
 * folder's Info.json. Each test opens a pool for the autoreleased strings these calls return and
 * points the bundle directory at a fixed folder. Teardown clears both the directory and the static
 * base path so one test's settings cannot reach the next.
 */
#include "ProbeObject.h"

#include "objects/runtime/dAutoPool.h"
#include "objects/runtime/dBundle.h"
#include "objects/runtime/dString.h"
#include "platform/os/StoragePaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using dCocoa::dBundle;
using dCocoa::dString;

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pool absorbs the autoreleased strings from Text() and the bundle's path methods.
        m_pPool = dCocoa::dAutoPool::_alloc_impl()->init();
        Platform::Os::StoragePaths::SetBundleDirectory("/opt/game/bundle");
    }
    void TearDown() override
    {
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        // m_sBasePath is static and the join test overwrites it, so it is reset here.
        dBundle::m_sBasePath.clear();
        m_pPool->release();
    }

    static dString* Text(const char* text) { return dString::stringWithUTF8String(text); }

    dCocoa::dAutoPool* m_pPool = nullptr;
};

TEST_F(BundleTest, TheMainBundleIsSharedUntilShutdown)
{
    dBundle* bundle = dBundle::mainBundle();
    EXPECT_EQ(dBundle::mainBundle(), bundle);
    // After shutdown, mainBundle builds a fresh instance of the same class instead of returning
    // nothing.
    dCocoa::shutdown_dBundle();
    dBundle* again = dBundle::mainBundle();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->runtimeClass(), dBundle::staticClass());
}

TEST_F(BundleTest, TheResourcePathEndsInTheGameFolder)
{
    dString* first = dBundle::mainBundle()->resourcePath();
    dString* second = dBundle::mainBundle()->versionResourcePath();
    // The resource path is the bundle directory with "/Vantry" appended.
    EXPECT_EQ(dCocoa::_TOSTL(first), "/opt/game/bundle/Vantry");
    // Each call returns a new string object, but both carry the same text.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isEqualToString(second));
}

TEST_F(BundleTest, PathForResourceJoinsNameAndType)
{
    struct Case {
        const char* base;
        const char* name;
        const char* type;
        const char* expected;
    };
    // Expected joins: a leading "/" on the name is not doubled, and a backslash-led name is
    // appended with no "/" inserted. An empty type adds no extension.
    const Case cases[] = {
        {"", "board", "png", "/board.png"},
        {"", "board", "x.png", "/board/x.png"},
        {"", "board", "", "/board"},
        {"/data", "/board", "png", "/data/board.png"},
        {"/data", "\\board", "", "/data\\board"},
        {"/data", "board", "png", "/data/board.png"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the static base path just before calling pathForResource.
        dBundle::m_sBasePath = c.base;
        EXPECT_EQ(
            dCocoa::_TOSTL(dBundle::mainBundle()->pathForResource(Text(c.name), Text(c.type))),
            c.expected)
            << c.base << " " << c.name << " " << c.type;
    }
}

TEST_F(BundleTest, TheInformationDictionaryIsTheBundlesInformationFile)
{
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("davivov-info-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Info.json") << R"({"CFBundleVersion": "2.5.1", "Build": 7})";
    Platform::Os::StoragePaths::SetBundleDirectory(folder.c_str());
    dBundle* bundle = dBundle::mainBundle();
    EXPECT_EQ(dCocoa::_TOSTL(bundle->objectForInfoDictionaryKey(Text("CFBundleVersion"))), "2.5.1");
    EXPECT_EQ(bundle->objectForInfoDictionaryKey(Text("CFBundleName")), nullptr);
    // "Build" holds a number, and only text entries come back, so the result is nullptr.
    EXPECT_EQ(bundle->objectForInfoDictionaryKey(Text("Build")), nullptr) << "texts only";
    std::filesystem::remove_all(folder);
}

} // namespace
