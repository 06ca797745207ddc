#pragma once
// The 2-D framework's shared textures, by key (the hash of the texture's name).

namespace Lumora {

class cTexture;

class ITextureManagerService {
public:
    virtual ~ITextureManagerService() = default;
    // Binds the texture of `key` on GL_TEXTURE_2D of the current unit.
    virtual bool SetTexture(unsigned long key) = 0;
    // Loads (or shares) the texture called `name`; its key, 0 on failure.
    virtual int LoadTexture(const char* name, unsigned flags) = 0;
    // Makes an empty texture of a sized GL format; its key, 0 on failure.
    virtual int CreateTexture(
        const char* name, unsigned width, unsigned height, unsigned format, unsigned unused)
        = 0;
    // Releases one reference; false for an unknown key.
    virtual bool UnloadTexture(unsigned long key) = 0;
    virtual cTexture* GetTexture(int key) = 0;
};

} // namespace Lumora
