#pragma once
// The active data network. The host reports none until network reachability
// is wired to the platform; tests may set another answer.

namespace Qorv::Network {

class ConnectionStatus {
public:
    enum Type { kNone = 1, kCellular = 2, kWifi = 3, kOther = 4 };

    static int GetActiveDataNetworkType();
    static void SetActiveDataNetworkType(int type);
};

} // namespace Qorv::Network
