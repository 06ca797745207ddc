#pragma once
// What every OpenGL renderer shares: the extension string and the
// capability flags read from it.

#include "engine/txrender/TXRenderer.h"

namespace tarnex {

class TXGLRenderer : public TXRenderer {
public:
    // The GL ES 2.0 renderer's generation.
    static constexpr int kVersionGLES20 = 1;

    // Reads the extension string, then initCapabilities().
    void init() override;
    int getVersion() override { return m_iVersion; }
    virtual const char* getGLExtensions() = 0;

    // 1 when `name` stands in the extension string as a whole word; 0 for a
    // missing string or an empty name or one holding a blank.
    static int isExtensionSupported(const char* extensions, const char* name);
    int isExtensionSupported(const char* name) const
    {
        return isExtensionSupported(m_szExtensions, name);
    }

protected:
    const char* m_szExtensions = nullptr; // GL's own text, not copied
    int32_t m_iVersion = kVersionGLES20;
};

} // namespace tarnex
