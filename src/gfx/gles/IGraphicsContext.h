#pragma once
// A graphics context made by the display; hands out its interfaces by name.

namespace Qorv::Graphics {

class IGraphicsContext {
public:
    virtual ~IGraphicsContext() = default;
    // The interface called `name` (exact, case-sensitive), or null.
    virtual void* GetGraphicsInterface(const char* name) = 0;
    virtual void PrintState() = 0;
};

} // namespace Qorv::Graphics
