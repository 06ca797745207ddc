/*
 * Gives each catalogue test a temporary bundle with a ResourceFolder and a download folder, and
 * points the ResourceManager's download-root and game-type hooks at this fixture's statics. A test
 * writes set files, calls Refreshed to rescan, and then queries the shared catalogue. The
 * destructor unhooks both and clears the catalogue.
 */
#pragma once
// A temporary bundle and download folder holding asset sets, and the
// catalogue rebuilt over them.

#include "shell/catalogue/ResourceManager.h"
#include "shell/framework/FrameworkFixture.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace CatalogueTest {

class CatalogueFixture : public ::testing::Test {
protected:
    using ResourceManager = Qorv::VantryDavivov::ResourceManager;

    CatalogueFixture()
    {
        // The trailing slash matters: tests compare set folders against sDownloadRoot with a
        // relative path appended.
        sDownloadRoot = (mBundle.Path() / "data" / "download").string() + "/";
        // The hooks are captureless lambdas, so they can read only statics; that is why
        // sDownloadRoot and sGameType are static rather than members.
        ResourceManager::sGetRootDownloadDir = [] { return sDownloadRoot.c_str(); };
        ResourceManager::sGetGameType = [] { return sGameType; };
        sGameType = 0;
    }
    ~CatalogueFixture() override
    {
        ResourceManager::sGetRootDownloadDir = nullptr;
        ResourceManager::sGetGameType = nullptr;
        // The catalogue from Get is shared by all tests, so it is emptied here to keep one test's
        // sets out of the next.
        ResourceManager::Get()->ClearResources();
    }

    // Writes `text` to `relative` under the bundle's "ResourceFolder/".
    void WriteBundle(const std::string& relative, const std::string& text)
    {
        Write(mBundle.Path() / "ResourceFolder" / relative, text);
    }
    void WriteDownload(const std::string& relative, const std::string& text)
    {
        Write(std::filesystem::path(sDownloadRoot) / "ResourceFolder" / relative, text);
    }
    // A bundle set with a definition naming it.
    void AddBundleSet(const std::string& category, const std::string& name)
    {
        WriteBundle(category + "/" + name + "/AssetSetDefinition.json",
            "{\"Origin\": \"bundle\", \"Label\": \"" + name + "\"}");
    }

    ResourceManager& Refreshed()
    {
        ResourceManager::Get()->Refresh();
        return *ResourceManager::Get();
    }

    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        // Binary mode writes the bytes exactly as given, which the byte-level pack and listing
        // files written through WriteBundle depend on.
        std::ofstream(path, std::ios::binary) << text;
    }

    static inline std::string sDownloadRoot;
    static inline int sGameType = 0;
    FrameworkTest::TempBundle mBundle;
};

} // namespace CatalogueTest
