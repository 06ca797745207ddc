#pragma once
// Asset sets written into a temporary bundle for the content manager, with
// helpers that build pack and listing bytes field by field.

#include "engine/txfile/TXFileManager.h"
#include "shell/catalogue/CatalogueFixture.h"
#include "shell/content/ContentManager.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ContentTest {

using Bytes = std::string;

inline void Put16(Bytes& b, uint32_t v)
{
    b.push_back(char(v & 0xff));
    b.push_back(char((v >> 8) & 0xff));
}

inline void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

// A token pack head (version, effect ids) followed by `rest`.
inline Bytes TokenPack(uint16_t version, const std::vector<uint32_t>& effects, Bytes rest = "def")
{
    Bytes b;
    Put16(b, version);
    Put16(b, uint32_t(effects.size()));
    for (uint32_t id : effects)
        Put32(b, id);
    return b + rest;
}

// A particle listing with the given entries.
inline Bytes Listing(const std::vector<std::pair<uint32_t, std::string>>& entries)
{
    Bytes b;
    Put16(b, 1);
    Put16(b, uint32_t(entries.size()));
    for (const auto& [id, name] : entries) {
        Put32(b, id);
        Put16(b, uint32_t(name.size()));
        b += name;
    }
    return b;
}

class ContentFixture : public CatalogueTest::CatalogueFixture {
protected:
    ContentFixture() { mContent = ContentManager::instantiate("", ""); }
    ~ContentFixture() override { tarnex::TXFileManager::shutdown(); }

    // A set of `category` with the definition `members` (JSON members) and
    // the files given by their paths under the set's folder.
    void AddSet(const std::string& category, const std::string& name, const std::string& members,
        const std::vector<std::pair<std::string, Bytes>>& files)
    {
        const std::string folder = category + "/" + name + "/";
        WriteBundle(folder + "AssetSetDefinition.json", "{" + members + "}");
        for (const auto& [path, bytes] : files)
            WriteBundle(folder + path, bytes);
    }
    // A token set whose particle listing is in "fx/".
    void AddTokenSet(const std::string& category, const std::string& name, const Bytes& pack,
        const Bytes& listing = Listing({}))
    {
        AddSet(category, name, R"("TokenParticlesDir": "fx")",
            {{"pack.bin", pack}, {"fx/particle_listing.bin", listing}});
    }

    std::vector<uint32_t> ActiveIds() const
    {
        std::vector<uint32_t> ids;
        for (const ActiveParticle& particle : mContent->getActiveParticles())
            ids.push_back(particle.id);
        return ids;
    }

    ContentManager* mContent = nullptr;
};

} // namespace ContentTest
