/*
 * Keeps the requested sampler settings and marks what changed in dirty bits. The commit methods
 * send those settings through the subclass update methods and record the results as applied.
 */
#include "engine/txtexture/TXTextureAsset.h"

namespace tarnex {

namespace {
// Marks dirty only when the value changes, so a repeated request adds nothing. Anisotropy is
// compared as an exact float.
template <typename T> void request(T& stored, T value, uint32_t& dirty, uint32_t bit)
{
    if (stored == value)
        return;
    stored = value;
    dirty |= bit;
}
} // namespace

void TXTextureAsset::setWrapS(TextureWrapping s)
{
    request(m_requested.wrapS, s, m_uDirty, kDirtyWrapS);
}

void TXTextureAsset::setWrapT(TextureWrapping t)
{
    request(m_requested.wrapT, t, m_uDirty, kDirtyWrapT);
}

void TXTextureAsset::setMagFilter(TextureMagFilter f)
{
    request(m_requested.magFilter, f, m_uDirty, kDirtyMag);
}

void TXTextureAsset::setMinFilter(TextureMinFilter f)
{
    request(m_requested.minFilter, f, m_uDirty, kDirtyMin);
}

void TXTextureAsset::setMipmapFilter(TextureMipmapFilter f)
{
    request(m_requested.mipmapFilter, f, m_uDirty, kDirtyMipmap);
}

void TXTextureAsset::setMaxAnisotropy(float a)
{
    request(m_requested.maxAnisotropy, a, m_uDirty, kDirtyAnisotropy);
}

void TXTextureAsset::setWrapping(TextureWrapping s, TextureWrapping t)
{
    setWrapS(s);
    setWrapT(t);
}

void TXTextureAsset::setFiltering(
    TextureMagFilter mag, TextureMinFilter min, TextureMipmapFilter mipmap)
{
    setMagFilter(mag);
    setMinFilter(min);
    setMipmapFilter(mipmap);
}

// Bit 0 of m_uFlags is what hasPremultipliedAlpha reads.
void TXTextureAsset::setPremultipliedAlpha(bool premultiplied)
{
    if (premultiplied)
        m_uFlags |= 1u;
    else
        m_uFlags &= ~1u;
}

void TXTextureAsset::commitDirtyState()
{
    if (m_uDirty == 0)
        return;
    // Mag and min are sent only when they differ from the applied value. A request that is then
    // reverted leaves its bit set but makes no call.
    if ((m_uDirty & kDirtyMag) && m_applied.magFilter != m_requested.magFilter)
        m_applied.magFilter = m_requested.magFilter = updateMagFilter();
    if ((m_uDirty & kDirtyMin) && m_applied.minFilter != m_requested.minFilter)
        m_applied.minFilter = m_requested.minFilter = updateMinFilter();
    // kDirtyMipmapsChanged forces the mipmap filter out even when it equals the applied value.
    if ((m_uDirty & kDirtyMipmapsChanged)
        || ((m_uDirty & kDirtyMipmap) && m_applied.mipmapFilter != m_requested.mipmapFilter))
        m_applied.mipmapFilter = m_requested.mipmapFilter = updateMipmapFilter();
    // Wrapping and anisotropy are sent whenever their bit is set, without comparison.
    if (m_uDirty & kDirtyWrapS)
        m_applied.wrapS = m_requested.wrapS = updateWrapS();
    if (m_uDirty & kDirtyWrapT)
        m_applied.wrapT = m_requested.wrapT = updateWrapT();
    if (m_uDirty & kDirtyAnisotropy)
        m_applied.maxAnisotropy = m_requested.maxAnisotropy = updateMaxAnisotropy();
    // All bits are cleared, including any bit whose call was skipped.
    m_uDirty = 0;
}

// Sampler settings are state of the GL texture object, which nothing but
// this texture changes: once all six were sent, GL holds the applied values
// and only what was asked for since needs sending.
void TXTextureAsset::commitState()
{
    if (m_bSamplerSent) {
        commitDirtyState();
        return;
    }
    // Set first, so the next call takes the dirty path.
    m_bSamplerSent = true;
    m_applied.magFilter = m_requested.magFilter = updateMagFilter();
    m_applied.minFilter = m_requested.minFilter = updateMinFilter();
    m_applied.mipmapFilter = m_requested.mipmapFilter = updateMipmapFilter();
    m_applied.wrapS = m_requested.wrapS = updateWrapS();
    m_applied.wrapT = m_requested.wrapT = updateWrapT();
    m_applied.maxAnisotropy = m_requested.maxAnisotropy = updateMaxAnisotropy();
    m_uDirty = 0;
}

} // namespace tarnex
