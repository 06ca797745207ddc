#pragma once
// Reads a 2-D particle effect from its readable JSON source:
//
//   {"id": 2, "emitters": [{
//      "id": 0, "spawnInterval": 0.05, "spawnSpread": 0.02,
//      "onTime": 1, "onSpread": 0, "offTime": 0, "offSpread": 0, "loops": 0,
//      "shape": {"type": "point" | "disk" | "circle", "radius": r}
//             | {"type": "rect", "width": w, "height": h},
//      "x": 0.5, "y": 0.5, "rotation": 0, "rotationSpread": 6.28,
//      "lifetime": 1.2, "frameRate": 0, "images": ["sparkle"],
//      "effectors": [
//        {"type": "acceleration", "id": 0, "x": 0, "y": 0.5},
//        {"type": "repel" | "attractor", "id": 1, "strength": s,
//         "maxAcceleration": m, "x": 0.5, "y": 0.5},
//        {"type": "scale" | "alpha", "id": 2, "startTime": 0.5, "endTime": 1,
//         "from": 1, "to": 0},
//        {"type": "spawnVelocity", "id": 3, "min": 0.1, "max": 0.3},
//        {"type": "drag", "id": 4, "coefficient": 0.1}]}]}
//
// Positions and speeds are in screen units (widths across, heights down),
// times in seconds, angles in radians. Missing numbers are 0; an unknown
// key, type or a value of the wrong kind is an error.

#include "EffectWriter.h"

#include <json/json.h>

#include <string>

namespace Particle2dTool {

// `name` becomes the listed name. False with the reason in `error`.
bool ReadEffectSource(
    const Json::Value& root, const std::string& name, Effect& effect, std::string& error);

} // namespace Particle2dTool
