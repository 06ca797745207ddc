#pragma once
// The eleven base shader programs of the 3-D engine: loaded and compiled
// once the GL ES 2.0 renderer exists, kept for the whole run and released at
// the end. Main thread only; a GL context must be current.

#include "engine/txutility/TXRefObject.h"

namespace tarnex {
class TXShaderProgram;
}

class ShaderManager {
public:
    static constexpr int kProgramCount = 11;
    // The default program of the renderer.
    static constexpr int kBasic3D = 1;
    static const char* const s_baseProgramAssets[kProgramCount];

    // Loads "<name>.bin" of every slot (replacing what the slot held), keeps
    // the slot's index in the program and compiles it; a program that does
    // not load leaves its slot empty.
    static void startup();
    // Releases every program and empties its slot.
    static void shutdown();
    // The program of a slot, or null.
    static tarnex::TXShaderProgram* baseProgram(int index);

private:
    static TXSmartPointer<tarnex::TXShaderProgram> s_spBasePrograms[kProgramCount];
};
