// Stream sockets of the transport, made and configured with fixed options.
#include "net/vNetFuns.h"

#include "platform/net/Manager.h"
#include "platform/net/StreamSocket.h"

namespace vNetFuns {

namespace {

constexpr int kLingerSeconds = 2;
constexpr int kSocketTimeoutMs = 50;

bool StillConnecting(StreamSocket& socket)
{
    const int error = *socket.GetLastError();
    return error == Qorv::Sockets::kErrorInProgress || error == Qorv::Sockets::kErrorAlready;
}

} // namespace

int vSocket(StreamSocket** socket, int, int)
{
    using namespace Qorv::Sockets;
    Manager* manager = GetManager();
    Socket* made = manager != nullptr ? manager->CreateSocket(kSocketTypeStream) : nullptr;
    auto* stream = static_cast<StreamSocket*>(made);
    *socket = stream;
    if (stream == nullptr)
        return kResultSocket;
    stream->SetStyle(kFamilyIPv4, kStyleStream, kProtocolTcp);
    if (!stream->Create())
        return kResultSocket;
    stream->SetSendDelayOption(true);
    // A close waits at most this long for unsent bytes.
    stream->SetLingerOption(true, kLingerSeconds);
    stream->SetNonBlockingOption(true);
    stream->SetSendTimeoutOption(kSocketTimeoutMs);
    stream->SetReceiveTimeoutOption(kSocketTimeoutMs);
    return kResultOk;
}

int vBind(StreamSocket* socket, const Address& address)
{
    return socket->Bind(address) ? kResultOk : kResultBind;
}

int vListen(StreamSocket* socket, int)
{
    return socket->StartListen(kListenBacklog) ? kResultOk : kResultListen;
}

int vAccept(StreamSocket** accepted, StreamSocket* listening, Address& peer)
{
    using namespace Qorv::Sockets;
    // The object is made first, so a connection is never taken from the
    // listen queue without a record to own it.
    Manager* manager = GetManager();
    auto* stream = static_cast<StreamSocket*>(
        manager != nullptr ? manager->CreateSocket(kSocketTypeStream) : nullptr);
    *accepted = stream;
    if (stream == nullptr)
        return kResultAccept;
    bool ok = false;
    listening->Accept(stream, ok);
    peer = Address();
    if (ok)
        stream->GetPeerAddress(peer);
    return ok && peer.mAddress != 0 ? kResultOk : kResultAccept;
}

int vConnect(StreamSocket* socket, const Address& address, const std::atomic<bool>* stop)
{
    bool connected = false;
    bool ok = socket->Connect(address, connected, kConnectSliceMs);
    // A connect still in progress is asked again (it answers at once when it
    // completed meanwhile) until the time is up.
    for (int waited = kConnectSliceMs; !ok && waited < kConnectTimeoutMs
         && (stop == nullptr || !stop->load()) && StillConnecting(*socket);
         waited += kConnectSliceMs)
        ok = socket->Connect(connected, kConnectSliceMs);
    return ok && connected ? kResultOk : kResultConnect;
}

void makeAddr(Address* address, unsigned ipv4, unsigned short port)
{
    *address = Address();
    address->SetIPv4Host(ipv4);
    address->SetPortHost(port);
}

void ignoreSigpipe() { }

} // namespace vNetFuns
