#pragma once
// Writes sprite files (".spr") as the 2-D framework reads them: the records
// present depend on the version (1 to 5) and on the fmodule-rotation and
// module-image flags. Little-endian, packed.

#include <cstdint>
#include <string>
#include <vector>

namespace SpriteBuild {

struct Module {
    int x = 0, y = 0, w = 0, h = 0;
    int image = 0;
};

struct FModule {
    int kind = 0; // 4: a filled rectangle (version 5)
    int x = 0, y = 0, w = 0, h = 0;
    int angle = 0; // degrees (version 4 and later, with the rotation flag)
    int module = 0;
    int flags = 0;
};

struct AFrame {
    int x = 0, y = 0;
    int frame = 0;
    int duration = 0; // ticks of 0.033 s; 0 on the last holds the animation
    int flags = 0;
};

struct Sprite {
    int version = 5;
    bool rotation = false;
    bool moduleImages = false;
    std::vector<std::string> images; // version 4 and later
    std::vector<Module> modules;
    std::vector<std::vector<FModule>> frames;
    std::vector<std::vector<AFrame>> animations;
};

// The file's bytes; false with the reason when a count or value does not fit
// its field.
bool BuildSprite(const Sprite& sprite, std::vector<uint8_t>& out, std::string& error);

} // namespace SpriteBuild
