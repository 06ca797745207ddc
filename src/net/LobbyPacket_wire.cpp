// Reading and writing the lobby commands' bodies.
#include "net/LobbyPacket.h"

#include "net/PacketWire.h"

// The field order must match writeSeat: four flag bytes, 16 token bytes, the int32 net id, 16 name
// units, then the ready and held bytes, for the 58 bytes of kSeatRecordSize.
void LobbyPacket::readSeat(PacketReader& in, Seat& seat)
{
    seat.m_cIndex = in.u8();
    seat.m_cLevel = in.u8();
    seat.m_cInUse = in.u8();
    seat.m_cComputer = in.u8();
    seat.m_Token = in.text(kTokenNameSize);
    seat.m_iNetId = in.i32();
    in.units(seat.m_Name, kNameUnits);
    seat.m_cReady = in.u8();
    seat.m_cHeld = in.u8();
}

void LobbyPacket::writeSeat(PacketWriter& out, const Seat& seat) const
{
    out.u8(seat.m_cIndex);
    out.u8(seat.m_cLevel);
    out.u8(seat.m_cInUse);
    out.u8(seat.m_cComputer);
    out.text(seat.m_Token, kTokenNameSize);
    out.i32(seat.m_iNetId);
    out.units(seat.m_Name, kNameUnits);
    out.u8(seat.m_cReady);
    out.u8(seat.m_cHeld);
}

bool LobbyPacket::readBody(PacketReader& in, uint8_t command)
{
    switch (command) {
    case kJoin: {
        in.units(m_PlayerName, kNameUnits);
        // The list is cleared before the version check, so a join from a peer below version 5 ends
        // with no tokens.
        m_Tokens.clear();
        if (!carriesTokens())
            return in.ok();
        // With 40 bytes left, at most 2 names are accepted; a count of 3 fails the read.
        const int32_t count = in.i32();
        // Each name takes 16 bytes: a count the packet cannot hold is refused.
        if (!in.ok() || count < 0 || count > in.remaining() / kTokenNameSize)
            return false;
        for (int32_t i = 0; i < count; ++i)
            m_Tokens.push_back(in.text(kTokenNameSize));
        return in.ok();
    }
    case kLobbyState:
        // The reader's state is checked once, after all fields, so a short buffer fails at the
        // final ok().
        for (Seat& seat : m_Seats)
            readSeat(in, seat);
        m_BoardName = in.text(kBoardNameSize);
        m_cResumed = in.u8();
        m_cCheats = in.u8();
        m_cRushMode = in.u8();
        m_cStartingSeat = in.u8();
        return in.ok();
    case kSeatGranted:
        m_cSeatGranted = in.u8();
        return in.ok();
    case kTokenChoice:
        m_ChosenToken = in.text(kTokenNameSize);
        return in.ok();
    case kReadiness:
        m_cReady = in.u8();
        return in.ok();
    // A boot has no body beyond the command and the sender.
    case kBoot:
        return in.ok();
    // An unknown command makes read return 0.
    default:
        return false;
    }
}

int LobbyPacket::read(const char* buffer, int length, unsigned position)
{
    if (vPacket::read(buffer, length, position) == 0)
        return 0;
    PacketReader in(buffer, length, position + kHeaderSize);
    const uint8_t command = in.u8();
    const int32_t sender = in.i32();
    if (!in.ok() || !readBody(in, command))
        return 0;
    // The command and the sender are stored only after the body has parsed.
    m_cCommand = command;
    m_iSenderNetId = sender;
    return kHeaderSize + in.consumed();
}

int LobbyPacket::write(char* buffer, int length, unsigned position) const
{
    // Unknown commands size to the bare header, so they write nothing and return 0.
    if (getSize() == kHeaderSize || vPacket::write(buffer, length, position) == 0)
        return 0;
    PacketWriter out(buffer, length, position + kHeaderSize);
    out.u8(m_cCommand);
    out.i32(m_iSenderNetId);
    switch (m_cCommand) {
    case kJoin:
        out.units(m_PlayerName, kNameUnits);
        // Must match the version test in readBody; both use this packet's version.
        if (carriesTokens()) {
            out.i32(int32_t(m_Tokens.size()));
            for (const std::string& name : m_Tokens)
                out.text(name, kTokenNameSize);
        }
        break;
    case kLobbyState:
        for (const Seat& seat : m_Seats)
            writeSeat(out, seat);
        out.text(m_BoardName, kBoardNameSize);
        out.u8(m_cResumed);
        out.u8(m_cCheats);
        out.u8(m_cRushMode);
        out.u8(m_cStartingSeat);
        break;
    case kSeatGranted:
        out.u8(m_cSeatGranted);
        break;
    case kTokenChoice:
        out.text(m_ChosenToken, kTokenNameSize);
        break;
    case kReadiness:
        out.u8(m_cReady);
        break;
    default:
        break;
    }
    // Returns the header plus the body bytes, which should equal getSize for a packet written in
    // full.
    return out.ok() ? kHeaderSize + out.written() : 0;
}
