#include "net/vNetFuns.h"

namespace {
unsigned g_myNetId = 1;
}

unsigned vNetFuns::getMyNetId()
{
    return g_myNetId;
}

void vNetFuns::setMyNetId(unsigned id)
{
    if (id != 0)
        g_myNetId = id;
}
