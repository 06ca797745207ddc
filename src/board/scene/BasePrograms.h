#pragma once
// The game's base shader programs as the board's scene materials ask for
// them. The application module loads and compiles them and installs its
// table; without a table (or on a renderer without programmable shaders)
// every program reads as null and the materials that need one are not made.

namespace tarnex {
class TXShaderProgram;
}

namespace BasePrograms {

// Slots of the application's program table.
enum Program : int {
    kLightmap = 2, // "shaders/shader_lightmap"
    kGlobalIllum = 3, // "shaders/shader_global_illum"
    kGlobalIllumTex = 4, // "shaders/shader_global_illum_tex"
    kGlobalIllumTexSm = 8, // "shaders/shader_global_illum_tex_sm"
    kDice = 10, // "shaders/shader_dice"
};

// The table's look-up: the program of a slot, or null.
using Table = tarnex::TXShaderProgram* (*)(int slot);

// Installs the table (null removes it). Main thread only.
void install(Table table);
// The program of a slot when the renderer runs programs and the table has
// it, else null.
tarnex::TXShaderProgram* get(Program program);

} // namespace BasePrograms
