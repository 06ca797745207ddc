#pragma once
// Transports on loopback: each test process gets a network of its own where
// it can (root), so that hosts own ports 5001 to 5016; elsewhere they share
// the machine's loopback.

#include "net/GamePacket.h"
#include "net/SystemPacket.h"
#include "net/VantryNetworkManager.h"
#include "platform/net/Manager.h"
#include "platform/net/PrivateNetwork.h"
#include "platform/net/StreamSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class TransportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Waits (polling, bounded only as a safety net) until `done` holds.
    static bool waitFor(const std::function<bool()>& done);
    // A host listening on the first free port; null when it could not start.
    std::unique_ptr<VantryNetworkManager> host();
    std::unique_ptr<VantryNetworkManager> client(
        const VantryNetworkManager& host, int* id = nullptr);
    // Waits for the next received packet of `type` and returns it.
    static std::unique_ptr<vPacket> next(vNetworkMgr& m, int type);
    template <typename T> static std::unique_ptr<T> nextOf(vNetworkMgr& m, int type)
    {
        std::unique_ptr<vPacket> p = next(m, type);
        return std::unique_ptr<T>(static_cast<T*>(p.release()));
    }
    // The next system packet; null (and a failure) unless it is `command`.
    static std::unique_ptr<SystemPacket> nextSystem(vNetworkMgr& m, int command);
    // A client's connect request reaches the host and is admitted; returns
    // the host's id for the connection.
    static unsigned admit(VantryNetworkManager& host, vNetworkMgr& client);
    // A raw socket connected to the host.
    Qorv::Sockets::StreamSocket* rawClient(const VantryNetworkManager& host);
    // A raw socket whose connect request (sent as `netId`) the host admitted
    // without answering; `id` is the host's id for it.
    Qorv::Sockets::StreamSocket* rawAdmitted(VantryNetworkManager& host, int netId, unsigned& id);
    // A socket listening on a loopback port of the host's choice (kept by the fixture).
    Qorv::Sockets::StreamSocket* listening(Qorv::Sockets::Address& bound);
    static std::vector<char> bytesOf(const vPacket& p);
    // Two connected loopback sockets (the caller releases both).
    void connectedPair(Qorv::Sockets::StreamSocket*& a, Qorv::Sockets::StreamSocket*& b);
    static int32_t payloadInt(const SystemPacket& p, int at = 0);

    static bool s_bPrivateNetwork;
    Qorv::Sockets::Manager m_Manager;
    Qorv::Sockets::Manager* m_pPrevious = nullptr;
    std::vector<Qorv::Sockets::StreamSocket*> m_Raw;
};
