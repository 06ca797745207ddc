#pragma once
// The transport the session owns: vNetworkMgr with the packet factory, which
// turns each connection's received bytes into packet objects in the received
// queue and answers keep-alives.

#include "net/vNetworkMgr.h"

class VantryNetworkManager : public vNetworkMgr {
public:
    VantryNetworkManager(BrowserCallback callback, void* userData);
    ~VantryNetworkManager() override;

    // Cuts the packet at the front of `bytes` (received on `connectionId`,
    // parsed for net `version`). A keep-alive renews the connection's
    // deadline and is answered by its thread, never queued; a packet of an
    // unknown type or with a malformed body is skipped by its size; any other
    // packet is queued. 1 with `used` when a packet was cut, 0 when its last
    // byte has not arrived, -1 when its size is below the header or above any
    // receive buffer (the stream cannot be followed further).
    int enqueuePacket(
        char* bytes, int length, int& used, unsigned version, unsigned connectionId) override;
    // Appends a locally made packet (client dropped, lost host); 1.
    int enqueuePacket(vPacket* packet, unsigned connectionId) override;

    // Packets only a device's own transport makes; refused from the wire.
    static bool isLocalOnly(const vPacket& packet);
};
