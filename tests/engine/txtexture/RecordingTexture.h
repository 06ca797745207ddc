/*
 * Implements the asset's upload and sampler hooks by appending to two public logs. uploads keeps
 * each image's face, level, size and first bytes, and calls keeps the order of the bind and
 * setting updates. Each update hook returns the value requested in init's state, so the applied
 * settings end up equal to what was asked and tests can compare the log with the settings that
 * changed.
 */
#pragma once
// A texture that records what it is asked to do instead of calling GL.

#include "engine/txtexture/TXTextureAsset.h"

#include <string>
#include <vector>

namespace EngineTest {

class RecordingTexture : public tarnex::TXTextureAsset {
public:
    // One entry per load or loadCompressed call; compressed entries record no size and no bytes.
    struct Upload {
        int image;
        int level;
        int width;
        int height;
        std::vector<uint8_t> first; // the first bytes of the image
        bool compressed;
    };

    void init(const InitParam& p) override
    {
        m_eFormat = p.format;
        m_eDataType = p.dataType;
        m_eUsage = p.usage;
        m_uWidth = p.width;
        m_uHeight = p.height;
        m_uMipmapCount = p.mipmapCount;
        m_requested = p.state;
        // Every dirty bit is set and the sampler is marked unsent; the state tests expect a full
        // commit after each init to send all six settings.
        m_uDirty = 0xFFFFFFFFu;
        // A fixed nonzero name; no GL object is created.
        m_uGLName = 7;
        m_bSamplerSent = false;
        // A zero size gives zero inverses rather than dividing by zero.
        m_fWidthInv = p.width != 0 ? 1.0f / p.width : 0.0f;
        m_fHeightInv = p.height != 0 ? 1.0f / p.height : 0.0f;
    }
    void allocateEmpty(bool, const void*) override { }
    void load(TextureImageType image, void* pixels, int level, bool) override
    {
        const auto* p = static_cast<const uint8_t*>(pixels);
        // Level sizes halve per level and never fall below 1, so width 4 at level 2 gives 1. Only
        // four bytes are copied, so pixels must hold at least four.
        uploads.push_back({image, level, std::max(m_uWidth >> level, 1),
            std::max(m_uHeight >> level, 1), std::vector<uint8_t>(p, p + 4), false});
    }
    void loadCompressed(TextureImageType image, int, int, void*, int level) override
    {
        uploads.push_back({image, level, 0, 0, {}, true});
    }
    void copyFromRenderer(const tarnex::TXRect&, int, TextureImageType) override { }
    void copyFromRenderer(
        const tarnex::TXRect&, const tarnex::TXPoint&, int, TextureImageType) override
    {
    }
    bool isUsageSupported(tarnex::TXRendererDefs::TextureUsageType) override { return true; }
    void localBind() override { calls.push_back("bind"); }
    TextureMagFilter updateMagFilter() override
    {
        // Logs the setting with its requested value as a number, such as "mag 1".
        calls.push_back("mag " + std::to_string(m_requested.magFilter));
        return m_requested.magFilter;
    }
    TextureMinFilter updateMinFilter() override
    {
        calls.push_back("min " + std::to_string(m_requested.minFilter));
        return m_requested.minFilter;
    }
    TextureMipmapFilter updateMipmapFilter() override
    {
        calls.push_back("mip " + std::to_string(m_requested.mipmapFilter));
        return m_requested.mipmapFilter;
    }
    TextureWrapping updateWrapS() override
    {
        calls.push_back("wrapS " + std::to_string(m_requested.wrapS));
        return m_requested.wrapS;
    }
    TextureWrapping updateWrapT() override
    {
        calls.push_back("wrapT " + std::to_string(m_requested.wrapT));
        return m_requested.wrapT;
    }
    float updateMaxAnisotropy() override
    {
        // Always reports an anisotropy of 1.
        calls.push_back("aniso");
        return 1.0f;
    }

    std::vector<Upload> uploads;
    std::vector<std::string> calls;
};

} // namespace EngineTest
