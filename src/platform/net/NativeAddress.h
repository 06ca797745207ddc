#pragma once
// Conversion between the library's address record and the host's socket
// address structures (private to the socket library).

#include "platform/net/Address.h"

#include <sys/socket.h>

namespace Qorv::Sockets {

// Fills `out` from the record; returns the length to pass to the host call.
socklen_t ToNative(const Address& address, sockaddr_storage& out);
// The record of a host address (IPv4 or IPv6; anything else gives an empty record).
Address FromNative(const sockaddr* address);

} // namespace Qorv::Sockets
