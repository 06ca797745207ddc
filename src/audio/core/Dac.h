#pragma once
// The output plug-in.

namespace Qorv::Audio::Core {

class System;

class Dac {
public:
    // From System::Release: waits for the output thread to end and frees the
    // output's static memory.
    static void WaitForDacReleaseCompleted(System* system);
};

} // namespace Qorv::Audio::Core
