// The pieces' clips at 30 frames a second: simple, readable moves (a bob, a
// hop, a lean, a spin, a squash) on the three joints every piece shares.

#include "TokenShapes.h"

#include <map>

namespace TokenModel {

namespace {

enum class Part { kPosition, kRotation, kScale };

struct Key {
    int frame;
    Part part;
    float x, y, z; // position, Euler degrees or scale
};

struct Track {
    const char* joint;
    std::vector<Key> keys;
};

struct Clip {
    int frames;
    std::vector<Track> tracks;
};

// Rest heights of the body and the top above their parents.
constexpr float kBody = 0.6f;
constexpr float kTop = 0.7f;

constexpr Part P = Part::kPosition;
constexpr Part R = Part::kRotation;
constexpr Part S = Part::kScale;

const std::map<std::string, Clip>& Clips()
{
    static const std::map<std::string, Clip> clips = {
        // A slow breath: the body rises a little and the top looks about.
        {"idle",
            {60,
                {{"token_body",
                     {{0, P, 0, kBody, 0}, {30, P, 0, kBody + 0.04f, 0}, {59, P, 0, kBody, 0}}},
                    {"token_top", {{0, R, 0, 0, 0}, {30, R, 0, 8, 0}, {59, R, 0, 0, 0}}}}}},
        // Leaning into the first step.
        {"startwalk",
            {9,
                {{"token_root", {{0, R, 0, 0, 0}, {8, R, 8, 0, 0}}},
                    {"token_body",
                        {{0, S, 1, 1, 1}, {4, S, 1.05f, 0.9f, 1.05f}, {8, S, 1, 1, 1}}}}}},
        // One hop per loop, leaning forward.
        {"walk",
            {20,
                {{"token_root",
                     {{0, P, 0, 0, 0}, {10, P, 0, 0.35f, 0}, {19, P, 0, 0, 0}, {0, R, 8, 0, 0}}},
                    {"token_body",
                        {{0, S, 1, 0.9f, 1}, {10, S, 1, 1.05f, 1}, {19, S, 1, 0.9f, 1}}}}}},
        // Rocking back upright.
        {"stop", {9, {{"token_root", {{0, R, 8, 0, 0}, {5, R, -4, 0, 0}, {8, R, 0, 0, 0}}}}}},
        // A jump with a full turn.
        {"win",
            {48,
                {{"token_root",
                    {{0, P, 0, 0, 0}, {20, P, 0, 1.2f, 0}, {40, P, 0, 0, 0}, {0, R, 0, 0, 0},
                        {13, R, 0, 120, 0}, {26, R, 0, 240, 0}, {40, R, 0, 360, 0}}}}}},
        // Tipping over and staying down.
        {"lose",
            {45,
                {{"token_root", {{0, R, 0, 0, 0}, {25, R, 0, 0, 75}, {44, R, 0, 0, 70}}},
                    {"token_top", {{0, R, 0, 0, 0}, {30, R, 0, 0, 20}}}}}},
        // The top shakes its head.
        {"fidget",
            {40,
                {{"token_top",
                    {{0, R, 0, 0, 0}, {10, R, 0, 0, 15}, {20, R, 0, 0, -15}, {30, R, 0, 0, 10},
                        {39, R, 0, 0, 0}}}}}},
        // Stretching thin and spinning away.
        {"leave",
            {18,
                {{"token_root",
                    {{0, S, 1, 1, 1}, {6, S, 0.8f, 1.3f, 0.8f}, {17, S, 0.3f, 1.6f, 0.3f},
                        {0, R, 0, 0, 0}, {17, R, 0, 180, 0}}}}}},
        // Landing with a squash.
        {"arrive",
            {18,
                {{"token_root",
                    {{0, S, 1.3f, 0.6f, 1.3f}, {8, S, 0.9f, 1.15f, 0.9f}, {17, S, 1, 1, 1}}}}}},
        // Swelling with a turn.
        {"levelup",
            {30,
                {{"token_root",
                    {{0, S, 1, 1, 1}, {15, S, 1.35f, 1.35f, 1.35f}, {22, S, 1.15f, 1.15f, 1.15f},
                        {29, S, 1, 1, 1}, {0, R, 0, 0, 0}, {10, R, 0, 120, 0}, {20, R, 0, 240, 0},
                        {29, R, 0, 360, 0}}}}}},
        // Shrinking and recovering.
        {"leveldown",
            {30,
                {{"token_root", {{0, S, 1, 1, 1}, {15, S, 0.6f, 0.6f, 0.6f}, {29, S, 1, 1, 1}}},
                    {"token_top",
                        {{0, P, 0, kTop, 0}, {15, P, 0, kTop - 0.2f, 0}, {29, P, 0, kTop, 0}}}}}},
    };
    return clips;
}

} // namespace

const std::vector<std::string>& ClipNames()
{
    static const std::vector<std::string> names = {"idle", "startwalk", "walk", "stop", "win",
        "lose", "fidget", "leave", "arrive", "levelup", "leveldown"};
    return names;
}

Json::Value ClipSource(const std::string& name)
{
    const auto found = Clips().find(name);
    if (found == Clips().end())
        return Json::Value();
    Json::Value source = SkeletonSource();
    for (const Track& track : found->second.tracks) {
        Json::Value animation;
        animation["node"] = track.joint;
        animation["frames"] = found->second.frames;
        // The builder wants the keys in frame order; parts may interleave.
        std::map<int, Json::Value> keys;
        for (const Key& k : track.keys) {
            Json::Value& key = keys[k.frame];
            key["frame"] = k.frame;
            const char* part = k.part == P ? "position" : k.part == R ? "rotation" : "scale";
            key[part] = Vec(k.x, k.y, k.z);
        }
        for (const auto& [frame, key] : keys)
            animation["keys"].append(key);
        source["animations"].append(animation);
    }
    return source;
}

} // namespace TokenModel
