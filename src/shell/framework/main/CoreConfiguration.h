#pragma once
// The process-wide start-up configuration, filled by the game's pre-init
// hook before the framework starts. Created on first use, never freed; its
// reference counting does nothing.

#include <cstdint>

namespace Qorv::Brisel {

class CoreConfiguration {
public:
    // The platform configuration view used everywhere in this program.
    static constexpr uint32_t kIosInterfaceId = 0x0D2FC1DC;
    static constexpr uint32_t kBaseInterfaceId = 0x0D2FC0AA;
    static constexpr uint32_t kRefCountedInterfaceId = 0xEE3F516E;

    virtual int AddRef() { return 0; }
    virtual int Release() { return 0; }
    // This object for the three ids above; null for any other view.
    virtual void* AsInterface(uint32_t id);

    bool mRetinaDisplayEnabled = true;
    bool mAutoRotationEnabled = true;
    // Standard orientations: 2 and 8, the two landscapes.
    int mSupportedOrientations = 10;
    bool mSecondScreenEnabled = false;

protected:
    virtual ~CoreConfiguration() = default;
};

CoreConfiguration* GetCoreConfiguration();

} // namespace Qorv::Brisel
