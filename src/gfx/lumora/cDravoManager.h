#pragma once
// Sprites of the 2-D framework shared by name with a use count. Users call
// GetSprite and, when it gives null, LoadSprite then GetSprite; each calls
// ReleaseSprite once at the end, and the last release destroys the sprite
// (its name stays known with no sprite until it is loaded again).

#include <string>
#include <unordered_map>

namespace Lumora {

class cDravo;

class cDravoManager {
public:
    static cDravoManager* CreateInstance();
    static cDravoManager* GetInstance() { return s_pInstance; }
    // Destroys the manager and every sprite it holds.
    static void DeleteInstance();

    ~cDravoManager();

    // Loads "<name>.spr" (and "<name>.png" for old files) from `folder` unless
    // the name holds a sprite already.
    void LoadSprite(const char* name, const char* folder);
    // Counts one user more; null for an unknown name or a released sprite.
    cDravo* GetSprite(const char* name);
    void ReleaseSprite(const char* name);

private:
    struct Record {
        cDravo* sprite = nullptr;
        int uses = 0;
    };
    std::unordered_map<std::string, Record> m_sprites;
    static cDravoManager* s_pInstance;
};

} // namespace Lumora
