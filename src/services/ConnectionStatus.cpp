/*
 * Keeps the network type in one file-level variable that starts at kNone; the setter replaces it
 * for every later query.
 */
#include "services/ConnectionStatus.h"

namespace Qorv::Network {

namespace {
int g_Type = ConnectionStatus::kNone;
}

int ConnectionStatus::GetActiveDataNetworkType()
{
    return g_Type;
}

void ConnectionStatus::SetActiveDataNetworkType(int type)
{
    g_Type = type;
}

} // namespace Qorv::Network
