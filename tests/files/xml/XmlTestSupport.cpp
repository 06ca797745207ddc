/*
 * Implements the XML test helpers. CheckingAllocator keeps every live block in a map from address
 * to requested size, so each free is checked, leaks are counted and one chosen allocation can
 * fail. ByteStream wraps MemoryInput with a read counter that can fail a chosen read or report
 * more bytes than asked. Describe turns the reader's current node into a short token, and
 * ReadAllNodes joins the tokens and appends any result code. ReadAll wires a fresh allocator,
 * stream and reader together and checks the balances only after the reader is destroyed.
 */
#include "files/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace XmlTest {

using Qorv::XML::XmlReader;

// Releases blocks a leaking test left behind. Leak checks must read Live() before this runs.
CheckingAllocator::~CheckingAllocator()
{
    for (auto& block : mBlocks)
        std::free(block.first);
}

void* CheckingAllocator::Alloc(size_t size, const char* name, unsigned)
{
    // The index is compared before incrementing, so the failed request is counted too. Setting
    // mnFailAt = mnCount fails exactly the next request: with mnCount 3 and mnFailAt 3, that call
    // returns null and mnCount becomes 4.
    if (mnCount++ == mnFailAt)
        return nullptr;
    // A zero-size request gets a one-byte block so it has a distinct address for the map. The
    // recorded size stays 0, so a Free with size 0 matches.
    void* block = std::malloc(size ? size : 1);
    mBlocks[block] = size;
    // Names are recorded only for successful allocations, in order, with null stored as an empty
    // string.
    mNames.push_back(name ? name : "");
    return block;
}

// Alignment arguments are dropped; blocks have only the alignment malloc gives.
void* CheckingAllocator::Alloc(size_t size, const char* name, unsigned flags, unsigned, unsigned)
{
    return Alloc(size, name, flags);
}

// Null is ignored. An unknown block is counted as bad and left alone. A known block freed with the
// wrong size is counted but still released, so it does not also show up as a leak.
void CheckingAllocator::Free(void* block, size_t size)
{
    if (!block)
        return;
    auto it = mBlocks.find(block);
    if (it == mBlocks.end() || it->second != size) {
        ++mnBadFrees;
        if (it == mBlocks.end())
            return;
    }
    mBlocks.erase(it);
    std::free(block);
}

uint32_t ByteStream::Read(void* buffer, uint32_t size)
{
    // The count is incremented first, so reads are numbered from 1. A forced failure takes
    // precedence over over-reporting, and over-reporting returns size + 1 without copying
    // anything.
    if (++mnReads == mnFailAtRead)
        return Qorv::IO::kSizeTypeError;
    if (mbOverReport)
        return size + 1;
    return MemoryInput::Read(buffer, size);
}

namespace {

// Joins the attribute text tokens from index first onward, each preceded by a space.
std::string Tokens(const XmlReader& reader, size_t first)
{
    std::string out;
    for (size_t i = first; i < reader.GetAttributeTextCount(); ++i)
        out += std::string(" ") + reader.GetAttributeText(i);
    return out;
}

// Writes name=value pairs without quotes, closing with "/>" for an empty element.
std::string Element(const XmlReader& reader)
{
    std::string out = std::string("<") + reader.GetName();
    for (size_t i = 0; i < reader.GetAttributeCount(); ++i)
        out += std::string(" ") + reader.GetAttributeName(i) + "=" + reader.GetAttributeValue(i);
    return out + (reader.IsEmptyElement() ? "/>" : ">");
}

} // namespace

std::string Describe(const XmlReader& reader)
{
    // Built from pointer and length, so the value need not be terminated and may contain zero
    // bytes.
    const std::string value(reader.GetValue(), reader.GetValueLength());
    switch (reader.GetNodeType()) {
    case XmlReader::kTypeStartDocument:
        return "{doc";
    case XmlReader::kTypeEndDocument:
        return "doc}";
    case XmlReader::kTypeElement:
        return Element(reader);
    case XmlReader::kTypeEndElement:
        return std::string("</") + reader.GetName() + ">";
    case XmlReader::kTypeComment:
        return "!--" + value;
    case XmlReader::kTypeCharacters:
        return reader.IsCData() ? "[" + value + "]" : "'" + value + "'";
    case XmlReader::kTypeProcessingInstruction:
        return std::string("?") + reader.GetName() + (value.empty() ? "" : " " + value);
    case XmlReader::kTypeXmlDeclaration:
        return "?xml";
    case XmlReader::kTypeEntityRef:
        return std::string("&") + reader.GetName() + ";";
    case XmlReader::kTypeNone:
        return "none";
    default:
        // Every other node type, such as a DOCTYPE, shows as "!" plus its name and attribute text
        // tokens.
        return std::string("!") + reader.GetName() + Tokens(reader, 0);
    }
}

std::string ReadAllNodes(XmlReader& reader)
{
    std::string out;
    // The guard caps the walk at 100000 nodes, so a reader whose Read never answers 0 cannot hang
    // the test.
    for (int guard = 0; guard < 100000 && reader.Read(); ++guard)
        out += (out.empty() ? "" : " ") + Describe(reader);
    if (reader.GetResult()) {
        char code[32];
        // The code prints as eight hex digits after "=> ", matching the expectations in the tests.
        std::snprintf(code, sizeof code, "=> 0x%08x", reader.GetResult());
        out += (out.empty() ? "" : " ") + std::string(code);
    }
    return out;
}

std::string ReadAll(const std::string& bytes, const ReadOptions& options)
{
    CheckingAllocator allocator;
    ByteStream stream(bytes, options.chunk);
    std::string out;
    {
        // Scoped so the reader is destroyed before the leak, bad-free and stream-reference checks.
        XmlReader reader(&allocator, 0);
        reader.SetOptions(options.options);
        reader.PushInputStream(&stream, options.encoding, nullptr, options.bufferSize);
        out = ReadAllNodes(reader);
    }
    EXPECT_EQ(allocator.Live(), 0u) << "leak reading " << bytes;
    EXPECT_EQ(allocator.mnBadFrees, 0) << bytes;
    EXPECT_EQ(stream.mnRefs, 0) << bytes;
    return out;
}

void ExpectReads(std::span<const ReadCase> cases)
{
    for (const ReadCase& c : cases)
        EXPECT_EQ(ReadAll(c.xml, {c.options}), c.nodes) << c.xml << " options " << c.options;
}

std::string ToUtf16(const std::string& utf8, bool littleEndian)
{
    std::string out;
    auto put = [&](uint32_t unit) {
        const char hi = char(unit >> 8), lo = char(unit & 0xFF);
        out += littleEndian ? lo : hi;
        out += littleEndian ? hi : lo;
    };
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = utf8[i];
        // The sequence length comes from the lead byte, and its payload bits are masked.
        // Continuation bytes then add six bits each.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < n; ++k)
            c = (c << 6) | (utf8[i + k] & 0x3F);
        i += n;
        if (c >= 0x10000) {
            // Code points above the BMP become a surrogate pair. For 0x10000, c - 0x10000 is 0,
            // giving 0xD800 then 0xDC00.
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

std::string ReadFixture(const std::string& relativePath)
{
    // DAVIVOV_FIXTURES_DIR must be defined at compile time. Binary mode keeps the bytes as stored.
    // A missing file records a non-fatal failure and returns an empty string.
    std::ifstream in(std::string(DAVIVOV_FIXTURES_DIR) + "/" + relativePath, std::ios::binary);
    EXPECT_TRUE(in.good()) << relativePath;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace XmlTest
