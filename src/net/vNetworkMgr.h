#pragma once

#include "net/vNetFuns.h"
#include "net/vPacket.h"

// The packet transport of a network game. On a client connection 0 is the host.
class vNetworkMgr {
public:
    // Which connections txPacket queues on.
    enum PacketTxExc { kTxAll = 0, kTxAllBut = 1, kTxOnly = 2 };
    enum TxResult { kTxQueued = 0, kTxNoSlot = 10, kTxNoRoom = 11 };

    virtual ~vNetworkMgr() = default;

    // Copies the packet into the transmit ring of the connection(s) chosen by
    // `mode`; the caller keeps and frees the packet. Returns a TxResult.
    virtual int txPacket(vPacket* packet, unsigned connectionId, int mode) = 0;
    // The oldest received packet of `type` (the caller frees it), or null.
    virtual vPacket* popPacket(int type) = 0;
    virtual int getConnectionType() { return 0; }
    // Records the connection's address as the last host, for reconnection.
    virtual void updateLastHost(unsigned connectionId) = 0;
    // This device's network id as the transport knows it.
    virtual unsigned getMyNetId() { return vNetFuns::getMyNetId(); }
};
