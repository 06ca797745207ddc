#pragma once
// Signals connect plug-ins of different voices: an output-side signal (kind
// 0 or 2) of a send connects to an input-side signal (kind 1 or 3) of a
// submix and then mixes straight into the submix's buffer.

#include "audio/core/MixBuffer.h"

#include <cstdint>

namespace Qorv::Audio::Core {

class PlugIn;

class Signal {
public:
    using ConnectCallback = int (*)(Signal* signal, Signal* target);
    using DisconnectCallback = void (*)(Signal* signal);

    static bool IsOutputKind(uint32_t kind) { return kind == 0 || kind == 2; }

    // Posts a connection (or, with null, a disconnection) for the next frame.
    // A pair of kinds that does not match posts nothing.
    void Connect(Signal* other);
    // Mixing side.
    void ConnectImmediate(Signal* target);
    void DisconnectImmediate();

    PlugIn* Owner() const;
    bool IsConnected() const { return mpTarget != nullptr; }

    Signal* mpNext = nullptr;
    Signal* mpPrev = nullptr;
    // Output side: the input signal it is connected to (null when not).
    Signal* mpTarget = nullptr;
    // Input side: the first of the signals connected to it.
    Signal* mpConnected = nullptr;
    ConnectCallback mpConnectCallback = nullptr;
    DisconnectCallback mpDisconnectCallback = nullptr;
    MixBuffer mMixBuffer;
    uint32_t mOwnerOffset = 0; // bytes from the owning plug-in to this signal
    uint32_t mKind = 0;

    static unsigned ConnectHandler(struct Command* record);
    static unsigned DisconnectHandler(struct Command* record);
};

} // namespace Qorv::Audio::Core
