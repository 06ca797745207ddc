#pragma once
// The saved game every device of a LAN game holds alike: the blob the host
// sends its devices (written for the session's net version), without what
// each device keeps from its own point of view: the dice statistics (its own
// rolls apart from everyone else's), the random seed of its own last roll,
// the seats of the last build and the last trade it opened once they are
// closed (a computer player weighs trades and builds it never makes), and
// the memory of the computer players (Player::ComputerMemory), which only
// the device that plays a seat keeps up to date.

#include <cstdint>

class NetGame;

struct SharedGameChecksum {
    int length = 0; // bytes of the blob, 0 when it could not be written
    uint32_t crc = 0; // its CRC-32 (the rules' checksum: register 1, not inverted)
};

SharedGameChecksum ChecksumSharedGame(NetGame& game);
