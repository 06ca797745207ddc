#pragma once
// One sprite sheet of the 2-D framework, read from a ".spr" file: modules
// (rectangles of the sheet's image), frames (placed modules, filled
// rectangles, colour changes and nested frames) and animations (placed frames
// with durations). Frames draw through the batch renderer, or measure their
// bounds (RectFrame). Every count and index of the file is checked against
// the tables it refers to: an entry that points outside them is not drawn.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace Lumora {

class OIPAssetStream;

class cDravo {
public:
    static constexpr uint32_t kFlagLoaded = 2;
    // Transform and fmodule flag bits.
    static constexpr int kFlipX = 1;
    static constexpr int kFlipY = 2;
    static constexpr int kRotate90 = 4;
    static constexpr int kFModuleFrame = 0x20;
    static constexpr int kFModuleCustom = 0x40;
    static constexpr int kFModuleColour = 0x80;
    static constexpr int kFModuleKindRect = 4;
    static constexpr int kMaxTextures = 10;

    cDravo() = default;
    virtual ~cDravo();
    cDravo(const cDravo&) = delete;
    cDravo& operator=(const cDravo&) = delete;

    // Reads `folder`\`spriteFile` and loads its image (`imageFile` before
    // version 4, else the file's first image name) into texture key 0.
    static cDravo* LoadSprite(const char* spriteFile, const char* imageFile, const char* folder);
    // Reads a sprite file; false (and nothing loaded) when it is cut short.
    bool LoadData(OIPAssetStream* stream);
    // Frees the tables and unloads the textures.
    void Release();
    static void static_ctor();

    void DrawFrame(int frame, float x, float y, int transform);
    void DrawAnimFrame(int anim, int aframe, float x, float y, int transform);
    void DrawHyperFrame(
        int frame, float x, float y, int transform, short dw, short dh, short dangle);
    void DrawFrameModuleWH(int frame, int fmodule, float x, float y, int transform);
    void DrawHyperFrameModuleWH(
        int frame, int fmodule, float x, float y, short dw, short dh, short dangle, int transform);
    void DrawFrameModule(int frame, int fmodule, float x, float y, int transform);
    void DrawModule(int module, float x, float y, int transform);
    // The bounds of a frame: smallest x, largest x, smallest y, largest y.
    std::vector<float> RectFrame(int frame, float x, float y, int transform);

    // Counts and tables, for the player and inspection.
    int FrameCount() const { return int(m_frameStart.empty() ? 0 : m_frameStart.size() - 1); }
    int AnimCount() const { return int(m_animStart.empty() ? 0 : m_animStart.size() - 1); }
    int AFrameCount(int anim) const;
    int AFrameDuration(int anim, int aframe) const; // -1 outside the tables
    const std::vector<uint16_t>& FrameStarts() const { return m_frameStart; }
    const std::vector<std::string>& ImageNames() const { return m_imageNames; }
    int8_t Version() const { return m_version; }
    unsigned TextureKey(int index) const { return m_textures[index]; }

    uint32_t m_flags = 0;

private:
    struct FModule {
        int16_t kind = 0, x = 0, y = 0, w = 0, h = 0, angle = 0, module = 0;
        int8_t flags = 0, extra = 0;
    };
    struct AFrame {
        int16_t x = 0, y = 0, frame = 0;
        uint8_t duration = 0;
        int8_t flags = 0;
    };
    struct Module {
        int16_t x = 0, y = 0, w = 0, h = 0;
        int8_t image = 0;
    };

    bool ReadHeader(OIPAssetStream& in);
    bool ReadModules(OIPAssetStream& in);
    bool ReadFrames(OIPAssetStream& in);
    bool ReadAnimations(OIPAssetStream& in);
    template <class DrawOne> void DrawFModules(int frame, DrawOne drawOne);
    void ClearTables();
    const FModule* FModuleAt(int frame, int index) const;
    class cTexture* ModuleTexture(int module) const;
    void PlaceModule(const FModule& fm, float x, float y, int transform);
    void GrowMeasure(float x0, float y0, float w, float h);

    int8_t m_version = 0;
    int8_t m_rotationFlag = 0;
    int8_t m_moduleImageFlag = 0;
    std::vector<uint32_t> m_colourStack;
    std::vector<std::string> m_imageNames;
    std::vector<Module> m_modules;
    std::vector<uint16_t> m_frameStart;
    std::vector<FModule> m_fmodules;
    std::vector<uint16_t> m_animStart;
    std::vector<AFrame> m_aframes;
    unsigned m_textures[kMaxTextures] = {};

    static int s_drawMode; // 0 draw, 1 measure
    static float s_measured[4];
};

// The renderer transform of each sprite transform (the identity).
extern const int _midp2_transform[8];

} // namespace Lumora
