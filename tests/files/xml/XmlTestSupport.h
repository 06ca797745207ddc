#pragma once
// Helpers of the XML tests: an allocator that checks every free against its
// allocation and can be told to fail, a byte stream with short reads and
// failures on demand, and a one-line description of the nodes a reader gives.

#include "core/allocator/ICoreAllocator.h"
#include "files/xml/XmlMemoryInput.h"
#include "files/xml/XmlReader.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace XmlTest {

class CheckingAllocator : public Qorv::Allocator::ICoreAllocator {
public:
    CheckingAllocator() = default;
    ~CheckingAllocator() override;

    void* Alloc(size_t size, const char* name, unsigned flags) override;
    void* Alloc(size_t size, const char* name, unsigned flags, unsigned alignment,
        unsigned alignmentOffset) override;
    void Free(void* block, size_t size) override;

    size_t Live() const { return mBlocks.size(); }
    int mnFailAt = -1; // the allocation with this index fails (-1: none)
    int mnCount = 0; // allocations asked for so far
    int mnBadFrees = 0; // frees of unknown blocks or with a wrong size
    std::vector<std::string> mNames;

private:
    std::map<void*, size_t> mBlocks;
};

// Owned bytes with short reads and failures on demand.
class ByteStream : public MemoryInput {
public:
    explicit ByteStream(std::string bytes, uint32_t chunk = 0)
        : MemoryInput(nullptr, 0, chunk)
        , mBytes(std::move(bytes))
    {
        SetBytes(mBytes.data(), mBytes.size());
    }

    uint32_t Read(void* buffer, uint32_t size) override;

    int mnReads = 0;
    int mnFailAtRead = -1; // this read (from 1) fails
    bool mbOverReport = false; // claims more bytes than asked for

private:
    std::string mBytes;
};

// One reader node as text: "<a x=1>", "<b/>", "</a>", "'text'", "[cdata]",
// "!--comment", "?target data", "?xml", "&name;", "!DOCTYPE tok..", "{doc", "doc}".
std::string Describe(const Qorv::XML::XmlReader& reader);

// Every node of `reader` until Read answers 0, joined by spaces, followed by
// " => 0x2a7c...." when a result code was recorded.
std::string ReadAllNodes(Qorv::XML::XmlReader& reader);

struct ReadOptions {
    uint32_t options = 0;
    Qorv::XML::XmlReader::ReadEncoding encoding = Qorv::XML::XmlReader::kEncodingDetect;
    long bufferSize = 0;
    uint32_t chunk = 0;
};

// Reads `bytes` with a fresh reader and checking allocator; also checks that
// nothing leaks and the stream's references balance.
std::string ReadAll(const std::string& bytes, const ReadOptions& options = {});

// A document, the reader options and the nodes ReadAll should give for it.
struct ReadCase {
    const char* xml;
    uint32_t options;
    const char* nodes;
};

// Checks ReadAll of every case against its nodes.
void ExpectReads(std::span<const ReadCase> cases);

// The UTF-16 form of UTF-8 text, little- or big-endian, without a mark.
std::string ToUtf16(const std::string& utf8, bool littleEndian);

std::string ReadFixture(const std::string& relativePath);

} // namespace XmlTest
