#pragma once
// The vibrator module's interface (module type 1200).

#include "shell/framework/module/IModule.h"

namespace Qorv::Brisel {

class IVibrator : public IModule {
public:
    // An optional capability; the platform supports none.
    enum Feature : int { kFeatureNone = 0 };

    virtual bool IsSupported(Feature feature) = 0;
    // Vibrates for about that long (the platform's vibration has one length).
    virtual void Start(unsigned milliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool IsVibrating() = 0;
};

} // namespace Qorv::Brisel
