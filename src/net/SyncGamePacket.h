#pragma once

#include "net/GameCmd.h"
#include "net/vPacket.h"

#include <cstdint>

// The whole-game synchronisation (type 9): command byte (10), int32 blob
// length n, then the saved-game blob, held in an inline buffer.
class SyncGamePacket : public vPacket {
public:
    static constexpr int kBufferSize = 4000;
    static constexpr uint8_t kCommand = kGameCmdSync;
    static constexpr int kFixedSize = kHeaderSize + 5;

    explicit SyncGamePacket(uint8_t cmd = kCommand);

    // A blob longer than the buffer, or longer than the packet's bytes, is refused.
    int read(const char* buffer, int length, unsigned position) override;
    int write(char* buffer, int length, unsigned position) const override;
    int getSize() const override { return kFixedSize + m_iSize; }

    char* getData() { return m_Data; }
    const char* getData() const { return m_Data; }
    // Sizes outside 0-kBufferSize are refused (returns false, size unchanged).
    bool setDataSize(int size);
    int getDataSize() const { return m_iSize; }
    int getCommand() const { return int8_t(m_cCommand); }

private:
    uint8_t m_cCommand;
    int m_iSize = 0;
    char m_Data[kBufferSize] = {};
};
