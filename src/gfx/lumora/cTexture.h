#pragma once
// One GL ES texture of the 2-D framework with its image description. Textures
// of the texture manager carry the key of their name; others (key 0) belong
// to whoever made them. GL work goes through the interface given at
// construction; a texture without one uploads nothing.

#include <string>

namespace Qorv::Graphics {
class IOpenGLES20;
}

namespace Lumora {

class ImageData;

class cTexture {
public:
    // Load flags.
    static constexpr unsigned kFlagMipmapFilter = 1; // GL_LINEAR_MIPMAP_LINEAR (TGA, ".BIN")
    static constexpr unsigned kFlagKeepPixels = 2; // keep the pixel buffer (TGA, ".BIN")
    static constexpr unsigned kFlagCallerOwnsGLTexture = 8; // Delete leaves the GL texture

    explicit cTexture(Qorv::Graphics::IOpenGLES20* gl);
    ~cTexture(); // frees the name and the image description, not the GL textures
    cTexture(const cTexture&) = delete;
    cTexture& operator=(const cTexture&) = delete;

    // Loads `name`; without `keepExtension` its last extension becomes ".pvr".
    bool Load(const char* folder, const char* name, unsigned flags, bool keepExtension);
    // Picks the loader by extension and uploads; writes the GL name to `glName`.
    bool LoadInternal(
        unsigned& glName, const char* folder, const std::string& name, unsigned flags);
    // An empty texture of a sized format (GL_RGB8_OES, GL_RGBA4, GL_RGB5_A1,
    // GL_RGBA8_OES, GL_RGB565); false with nothing changed for another format.
    bool Create(unsigned width, unsigned height, unsigned format, unsigned unused);
    // Wraps a GL texture made elsewhere; Delete leaves it alone.
    bool CreateForExternal(unsigned glName, unsigned width, unsigned height);
    // Deletes the GL textures (unless the caller owns them) and the pixel data.
    void Delete();

    unsigned m_glName = 0;
    unsigned m_glAlphaName = 0; // separate alpha image beside the first; set by users
    unsigned m_key = 0;
    char* m_name = nullptr; // C heap
    ImageData* m_image = nullptr;
    int m_refCount = 1;
    bool m_callerOwnsGLTexture = false;
    Qorv::Graphics::IOpenGLES20* m_gl;

    // Replaces the name (C heap copy).
    void SetName(const char* name);
    void ReplaceImage(ImageData* image);

private:
    bool LoadUncompressed(
        unsigned& glName, const char* folder, const std::string& name, unsigned flags, bool tga);
    void Upload(unsigned& glName, unsigned flags);
};

// The manager's key of a name: 32-bit FNV-1 (multiply, then XOR) of its bytes.
unsigned TextureKey(const char* name);

} // namespace Lumora
