/*
 * Shares textures by the FNV key of their name. LoadTexture and CreateTexture first look the key
 * up and, when it is found, only add a reference; otherwise they build a cTexture, which Insert
 * stores under the key. UnloadTexture drops one reference and destroys the texture when the count
 * reaches zero, and SetTexture skips rebinding the key it bound last. The compressed-texture
 * suffix is probed from GL_EXTENSIONS on the first load that needs it.
 */
#include "gfx/lumora/cTextureManager.h"

#include "gfx/gles/IOpenGLES20.h"
#include "gfx/lumora/LMGameServices.h"
#include "gfx/lumora/cTexture.h"

#include <cstring>
#include <new>
#include <string>

namespace Lumora {
namespace {

// Stays empty until a probe finds a known extension, so a device with none of them is probed again
// on later loads.
char szPrefExt[8] = {};

bool HasExtension(const char* list, const char* name)
{
    const size_t length = std::strlen(name);
    for (const char* p = list; p && (p = std::strstr(p, name)) != nullptr; p += length) {
        // Only whole names count: "GL_X" inside "GL_X_more" is skipped because the next character
        // is neither a space nor the end.
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    }
    return false;
}

void ProbePreferredExtension(Qorv::Graphics::IOpenGLES20* gl)
{
    // The probes are listed in order of preference, and the first supported one wins.
    static const char* const kProbes[][2] = {
        {"GL_EXT_texture_compression_s3tc", ".dxt"},
        {"GL_AMD_compressed_ATC_texture", ".ati"},
        {"GL_IMG_texture_compression_pvrtc", ".ptc"},
        {"GL_OES_compressed_ETC1_RGB8_texture", ".etc"},
    };
    const char* extensions = reinterpret_cast<const char*>(gl->glGetString(GL_EXTENSIONS));
    for (const auto& probe : kProbes) {
        if (HasExtension(extensions, probe[0])) {
            std::strcpy(szPrefExt, probe[1]);
            return;
        }
    }
}

} // namespace

cTextureManager::cTextureManager()
    : m_textures(41)
{
    // The very large limit stops rehashing, so the map keeps its 41 buckets.
    m_textures.max_load_factor(100000.0f);
}

cTextureManager::~cTextureManager()
{
    for (auto& entry : m_textures) {
        entry.second->Delete();
        Destroy(entry.second);
    }
}

const char* cTextureManager::preferredTexExt()
{
    return szPrefExt;
}

void cTextureManager::Destroy(cTexture* texture)
{
    delete texture; // frees the name and the image description
}

bool cTextureManager::ShareExisting(unsigned key)
{
    auto found = m_textures.find(key);
    if (found == m_textures.end())
        return false;
    ++found->second->m_refCount;
    return true;
}

void cTextureManager::Insert(cTexture* texture, const char* name, unsigned key)
{
    texture->SetName(name);
    texture->m_key = key;
    m_textures[key] = texture;
}

int cTextureManager::LoadTexture(const char* name, unsigned flags)
{
    return LoadTexture(const_cast<char*>("MainBundle"), name, flags);
}

int cTextureManager::LoadTexture(char* folder, const char* name, unsigned flags)
{
    const char* safeName = name ? name : "";
    const unsigned key = TextureKey(safeName);
    // A name that is already held is shared as it is; the flags of this call play no part.
    if (ShareExisting(key))
        return int(key);
    Qorv::Graphics::IOpenGLES20* gl = LMGameServices::GetInstance().GetGraphicsContext20();
    if (gl == nullptr)
        return 0;
    auto* texture = new (std::nothrow) cTexture(gl);
    if (texture == nullptr)
        return 0;
    if (szPrefExt[0] == '\0')
        ProbePreferredExtension(gl);
    // With suffix ".etc" and name "hero.png", the three tries open "hero.png.pvr", "hero.pvr" and
    // "hero.png", because Load replaces the last extension with ".pvr" in the first two.
    const std::string preferred = std::string(safeName) + szPrefExt;
    if (texture->Load(folder, preferred.c_str(), flags, false)
        || texture->Load(folder, safeName, flags, false)
        || texture->Load(folder, safeName, flags, true)) {
        Insert(texture, safeName, key);
        return int(key);
    }
    Destroy(texture);
    return 0;
}

int cTextureManager::CreateTexture(
    const char* name, unsigned width, unsigned height, unsigned format, unsigned unused)
{
    const char* safeName = name ? name : "";
    const unsigned key = TextureKey(safeName);
    if (ShareExisting(key))
        return int(key);
    Qorv::Graphics::IOpenGLES20* gl = LMGameServices::GetInstance().GetGraphicsContext20();
    auto* texture = gl ? new (std::nothrow) cTexture(gl) : nullptr;
    if (texture == nullptr)
        return 0;
    if (!texture->Create(width, height, format, unused)) {
        Destroy(texture);
        return 0;
    }
    Insert(texture, safeName, key);
    return int(key);
}

bool cTextureManager::UnloadTexture(unsigned long key)
{
    auto found = m_textures.find(unsigned(key));
    // The range check stops a key truncated to 32 bits from matching another texture.
    if (key > 0xFFFFFFFFul || found == m_textures.end())
        return false;
    cTexture* texture = found->second;
    if (--texture->m_refCount <= 0) {
        texture->Delete();
        Destroy(texture);
        m_textures.erase(found);
    }
    return true;
}

bool cTextureManager::SetTexture(unsigned long key)
{
    // The key bound last is not bound again; m_lastBoundKey starts at 0, so key 0 returns true
    // without a lookup.
    if (key == m_lastBoundKey)
        return true;
    auto found = m_textures.find(unsigned(key));
    if (key > 0xFFFFFFFFul || found == m_textures.end())
        return false;
    m_lastBoundKey = unsigned(key);
    cTexture* texture = found->second;
    if (texture->m_gl)
        texture->m_gl->glBindTexture(GL_TEXTURE_2D, texture->m_glName);
    return true;
}

cTexture* cTextureManager::GetTexture(int key)
{
    auto found = m_textures.find(unsigned(key));
    // Returns null for an unknown key; no reference is added.
    return found == m_textures.end() ? nullptr : found->second;
}

} // namespace Lumora
