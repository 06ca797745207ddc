#pragma once
// The accelerometer module (type 100): samples reach the listeners rotated
// into the frame of the display's orientation (or an override), while a
// client has enabled it and the application has focus. The platform module
// drives the host's motion stand-in, whose samples arrive as raw messages
// posted from the motion thread.

#include "shell/framework/accelerometer/IAccelerometer.h"
#include "shell/framework/application/ListenerVector.h"
#include "shell/framework/messaging/IHandler.h"
#include "shell/framework/module/ParametrizedModule.h"

namespace Qorv::Brisel {

class Accelerometer : public ParametrizedModule<IAccelerometer>, public Messaging::IHandler {
public:
    static constexpr int kTypeId = 100;
    // The override value meaning "follow the display".
    static constexpr Orientation kFollowDisplay = Orientation(8192);

    // The platform's accelerometer; null when memory ran out.
    static Accelerometer* Create(Allocator::ICoreAllocator* allocator);

    int Init(
        ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator) override;
    int Shutdown() override;
    bool HandleMessage(unsigned id, void* payload) override;

    void AddAccelerationListener(IAccelerationListener* listener) override
    {
        mListeners.AddListener(listener);
    }
    void RemoveAccelerationListener(IAccelerationListener* listener) override
    {
        mListeners.RemoveListener(listener);
    }
    void GetAcceleration(float& x, float& y, float& z) override;
    bool IsEnabled() override { return mRunning && mRequested; }
    void SetEnabled(bool enabled) override;
    float GetUpdateFrequency() override { return mUpdateFrequency; }
    void SetUpdateFrequency(float hertz) override;
    Orientation GetOrientation() override;
    void SetOrientation(Orientation orientation) override;

    virtual void SensorSetEnabled(bool enabled) = 0;
    virtual void RawToStdAcceleration(float&, float&, float&) { }
    virtual void OnRawAcceleration(float x, float y, float z);
    virtual void OnLifeCycleFocusLost();
    virtual void OnLifeCycleFocusGained();
    virtual void OnDisplayOrientationChanged(Orientation orientation);

    unsigned GetUpdateIntervalMilliseconds() const { return mUpdateInterval; }

protected:
    // Starts or stops the sensor after a change of running or requested.
    void Apply();
    void ClearAcceleration();

    bool mRunning = false;
    bool mRequested = false;
    unsigned mUpdateInterval = 0;
    float mUpdateFrequency = 0.0f;
    ListenerVector<IAccelerationListener> mListeners;
    Orientation mDisplayOrientation = kOrientationPortrait;
    Orientation mOrientationOverride = kFollowDisplay;
    float mLast[3] = {0.0f, 0.0f, 0.0f};
};

// The platform accelerometer over the host's motion stand-in.
class AccelerometerIos : public Accelerometer {
public:
    ~AccelerometerIos() override;
    int Init(
        ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator) override;
    void SetUpdateFrequency(float hertz) override;
    void SensorSetEnabled(bool enabled) override;
};

// Registers "Accelerometer" (type 100, made on request when
// "sys.accelerometerCount" is at least 1).
void RegisterAccelerometerModule();

} // namespace Qorv::Brisel
