#pragma once
// Lobby messages (type 5): command byte, int32 sender net id, then the
// command's body (join, lobby state, seat granted, token choice, boot,
// readiness). The join's token list travels only to peers of net version 5
// or more.

#include "net/vPacket.h"

#include <cstdint>
#include <string>
#include <vector>

class PacketReader;
class PacketWriter;

class LobbyPacket : public vPacket {
public:
    enum LobbyCmd : uint8_t {
        kJoin = 1,
        kLobbyState = 2,
        kSeatGranted = 3,
        kTokenChoice = 4,
        kBoot = 5,
        kReadiness = 6,
    };
    static constexpr int kSeats = 4;
    static constexpr int kNameUnits = 16;
    static constexpr int kTokenNameSize = 16;
    static constexpr int kBoardNameSize = 32;
    static constexpr int kSeatRecordSize = 58;
    // The first net version whose join carries the token list.
    static constexpr unsigned kTokenListVersion = 5;

    struct Seat {
        uint8_t m_cIndex = 255;
        uint8_t m_cLevel = 255; // low byte of the seat's computer level
        uint8_t m_cInUse = 0;
        uint8_t m_cComputer = 0;
        std::string m_Token; // at most 15 characters travel
        int32_t m_iNetId = 0; // device holding the seat, 0 for none
        uint8_t m_cReady = 1;
        uint8_t m_cHeld = 0;
        char16_t m_Name[kNameUnits + 1] = {}; // 16 units on the wire, always terminated here
    };

    // Fills a new packet's token list (this device's token names in catalogue
    // order); installed by the layer that owns the asset catalogue.
    using TokenSource = void (*)(std::vector<std::string>& names);
    static void setTokenSource(TokenSource source);

    explicit LobbyPacket(uint8_t command = 0);

    int read(const char* buffer, int length, unsigned position) override;
    int write(char* buffer, int length, unsigned position) const override;
    int getSize() const override;

    int getCommand() const { return int8_t(m_cCommand); }
    void setCommand(uint8_t command) { m_cCommand = command; }
    int32_t getSenderNetId() const { return m_iSenderNetId; }
    void setSenderNetId(int32_t id) { m_iSenderNetId = id; }
    // Seats 0 to 3; another index gives null.
    Seat* getSeat(int index);
    const Seat* getSeat(int index) const;
    // The join's player name: up to 16 units, always terminated.
    const char16_t* getPlayerName() const { return m_PlayerName; }
    void setPlayerName(const char16_t* name);
    const std::string& getBoardName() const { return m_BoardName; }
    void setBoardName(const std::string& name) { m_BoardName = name; }
    const std::string& getChosenToken() const { return m_ChosenToken; }
    void setChosenToken(const std::string& token) { m_ChosenToken = token; }
    // Copies of the token-name list.
    void getTokens(int& count, std::vector<std::string>& names) const;
    void setTokens(int count, const std::string* names);

    uint8_t m_cResumed = 0;
    uint8_t m_cCheats = 0;
    uint8_t m_cRushMode = 0;
    uint8_t m_cStartingSeat = 0;
    uint8_t m_cReady = 1; // of a readiness message
    uint8_t m_cSeatGranted = 0;

private:
    bool readBody(PacketReader& in, uint8_t command);
    void readSeat(PacketReader& in, Seat& seat);
    void writeSeat(PacketWriter& out, const Seat& seat) const;
    bool carriesTokens() const { return getVersion() >= kTokenListVersion; }

    uint8_t m_cCommand;
    int32_t m_iSenderNetId = 0;
    Seat m_Seats[kSeats];
    std::string m_BoardName;
    char16_t m_PlayerName[kNameUnits + 1] = {};
    std::vector<std::string> m_Tokens;
    std::string m_ChosenToken;
};
