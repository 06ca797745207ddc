#pragma once
// The vibrator module (type 1200): vibrates only while the application has
// focus; losing focus stops a vibration. A platform without a timed native
// vibration ends a manually timed one on the first frame after its limit.
// The battery (200) and physical-keyboard (600) modules are registered too,
// but this platform has neither: their factories make nothing.

#include "core/stdc/LimitStopwatch.h"
#include "shell/framework/messaging/IHandler.h"
#include "shell/framework/module/ParametrizedModule.h"
#include "shell/framework/vibrator/IVibrator.h"

namespace Qorv::Brisel {

class Vibrator : public ParametrizedModule<IVibrator>, public Messaging::IHandler {
public:
    static constexpr int kTypeId = 1200;

    // The platform's vibrator; null when memory ran out.
    static Vibrator* Create(Allocator::ICoreAllocator* allocator);

    int Init(
        ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator) override;
    int Shutdown() override;
    bool HandleMessage(unsigned id, void* payload) override;

    void Start(unsigned milliseconds) override;
    void Stop() override;
    bool IsVibrating() override { return false; }
    virtual void OnUpdate();
    virtual void OnLifeCycleFocusLost() { SetEnabled(false); }
    virtual void OnLifeCycleFocusGained() { SetEnabled(true); }
    virtual void NativeStart(unsigned milliseconds) = 0;
    virtual void NativeStop() = 0;
    virtual bool UseManualTimer() = 0;
    virtual bool IsEnabled() const { return mEnabled; }
    virtual void SetEnabled(bool enabled);
    bool IsSupported(Feature) override { return false; }

protected:
    bool mEnabled = false;
    StdC::LimitStopwatch mStopwatch;
};

// The platform vibrator: the system vibration, of fixed length.
class VibratorIos : public Vibrator {
public:
    void NativeStart(unsigned milliseconds) override;
    void NativeStop() override { }
    bool UseManualTimer() override { return false; }
};

// Not available on this platform.
class Battery {
public:
    static Module* Create(Allocator::ICoreAllocator*) { return nullptr; }
};
class PhysicalKeyboard {
public:
    static Module* Create(Allocator::ICoreAllocator*) { return nullptr; }
};

// "Vibrator" (1200) made when "sys.vibratorCount" is at least 1; "Battery"
// (200) and "PhysicalKeyboard" (600) registered, never made here.
void RegisterVibratorModule();
void RegisterBatteryModule();
void RegisterPhysicalKeyboardModule();

} // namespace Qorv::Brisel
