#pragma once
// The definition of a playing piece as its token pack stores it, after the
// pack's head: effect records, walking, the skeleton, the near and far
// models, the clips per animation slot with their effect records, and the
// sound names. Read field by field, little-endian; texts are an i16 length
// and that many bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TokenEffectRecord {
    uint32_t eventId = 0;
    std::string node; // at most 47 bytes; "play_at_dest": the moving seat's lane point
    bool tint = false; // tinted with the highlight colour
    bool attach = false; // follows the node
};

struct TokenModelEntry {
    int model = 0; // 0 near, 1 far
    std::string file;
    float scale = 1.0f;
};

struct TokenAnimationEntry {
    int slot = 0; // 0 idle .. 10 level down
    std::string file;
    float framesPerSecond = 30.0f;
    int32_t layer = 0;
    std::vector<TokenEffectRecord> effects;
};

struct TokenDefinition {
    float reserved = 0.0f; // stored, not used
    std::vector<TokenEffectRecord> effects;
    bool walkFollowsAnimation = false;
    float walkSpeed = 0.0f; // board units per second
    std::string skeleton; // at most 255 bytes
    std::vector<TokenModelEntry> models;
    std::vector<TokenAnimationEntry> animations;
    std::vector<std::string> sounds; // 5, or 7 for a speed-board piece; "" none
};

// Animation slot of a key, -1 for a key that names none.
int TokenAnimationSlot(uint32_t key);
// 0 near, 1 far, -1 for another key.
int TokenModelSlot(uint32_t key);

// Reads the definition at `offset` of the `size` bytes and moves `offset`
// past it. False, with `offset` unchanged, when the data ends early, a text
// is too long or a model or animation key is invalid.
bool ReadTokenDefinition(
    const uint8_t* data, size_t size, size_t& offset, bool speedBoard, TokenDefinition& out);
