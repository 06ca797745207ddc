#pragma once

// Network identity of this device.
class vNetFuns {
public:
    // This device's 32-bit network id, the key of a seat in network play;
    // never 0 (0 marks a seat without a device).
    static unsigned getMyNetId();
    // Replaces the id (set once at start-up from the device's identity).
    static void setMyNetId(unsigned id);
};
