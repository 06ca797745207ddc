// Drives the XML reader and the DOM builder over the input in two set-ups
// (plain, and every option with tiny buffers, blocks and a registered
// namespace) and checks the reader's invariants: every Read makes progress,
// reported nodes have a known type and readable texts, the depth never goes
// negative, an error has a known code and stays, and a built tree can be
// walked, copied and cleared.
#include "files/xml/DomDocument.h"
#include "files/xml/DomElement.h"
#include "files/xml/XmlDomReader.h"
#include "files/xml/XmlMemoryInput.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Qorv::XML::XmlReader;

using XmlTest::MallocAllocator;
using XmlTest::MemoryInput;

struct Setup {
    uint32_t options;
    unsigned long blockSize;
    long bufferSize;
    uint32_t chunk; // bytes per read at most (0: no limit)
    bool registerNamespace;
};

const Setup kSetups[] = {
    {0, 0, 0, 0, false},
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

void Prepare(XmlReader& reader, const Setup& setup, MemoryInput& input)
{
    reader.SetOptions(setup.options);
    if (setup.registerNamespace)
        reader.RegisterNamespace("urn:k", "k");
    reader.PushInputStream(&input, XmlReader::kEncodingDetect, "input", setup.bufferSize);
}

void ReadNodes(const uint8_t* data, size_t size, const Setup& setup)
{
    MallocAllocator allocator;
    MemoryInput input(data, size, setup.chunk);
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
    MemoryInput input(data, size, setup.chunk);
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
