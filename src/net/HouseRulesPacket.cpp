/*
 * Serializes the lobby's house rules: a command byte, followed by the 13 rule bytes only for the
 * record command. Rule 4 goes through lowered on write and raised on read, so 2 goes out as 1 and
 * comes back as 2.
 */
#include "net/HouseRulesPacket.h"

#include "net/PacketWire.h"

namespace {

// Rule byte 4 takes the values 0 to 3 and travels lowered by one above 0;
// peers read it back raised by one above 0, so 1 arrives as 0.
constexpr int kShiftedRule = 4;

uint8_t lowered(uint8_t value)
{
    // Through int8_t, bytes 128 to 255 count as negative and pass unchanged, as does 0.
    return int8_t(value) > 0 ? uint8_t(value - 1) : value;
}

uint8_t raised(uint8_t value)
{
    return int8_t(value) > 0 ? uint8_t(value + 1) : value;
}

} // namespace

int HouseRulesPacket::getSize() const
{
    // The record command gives the header plus 14 bytes; any other command gives the header plus
    // 1.
    return kHeaderSize + (m_cCommand == kRulesRecord ? 1 + kRuleCount : 1);
}

uint8_t HouseRulesPacket::getRule(int index) const
{
    return index >= 0 && index < kRuleCount ? m_Rules[index] : 0;
}

void HouseRulesPacket::setRule(int index, uint8_t value)
{
    if (index >= 0 && index < kRuleCount)
        m_Rules[index] = value;
}

int HouseRulesPacket::read(const char* buffer, int length, unsigned position)
{
    if (vPacket::read(buffer, length, position) == 0)
        return 0;
    PacketReader in(buffer, length, position + kHeaderSize);
    const uint8_t command = in.u8();
    // Rules land in a local array first, so a short buffer leaves m_Rules untouched. A command
    // other than 1 also keeps the old rules.
    uint8_t rules[kRuleCount] = {};
    if (command == kRulesRecord)
        in.bytes(rules, kRuleCount);
    if (!in.ok())
        return 0;
    m_cCommand = command;
    if (command == kRulesRecord) {
        for (int i = 0; i < kRuleCount; ++i)
            m_Rules[i] = i == kShiftedRule ? raised(rules[i]) : rules[i];
    }
    return kHeaderSize + in.consumed();
}

int HouseRulesPacket::write(char* buffer, int length, unsigned position) const
{
    if (vPacket::write(buffer, length, position) == 0)
        return 0;
    PacketWriter out(buffer, length, position + kHeaderSize);
    out.u8(m_cCommand);
    if (m_cCommand == kRulesRecord) {
        for (int i = 0; i < kRuleCount; ++i)
            out.u8(i == kShiftedRule ? lowered(m_Rules[i]) : m_Rules[i]);
    }
    return out.ok() ? kHeaderSize + out.written() : 0;
}
