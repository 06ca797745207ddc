#pragma once

#include "net/vPacket.h"

// The keep-alive (type 2): a header and nothing else.
class TimeoutPacket : public vPacket {
public:
    TimeoutPacket()
        : vPacket(kTypeTimeout)
    {
    }
};
