// Reads one input as the bytes of a received packet of the class this target
// is built for (FUZZ_PACKET_CLASS from FUZZ_PACKET_HEADER), for an old and a
// current peer. Nothing may be read outside the input, and a packet that was
// read must account for exactly the bytes it consumed.
#include FUZZ_PACKET_HEADER

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    // An exact-size copy, so any over-read is caught.
    std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    if (size > 0)
        std::memcpy(bytes.get(), data, size);
    for (unsigned version : {4u, 6u}) {
        FUZZ_PACKET_CLASS packet;
        packet.setVersion(version);
        const int used = packet.read(bytes.get(), int(size), 0);
        if (used == 0)
            continue;
        if (used < 0 || size_t(used) > size || used != packet.getSize())
            __builtin_trap();
        std::vector<char> again(size_t(packet.getSize()));
        if (packet.write(again.data(), int(again.size()), 0) != packet.getSize())
            __builtin_trap();
    }
    return 0;
}
