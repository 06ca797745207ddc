#pragma once
// The 2-D framework's shared textures: one cTexture per name key, counted
// per load; the texture goes with its last UnloadTexture. Loads try the
// device's preferred compressed file first, then the ".pvr" file, then the
// name as given. Main thread only.

#include "gfx/lumora/ITextureManagerService.h"

#include <unordered_map>

namespace Lumora {

class cTexture;

class cTextureManager : public ITextureManagerService {
public:
    cTextureManager();
    ~cTextureManager() override; // destroys every texture still held
    cTextureManager(const cTextureManager&) = delete;
    cTextureManager& operator=(const cTextureManager&) = delete;

    bool SetTexture(unsigned long key) override;
    int LoadTexture(const char* name, unsigned flags) override;
    int LoadTexture(char* folder, const char* name, unsigned flags);
    int CreateTexture(const char* name, unsigned width, unsigned height, unsigned format,
        unsigned unused) override;
    bool UnloadTexture(unsigned long key) override;
    cTexture* GetTexture(int key) override;

    // The device's preferred compressed-texture suffix (".dxt", ".ati",
    // ".ptc", ".etc" or ""), probed from GL_EXTENSIONS until one is found.
    static const char* preferredTexExt();

private:
    // Adds a reference to the texture of `key`; false when it is not held.
    bool ShareExisting(unsigned key);
    void Insert(cTexture* texture, const char* name, unsigned key);
    static void Destroy(cTexture* texture);

    std::unordered_map<unsigned, cTexture*> m_textures;
    unsigned m_lastBoundKey = 0;
};

} // namespace Lumora
