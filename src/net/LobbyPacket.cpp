/*
 * Holds the lobby message's state and its size rules. A process-wide token source, set through
 * setTokenSource, fills every new packet's token list. getSize counts the join's token list only
 * at version 5 or more, so the version must be set before a join is sized.
 */
#include "net/LobbyPacket.h"

#include "net/PacketWire.h"

#include <atomic>

namespace {

std::atomic<LobbyPacket::TokenSource> g_tokenSource {nullptr};

// Body sizes by command, without the join's token list.
constexpr int kJoinBody = 37;
// Each body size counts the command byte and the int32 sender: 1 + 4 + 4 seats × 58 + 32 board
// name + 4 flags = 273.
constexpr int kLobbyStateBody = 273;
constexpr int kFlagBody = 6;
constexpr int kTokenChoiceBody = 21;
constexpr int kBootBody = 5;

} // namespace

void LobbyPacket::setTokenSource(TokenSource source)
{
    g_tokenSource = source;
}

LobbyPacket::LobbyPacket(uint8_t command)
    : vPacket(kTypeLobby)
    , m_cCommand(command)
{
    if (TokenSource source = g_tokenSource.load())
        source(m_Tokens);
}

int LobbyPacket::getSize() const
{
    switch (m_cCommand) {
    case kJoin:
        // With three tokens at version 5 this is the header + 37 + 4 + 48.
        return kHeaderSize + kJoinBody
            + (carriesTokens() ? 4 + kTokenNameSize * int(m_Tokens.size()) : 0);
    case kLobbyState:
        return kHeaderSize + kLobbyStateBody;
    case kSeatGranted:
    case kReadiness:
        return kHeaderSize + kFlagBody;
    case kTokenChoice:
        return kHeaderSize + kTokenChoiceBody;
    case kBoot:
        return kHeaderSize + kBootBody;
    default:
        // Unknown commands size to the bare header, which write treats as nothing to send.
        return kHeaderSize;
    }
}

LobbyPacket::Seat* LobbyPacket::getSeat(int index)
{
    return index >= 0 && index < kSeats ? &m_Seats[index] : nullptr;
}

const LobbyPacket::Seat* LobbyPacket::getSeat(int index) const
{
    return index >= 0 && index < kSeats ? &m_Seats[index] : nullptr;
}

void LobbyPacket::setPlayerName(const char16_t* name)
{
    int i = 0;
    for (; name != nullptr && i < kNameUnits && name[i] != u'\0'; ++i)
        m_PlayerName[i] = name[i];
    // Pads through index 16, so a 20-unit name keeps its first 16 units and stays terminated.
    for (; i <= kNameUnits; ++i)
        m_PlayerName[i] = u'\0';
}

void LobbyPacket::getTokens(int& count, std::vector<std::string>& names) const
{
    names = m_Tokens;
    count = int(names.size());
}

void LobbyPacket::setTokens(int count, const std::string* names)
{
    m_Tokens.clear();
    for (int i = 0; names != nullptr && i < count; ++i)
        m_Tokens.push_back(names[i]);
}
