/*
 * Fills a table once with the addresses of the GL library's own ES 2.0 functions and hands it out
 * by reference.
 */
#include "gfx/gles/GlesCoreTable.h"

namespace Qorv::Graphics {
namespace {

GlesCoreTable MakePlatformTable()
{
    GlesCoreTable table;
#define QORV_GLES_TAKE(result, name, parameters, arguments) table.name = &::name;
    QORV_GLES20_CORE_FUNCTIONS(QORV_GLES_TAKE, QORV_GLES_TAKE, QORV_GLES_TAKE)
#undef QORV_GLES_TAKE
    return table;
}

} // namespace

const GlesCoreTable& PlatformGlesCoreTable()
{
    // Built on the first call; every later call returns the same table.
    static const GlesCoreTable table = MakePlatformTable();
    return table;
}

} // namespace Qorv::Graphics
