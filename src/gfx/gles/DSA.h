#pragma once
// The graphics context of the generic graphics implementation: it has no GL
// interface, so every query by name gives null.

#include "gfx/gles/IGraphicsContext.h"

namespace Qorv::Graphics {

class IDSADevice {
public:
    virtual ~IDSADevice() = default;
};

class IDSADeviceImpl {
public:
    virtual ~IDSADeviceImpl() = default;
};

class DSA final : public IGraphicsContext, public IDSADevice, public IDSADeviceImpl {
public:
    void* GetGraphicsInterface(const char*) override { return nullptr; }
    void PrintState() override { }
};

} // namespace Qorv::Graphics
