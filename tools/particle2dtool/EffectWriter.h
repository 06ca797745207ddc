#pragma once
// Writes the 2-D particle files as the game reads them: the listing
// "particles_listing_2d.bin" (u16 count; per entry u32 id, i16 name length,
// name) and one effect file per effect (u16 emitter count; per emitter the
// packed record of fields, shape, image names and effectors). Little-endian,
// packed, floats as IEEE single precision at whatever offset they fall.
// Times are written in seconds and rates in frames per second: the game
// turns them into milliseconds.

#include <cstdint>
#include <string>
#include <vector>

namespace Particle2dTool {

enum ShapeType { kShapePoint = 0, kShapeDisk = 1, kShapeCircle = 2, kShapeRect = 3 };

enum EffectorType {
    kEffectorAcceleration = 0, // x, y
    kEffectorRepel = 1, // strength, max acceleration, x, y
    kEffectorAttractor = 2, // strength, max acceleration, x, y
    kEffectorScale = 3, // start time, end time, start value, end value
    kEffectorAlpha = 4, // start time, end time, start value, end value
    kEffectorSpawnVelocity = 5, // minimum speed, maximum speed
    kEffectorDrag = 6, // coefficient
};

struct Shape {
    int type = kShapePoint;
    std::vector<float> params; // radius, or width and height
};

struct Effector {
    int type = kEffectorDrag;
    int id = 0;
    std::vector<float> params;
};

struct Emitter {
    int id = 0;
    float spawnInterval = 0, spawnSpread = 0;
    float onTime = 0, onSpread = 0, offTime = 0, offSpread = 0;
    int loops = 0; // further bursts after the first; -1: for ever
    Shape shape;
    float x = 0, y = 0; // screen units
    float rotation = 0, rotationSpread = 0; // radians
    float lifetime = 0; // seconds
    float frameRate = 0; // images a second; 0: the first image only
    std::vector<std::string> images;
    std::vector<Effector> effectors;
};

struct Effect {
    int id = 0; // 0 to 20
    std::string name; // the listed name: its first character is not part of the path
    std::vector<Emitter> emitters;
};

// Limits the game checks.
constexpr int kMaxEffectId = 20;
constexpr size_t kMaxImages = 12;
constexpr size_t kMaxImageName = 254;
constexpr size_t kMaxListedName = 510;

// Parameters each shape and effector type takes; -1 for an unknown type.
int ShapeParamCount(int type);
int EffectorParamCount(int type);

// The effect file's bytes; false with the reason for a value the game
// would refuse.
bool WriteEffect(const Effect& effect, std::vector<uint8_t>& out, std::string& error);
// The listing of the effects' ids and names, in the given order.
bool WriteListing(
    const std::vector<Effect>& effects, std::vector<uint8_t>& out, std::string& error);

} // namespace Particle2dTool
