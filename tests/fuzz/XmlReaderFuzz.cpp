// Drives the XML reader and the DOM builder over the input in two set-ups
// (plain, and every option with tiny buffers, blocks and a registered
// namespace) and checks the reader's invariants: every Read makes progress,
// reported nodes have a known type and readable texts, the depth never goes
// negative, an error has a known code and stays, and a built tree can be
// walked, copied and cleared.
#include "files/io/IStream.h"
#include "files/xml/DomDocument.h"
#include "files/xml/DomElement.h"
#include "files/xml/XmlDomReader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Qorv::XML::XmlReader;

class MallocAllocator : public Qorv::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char*, unsigned) override { return std::malloc(size); }
    void* Alloc(size_t size, const char*, unsigned, unsigned, unsigned) override
    {
        return std::malloc(size);
    }
    void Free(void* block, size_t) override { std::free(block); }
};

// Read-only view of the input, handing out at most `chunk` bytes per read.
class InputBytes : public Qorv::IO::IStream {
public:
    InputBytes(const uint8_t* data, size_t size, uint32_t chunk)
        : mpData(data)
        , mnSize(size)
        , mnChunk(chunk)
    {
    }
    int AddRef() override { return ++mnRefs; }
    int Release() override { return --mnRefs; }
    uint32_t GetType() const override { return 0; }
    int GetAccessFlags() const override { return Qorv::IO::kAccessRead; }
    int GetState() const override { return 0; }
    bool Close() override { return true; }
    uint32_t GetSize() const override { return uint32_t(mnSize); }
    bool SetSize(uint32_t) override { return false; }
    int32_t GetPosition(Qorv::IO::PositionType) const override { return int32_t(mnPos); }
    bool SetPosition(int32_t, Qorv::IO::PositionType) override { return false; }
    uint32_t GetAvailable() const override { return uint32_t(mnSize - mnPos); }
    uint32_t Read(void* buffer, uint32_t size) override
    {
        size_t n = mnSize - mnPos;
        n = n < size ? n : size;
        n = n < mnChunk ? n : mnChunk;
        if (n)
            std::memcpy(buffer, mpData + mnPos, n);
        mnPos += n;
        return uint32_t(n);
    }
    bool Flush() override { return true; }
    bool Write(const void*, uint32_t) override { return false; }

    int mnRefs = 0;

private:
    const uint8_t* mpData;
    size_t mnSize;
    size_t mnPos = 0;
    uint32_t mnChunk;
};

struct Setup {
    uint32_t options;
    unsigned long blockSize;
    long bufferSize;
    uint32_t chunk;
    bool registerNamespace;
};

const Setup kSetups[] = {
    {0, 0, 0, 0xFFFFFFFFu, false},
    {0xF7, 16, 5, 3, true},
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Touch(const char* text)
{
    Check(text != nullptr);
    volatile size_t length = std::strlen(text);
    (void)length;
}

void TouchNode(const XmlReader& reader)
{
    const int type = reader.GetNodeType();
    Check(type >= XmlReader::kTypeStartDocument && type <= XmlReader::kTypeNotationDecl);
    Check(reader.GetDepth() >= 0);
    Touch(reader.GetName());
    Touch(reader.GetValue());
    Check(reader.GetValueLength() == 0 || reader.GetValue()[reader.GetValueLength()] == '\0');
    for (size_t i = 0; i < reader.GetAttributeTextCount(); ++i)
        Touch(reader.GetAttributeText(i));
    if (const char* ns = reader.GetElementNamespace())
        Touch(ns);
}

void Prepare(XmlReader& reader, const Setup& setup, InputBytes& input)
{
    reader.SetOptions(setup.options);
    if (setup.registerNamespace)
        reader.RegisterNamespace("urn:k", "k");
    reader.PushInputStream(&input, XmlReader::kEncodingDetect, "input", setup.bufferSize);
}

void ReadNodes(const uint8_t* data, size_t size, const Setup& setup)
{
    MallocAllocator allocator;
    InputBytes input(data, size, setup.chunk);
    {
        XmlReader reader(&allocator, setup.blockSize);
        Prepare(reader, setup, input);
        // Each node but the document events consumes input.
        const size_t limit = size + 4;
        size_t reads = 0;
        while (reader.Read()) {
            Check(++reads <= limit);
            TouchNode(reader);
        }
        const uint32_t result = reader.GetResult();
        Check(result == 0
            || (result >= XmlReader::kResultDecoderFailed
                && result <= XmlReader::kResultUnterminatedInstruction));
        Check(reader.Read() == 0 && reader.GetResult() == result);
    }
    Check(input.mnRefs == 0);
}

void BuildTree(const uint8_t* data, size_t size, const Setup& setup)
{
    MallocAllocator allocator;
    InputBytes input(data, size, setup.chunk);
    Qorv::XML::XmlDomReader reader(&allocator, setup.blockSize);
    Prepare(reader, setup, input);
    Qorv::XML::DomDocument document;
    const int built = reader.Build(document);
    Check(built == 0 || reader.GetResult() == 0);
    std::string text;
    document.GetInnerText(text);
    Qorv::XML::IDomContentHandler walker;
    Qorv::XML::DomNode* copy = document.Clone();
    if (copy) {
        Check(copy->Iterate(&walker) == 1);
        delete copy;
    }
    document.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    for (const Setup& setup : kSetups) {
        ReadNodes(data, size, setup);
        BuildTree(data, size, setup);
    }
    return 0;
}
