/*
 * Named axis systems: OPENGL, MAYA_Y_UP and DEFAULT put Y up and Z front, while MAX puts Z up with
 * front along negative Y.
 */
#include "engine/txmath/TXAxisSystem.h"

namespace tarnex {

const TXAxisSystem TXAxisSystem::OPENGL {1, 2, 0, 1, 1, 1};
const TXAxisSystem TXAxisSystem::MAX {2, 1, 0, 1, -1, 1};
const TXAxisSystem TXAxisSystem::MAYA_Y_UP {1, 2, 0, 1, 1, 1};
const TXAxisSystem TXAxisSystem::DEFAULT {1, 2, 0, 1, 1, 1};

} // namespace tarnex
