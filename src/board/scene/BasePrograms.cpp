/*
 * Keeps one installed program table in a file-scope pointer and answers slot look-ups through it,
 * null when no table is installed or the renderer runs no programs.
 */
#include "board/scene/BasePrograms.h"

#include "engine/txrender/TXRenderer.h"

namespace BasePrograms {

namespace {

Table s_table = nullptr;

} // namespace

void install(Table table)
{
    s_table = table;
}

tarnex::TXShaderProgram* get(Program program)
{
    const tarnex::TXRenderer* renderer = tarnex::TXRenderer::s_pInstance;
    if (s_table == nullptr || renderer == nullptr || !renderer->hasProgrammableShaders())
        return nullptr;
    return s_table(program);
}

} // namespace BasePrograms
