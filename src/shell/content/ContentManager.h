#pragma once
// Opens the content of the asset sets the game chooses (see
// shell/catalogue/ResourceManager.h): the rule pack "pack.bin" of a
// board-elements set and the token packs of the token sets, the string packs
// that come with them and the particle-effect listings they name; loads the
// listed effects into the shared particle system. Also keeps the current rule
// pack's currency character, the names of the token sets, and answers the
// language's locale code.
//
// A pack or listing that is too short for what its head announces is refused
// with an error before anything is loaded from it. One instance, made at
// start-up and kept to the end of the process; main thread only.

#include "shell/content/ParticleListing.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace tarnex {
class TXParticleSystem;
}

class ContentManager {
public:
    // Kinds of content loadContent opens.
    enum DLC : int {
        kDlcTokens = 1, // a token pack of the Tokens category
        kDlcRushTokens = 2, // a speed-board token pack
        kDlcRushTokensLevel2 = 3, // a level-2 speed-board token pack
        kDlcNothing = 4,
        kDlcRulePack = 5, // the rule pack of a BoardElements set
        kDlcEnvironment = 6, // forgets the current environment
    };
    static constexpr size_t kPathCapacity = 512;
    static constexpr const char* kPackFileName = "pack.bin";
    static constexpr const char* kListingFileName = "particle_listing.bin";
    static constexpr const char* kRulePackStringsFolder = "Vantry/strings/";
    static constexpr uint16_t kDefaultCurrency = u'$';

    // Makes the instance (replacing any earlier one). Paths longer than
    // kPathCapacity - 1 bytes are cut.
    static ContentManager* instantiate(const char* path1, const char* path2);
    // The instance, or null before instantiate.
    static ContentManager* getInstance();

    ContentManager(const char* path1, const char* path2);

    // Empties every list and reads the token sets' names anew.
    void initialize();
    // The whole "pack.bin" of the set `name` of the kind's category, as a new
    // array (delete[]) the caller owns, or null. `version` gets the pack's
    // format version and `offset` the position where the caller's part
    // starts; `size`, when given, the file's size. A token pack also loads
    // the set's string pack and particle listing and marks the effects it
    // wants; a rule pack the game's string pack and the set's two listings.
    uint8_t* loadContent(
        int kind, const char* name, uint16_t& version, uint32_t& offset, int32_t* size = nullptr);

    // Reads "<folder>/particle_listing.bin" through the engine's file
    // locations and keeps it; null when the file is missing, empty or damaged.
    const Particle_Listing* addParticlesToList(const char* folder);
    // Forgets the effects the token packs asked for.
    void initParticleEffectList();
    // Resets the shared particle system and loads into its effect table, slot
    // after slot, every wanted effect that a listing holds, then every effect
    // of the rule pack's generic listing: each from "<folder>/<name>.dat" with
    // the sprite "<folder>/sprite/particles". An effect without a listing
    // entry or a data file takes no slot. The wanted list is emptied.
    void finalizeAndLoadParticleEffects();

    // Reads the names of the Tokens sets (RushTokens in a speed-die game).
    void recomputeTokenArray();
    // The names of the token sets, in catalogue order.
    void getTokensAsArray(unsigned& count, const std::string*& names) const;

    // Installed content by kind; nothing installs content in this game, so 0.
    unsigned getNumberOfContentForType(int kind) const;
    void setCurrencyCharacter(uint16_t c) { m_currency = c; }
    uint16_t getCurrencyCharacter() const { return m_currency; }
    // The first character of the BoardElements set's "CurrencySymbol"
    // (UTF-8), 0 when the value is empty; '$' without such a set or when the
    // value is not UTF-8.
    uint16_t getCurrencyCharForRulePack(const char* name) const;
    // "enUS", "enUK", "frFR"... by the engine's current language.
    const char* getLocaleString() const;
    // Empties the listings, the wanted effects and the token names.
    void clearContent();

    const std::list<std::unique_ptr<Particle_Listing>>& getParticleListings() const
    {
        return m_listings;
    }
    const std::vector<ActiveParticle>& getActiveParticles() const { return m_active; }
    // The rule pack's generic listing, null when none.
    const Particle_Listing* getRulePackListing() const { return m_rulePackListing; }

    // The shared particle system, kept by the game's display utilities, which
    // set this; unset (or answering null): no effects are loaded.
    static tarnex::TXParticleSystem* (*sGetParticleSystem)();

private:
    // ContentManager_load.cpp
    uint8_t* loadTokenPack(
        int category, const char* name, uint16_t& version, uint32_t& offset, int32_t& size);
    uint8_t* loadRulePack(const char* name, uint16_t& version, uint32_t& offset, int32_t& size);
    // ContentManager_particles.cpp
    void addActiveParticle(uint32_t id);
    const ParticleEffectEntry* findEntry(uint32_t id) const;
    static bool loadEffect(
        tarnex::TXParticleSystem* system, int slot, const ParticleEffectEntry& entry);

    char m_szPath1[kPathCapacity] = {};
    char m_szPath2[kPathCapacity] = {};
    std::list<std::unique_ptr<Particle_Listing>> m_listings;
    std::vector<ActiveParticle> m_active;
    const Particle_Listing* m_rulePackListing = nullptr;
    std::vector<std::string> m_tokenNames;
    uint16_t m_currency = kDefaultCurrency;
};
