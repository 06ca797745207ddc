#pragma once
// Helpers under the TCP transport: stream sockets with fixed options and the
// transport's result codes, the connection lists, the transmit ring's room
// test and this device's 32-bit net id.

#include "platform/net/Address.h"

#include <atomic>
#include <cstdint>
#include <string>

struct NetworkConnection;
namespace Qorv::Sockets {
class StreamSocket;
}

namespace vNetFuns {

using Qorv::Sockets::Address;
using Qorv::Sockets::StreamSocket;

// Result codes of the socket helpers.
enum Result {
    kResultOk = 0,
    kResultSocket = 2,
    kResultBind = 3,
    kResultListen = 4,
    kResultAccept = 5,
    kResultConnect = 6,
};

// The interface whose address is this device's local-network address; empty
// means the first interface that is up and not loopback.
inline constexpr const char* kDefaultInterfaceName = "";
// Milliseconds a connect may take.
inline constexpr int kConnectTimeoutMs = 20000;
// A connect waits in slices of this many milliseconds, so that a stop
// request is noticed within one.
inline constexpr int kConnectSliceMs = 25;
// Connections the host's listen queue holds while the listener accepts.
inline constexpr int kListenBacklog = 8;

// This device's net id; 0 until getMACAddressAsInt has run.
extern std::atomic<uint32_t> m_uiClientID;

// Makes a non-blocking TCP socket (IPv4, no delay, a two-second linger, 50 ms
// send and receive time-outs) into `socket` as soon as it exists; 0 or 2.
int vSocket(StreamSocket** socket, int, int);
int vBind(StreamSocket* socket, const Address& address); // 0 or 3
int vListen(StreamSocket* socket, int); // 0 or 4; backlog kListenBacklog
// Accepts one connection into a new `accepted` socket; 0 or 5.
int vAccept(StreamSocket** accepted, StreamSocket* listening, Address& peer);
// Connects within kConnectTimeoutMs; 0 only when the connection is established, else 6.
// A set `stop` (checked once a slice) gives up the attempt.
int vConnect(StreamSocket* socket, const Address& address, const std::atomic<bool>* stop = nullptr);
// IPv4 address and port given in host order.
void makeAddr(Address* address, unsigned ipv4, unsigned short port);

// Closes and releases the record's socket, clears its open flag and remote net id.
void releaseConn(NetworkConnection* connection);
void queueConnForRemoval(NetworkConnection* connection);
void initConn(NetworkConnection* connection);
// The list helpers take no lock: callers hold the transport's connection lock.
// Both return the list's new head.
NetworkConnection* enqueueConnection(NetworkConnection* record, NetworkConnection* head);
NetworkConnection* removeConnection(NetworkConnection* record, NetworkConnection* head);
NetworkConnection* findConnection(unsigned id, NetworkConnection* head);
// Whether the connection's transmit ring has room for `size` more bytes.
bool canTxPacket(const NetworkConnection* connection, int size);

// Computes and stores the net id: the checksum of the device's unique id
// text, else of its MAC address; with neither the stored id is kept.
uint32_t getMACAddressAsInt(const char* interfaceName);
bool getMACAddress(unsigned char (*mac)[6], const char* interfaceName);
// Does nothing: sockets never raise SIGPIPE.
void ignoreSigpipe();
uint32_t getMyNetId();
// Sets the net id directly (tests and in-process transports); 0 is refused.
void setMyNetId(uint32_t id);

// How getMACAddressAsInt reads a framework property ("sys.dev.uniqueID");
// installed by the application at start. Without one no property is known.
using PropertyReader = std::string (*)(const char* name);
void setPropertyReader(PropertyReader reader);

// The interface discovery takes this device's address from (see kDefaultInterfaceName).
void setInterfaceName(const char* name);
std::string getInterfaceName();

} // namespace vNetFuns
