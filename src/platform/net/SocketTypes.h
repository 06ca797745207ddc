#pragma once
// Values shared by the socket library's calls. Families, errors and option
// values are the host's own (Linux); the .cpp files check them against the
// system headers, which only this folder includes.

#include <cstdint>

namespace Qorv::Sockets {

enum SocketType : int {
    kSocketTypeDatagram = 2,
    kSocketTypeStream = 3,
};

// Bits of IsReadableAndOrWritable.
enum IOType : int {
    kIOTypeRead = 1,
    kIOTypeWrite = 2,
};

enum ConnectStatus : int {
    kConnectStatusNone = 0,
    kConnectStatusConnecting = 1,
    kConnectStatusConnected = 2,
    kConnectStatusListening = 3,
    kConnectStatusShutdown = 4,
};

// Passed to the host's shutdown unchanged (SHUT_RD, SHUT_WR, SHUT_RDWR).
enum ShutdownMode : int {
    kShutdownRead = 0,
    kShutdownWrite = 1,
    kShutdownBoth = 2,
};

// Address families, socket kinds and protocols as the host numbers them.
inline constexpr int kFamilyIPv4 = 2;
inline constexpr int kFamilyIPv6 = 10;
inline constexpr int kStyleStream = 1;
inline constexpr int kStyleDatagram = 2;
inline constexpr int kProtocolTcp = 6;
inline constexpr int kProtocolUdp = 17;

// Error numbers a caller tests for (the host's errno values).
inline constexpr int kErrorInterrupted = 4;
inline constexpr int kErrorWouldBlock = 11;
inline constexpr int kErrorInProgress = 115;
inline constexpr int kErrorAlready = 114;
inline constexpr int kErrorConnectionAborted = 103;
inline constexpr int kErrorConnectionReset = 104;

// Interface ids answered by AsInterface.
inline constexpr uint32_t kIdSocketInterface = 0x23E12220;
inline constexpr uint32_t kIdDatagramInterface = 0x23E12221;
inline constexpr uint32_t kIdStreamInterface = 0x23E12222;
inline constexpr uint32_t kIdSocket = 0x23E12230;
inline constexpr uint32_t kIdDatagramSocket = 0x23E12231;
inline constexpr uint32_t kIdStreamSocket = 0x23E12232;

} // namespace Qorv::Sockets
