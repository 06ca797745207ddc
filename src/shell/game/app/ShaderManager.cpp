/*
 * Keeps a fixed table of shader programs, one per asset path, in static smart-pointer slots.
 * startup fills the slots, baseProgram reads them and shutdown clears them. A slot's index is also
 * stored as the program's high identifier. The order of s_baseProgramAssets must therefore stay in
 * step with constants that pick a program by index, such as kBasic3D.
 */
#include "shell/game/app/ShaderManager.h"

#include "engine/txrender/TXShaderManager.h"
#include "engine/txrender/TXShaderProgram.h"

const char* const ShaderManager::s_baseProgramAssets[kProgramCount] = {
    "shaders/shader_simple",
    "shaders/shader_basic3d",
    "shaders/shader_lightmap",
    "shaders/shader_global_illum",
    "shaders/shader_global_illum_tex",
    "shaders/shader_global_illum_nm",
    "shaders/shader_global_illum_tex_nm",
    "shaders/shader_global_illum_tex_nm_sm",
    "shaders/shader_global_illum_tex_sm",
    "shaders/shader_board",
    "shaders/shader_dice",
};

TXSmartPointer<tarnex::TXShaderProgram> ShaderManager::s_spBasePrograms[kProgramCount];

void ShaderManager::startup()
{
    for (int i = 0; i < kProgramCount; ++i) {
        tarnex::TXShaderProgram* program
            = tarnex::TXShaderManager::loadProgram("", s_baseProgramAssets[i], "bin");
        // The slot is assigned before the null check, so a failed load also drops whatever an
        // earlier startup left in it.
        s_spBasePrograms[i] = program;
        if (program == nullptr)
            continue;
        program->setIdentifierHigh(uint32_t(i));
        program->compile();
    }
}

void ShaderManager::shutdown()
{
    for (auto& program : s_spBasePrograms)
        program = nullptr;
}

tarnex::TXShaderProgram* ShaderManager::baseProgram(int index)
{
    // A negative index, or 11 and above, returns null rather than reading outside the array.
    return index >= 0 && index < kProgramCount ? s_spBasePrograms[index].get() : nullptr;
}
