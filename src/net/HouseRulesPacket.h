#pragma once

#include "net/vPacket.h"

#include <cstdint>

// The house rules shown to clients in the lobby (type 6): command byte, then
// with command 1 the 13 rule bytes.
class HouseRulesPacket : public vPacket {
public:
    enum HouseRulesCmd : uint8_t { kRulesRecord = 1 };
    static constexpr int kRuleCount = 13;

    explicit HouseRulesPacket(uint8_t command = 0)
        : vPacket(kTypeHouseRules)
        , m_cCommand(command)
    {
    }

    int read(const char* buffer, int length, unsigned position) override;
    int write(char* buffer, int length, unsigned position) const override;
    int getSize() const override;

    int getCommand() const { return m_cCommand; }
    void setCommand(uint8_t command) { m_cCommand = command; }
    // Rule bytes 0 to 12; other indices read 0 and write nothing.
    uint8_t getRule(int index) const;
    void setRule(int index, uint8_t value);

private:
    uint8_t m_Rules[kRuleCount] = {};
    uint8_t m_cCommand;
};
