#pragma once
// Shader-cache settings of the GL ES interface object; the cache does not exist
// on this platform, so the paths are accepted and never kept.

namespace Qorv::Graphics {

class IOpenGLES20Impl {
public:
    virtual ~IOpenGLES20Impl() = default;
    virtual void InitShaderCache(const char* readOnlyPath, const char* writablePath) = 0;
    virtual const char* QueryShaderCacheReadOnlyPath() = 0;
    virtual const char* QueryShaderCacheWritablePath() = 0;
};

} // namespace Qorv::Graphics
