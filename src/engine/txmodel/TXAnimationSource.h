#pragma once
// The animation record (tag 0x02403808, header 20 bytes: frame count and
// the animation link id of the node it animates) and its channel records
// (tag bits 10-20 = 15, bits 0-9 the kind: 1 translation, 2 rotation, 3
// scale; header 22 bytes: two kept 16-bit values, the channel's frame count
// and the size of its data block), each with vertex-data streams whose tag
// bits 0-9 name the component (1 X, 2 Y, 3 Z).

#include "engine/txmodel/TXRecord.h"
#include "engine/txmodel/TXVertexData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnex {

class TXAnimChannelSource : public TXRecord {
public:
    static constexpr uint32_t kTagMask = 0x1FFC00;
    static constexpr uint32_t kTagKind = 0x3C00;
    static constexpr uint16_t kHeaderSize = 22;
    enum ChannelKind : uint32_t { kTranslation = 1, kRotation = 2, kScale = 3 };

    ~TXAnimChannelSource() override;
    int WhichObject() const override { return kAnimChannel; }
    uint32_t _read(TXStream& stream) override;

    uint32_t getKind() const { return m_uTag & 0x3FF; }
    size_t getStreamCount() const { return m_streams.size(); }
    const TXVertexData& getStream(size_t i) const { return *m_streams[i]; }
    const std::vector<uint8_t>& getDataBlock() const { return m_dataBlock; }

    uint16_t value1 = 0;
    uint16_t value2 = 0;
    uint16_t frameCount = 0;

private:
    std::vector<uint8_t> m_dataBlock;
    std::vector<TXVertexData*> m_streams;
};

class TXAnimationSource : public TXRecord {
public:
    static constexpr uint32_t kTag = 0x02403808;
    static constexpr uint16_t kHeaderSize = 20;

    ~TXAnimationSource() override;
    int WhichObject() const override { return kAnimation; }
    uint32_t _read(TXStream& stream) override;

    size_t getChannelCount() const { return m_channels.size(); }
    const TXAnimChannelSource& getChannel(size_t i) const { return *m_channels[i]; }

    uint32_t frameCount = 0;
    uint32_t targetNodeId = 0;

private:
    std::vector<TXAnimChannelSource*> m_channels;
};

} // namespace tarnex
