#pragma once

#include "net/GameCmd.h"
#include "net/vPacket.h"

#include <cstdint>

// The whole-game synchronisation (type 9, command 10): a saved-game blob in
// an inline buffer. Wire body: byte command, u16 size, that many bytes.
class SyncGamePacket : public vPacket {
public:
    static constexpr int kBufferSize = 4000;
    static constexpr uint8_t kCommand = kGameCmdSync;

    explicit SyncGamePacket(uint8_t cmd = kCommand);

    char* getData() { return m_Data; }
    const char* getData() const { return m_Data; }
    // Sizes outside 0-kBufferSize are refused (returns false, size unchanged).
    bool setDataSize(int size);
    int getDataSize() const { return m_iSize; }
    uint8_t getCommand() const { return m_cCommand; }

    static SyncGamePacket* parseBody(const uint8_t* data, size_t size);

protected:
    void writeBody(std::vector<uint8_t>& out) const override;

private:
    uint8_t m_cCommand;
    int m_iSize = 0;
    char m_Data[kBufferSize] = {};
};
