// XML reading throughput against libxml2 on the same generated document of
// about 1 MiB (vector-image markup: nested groups, shapes with attributes,
// text with entity and character references, comments, CDATA). Pull parsing:
// our XmlReader against libxml2's text reader, both visiting every node and
// attribute. Tree building: XmlDomReader::Build against xmlReadMemory.
// libxml2's tree is many small blocks; where page faults are dear, glibc's heap
// trimming dominates its figure (GLIBC_TUNABLES=glibc.malloc.trim_threshold=
// 1000000000 takes that out for both readers).

#include "files/io/IStream.h"
#include "files/xml/DomDocument.h"
#include "files/xml/XmlDomReader.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Qorv::XML::XmlReader;

// Deterministic generator: the fixed starting state means every run, and every benchmark in a run,
// sees the identical document.
struct Sequence {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    uint32_t Next(uint32_t n)
    {
        // A 64-bit linear congruential step, which wraps modulo 2^64 because the arithmetic is
        // unsigned.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the top 31 bits of the state and reduces them modulo n, giving 0..n-1; n must be
        // nonzero or the modulo divides by zero.
        return uint32_t(state >> 33) % n;
    }
};

// Appends one shape element chosen by Next(4), after drawing x in 0..799 and y in 0..599. The
// circle uses single-quoted attributes and the text element carries entity and character
// references, so both quote styles and reference handling are parsed.
void AppendShape(std::string& out, Sequence& seq)
{
    // Indexed by Next(4), so all four entries can appear, one of them a url() reference rather
    // than a colour.
    static const char* const kFills[] = {"#f6d365", "#fda085", "url(#tile)", "none"};
    const std::string x = std::to_string(seq.Next(800)), y = std::to_string(seq.Next(600));
    switch (seq.Next(4)) {
    case 0:
        out += "<rect x=\"" + x + "\" y=\"" + y + "\" width=\"40\" height=\"24\" rx=\"4\" fill=\""
            + kFills[seq.Next(4)] + "\" stroke=\"#7a3e00\"/>";
        break;
    case 1:
        // The radius is 1 + Next(30), so it runs from 1 to 30 and is never zero.
        out += "<circle cx='" + x + "' cy='" + y + "' r='" + std::to_string(1 + seq.Next(30))
            + "' fill='" + kFills[seq.Next(4)] + "'/>";
        break;
    case 2:
        out += "<path d=\"M " + x + " " + y + " L 10 20 Q 30 40 50 60 Z\" stroke-width=\"2\"/>";
        break;
    default:
        out += "<text x=\"" + x + "\" y=\"" + y + "\" font-size=\"12\">Rent &amp; tax &#xD7; "
            + std::to_string(seq.Next(9)) + " &lt;paid&gt;</text>";
        break;
    }
}

// Built once on the first call (a function-local static, initialised thread-safely) and returned
// by reference, so all four benchmarks parse the same bytes and report the same byte count.
const std::string& Document()
{
    static const std::string document = [] {
        Sequence seq;
        std::string out
            = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\">\n";
        // Whole groups are added until the text reaches 1u << 20 = 1,048,576 bytes. The check runs
        // only between groups, so the last group overshoots and the result ends a little above 1
        // MiB once the closing tag is added.
        for (int group = 0; out.size() < (1u << 20); ++group) {
            out += "  <g id=\"g" + std::to_string(group) + "\" transform=\"translate(4 8)\">\n";
            out += "    <!-- group " + std::to_string(group) + " -->\n";
            // Each group holds 4 + Next(8) shapes, from 4 to 11; n is drawn once, when the loop
            // starts.
            for (uint32_t i = 0, n = 4 + seq.Next(8); i < n; ++i) {
                out += "    ";
                AppendShape(out, seq);
                out += "\n";
            }
            // Every sixteenth group, starting with group 0, gets a CDATA section whose markup-like
            // text must pass through without being parsed as markup.
            if (group % 16 == 0)
                out += "    <desc><![CDATA[a <raw> note & more]]></desc>\n";
            out += "  </g>\n";
        }
        return out + "</svg>\n";
    }();
    return document;
}

// Serves every request from malloc and returns blocks with free, ignoring the name, the extra
// unsigned arguments and the size, so the readers' allocations all go through the C heap.
class MallocAllocator : public Qorv::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char*, unsigned) override { return std::malloc(size); }
    void* Alloc(size_t size, const char*, unsigned, unsigned, unsigned) override
    {
        return std::malloc(size);
    }
    void Free(void* block, size_t) override { std::free(block); }
};

// The document as a readable stream (reads straight from memory).
class DocumentStream : public Qorv::IO::IStream {
public:
    // Keeps a reference, not a copy, so the bytes must outlive the stream; the static Document()
    // does.
    explicit DocumentStream(const std::string& bytes)
        : mBytes(bytes)
    {
    }
    // The count is kept, but nothing is deleted at zero; each stream lives on the benchmark's
    // stack, and its scope ends its life.
    int AddRef() override { return ++mnRefs; }
    int Release() override { return --mnRefs; }
    uint32_t GetType() const override { return 0; }
    int GetAccessFlags() const override { return Qorv::IO::kAccessRead; }
    int GetState() const override { return 0; }
    bool Close() override { return true; }
    uint32_t GetSize() const override { return uint32_t(mBytes.size()); }
    bool SetSize(uint32_t) override { return false; }
    // Position is always the absolute read offset, whatever origin is asked for. Seeking is
    // refused, so a stream can be read only once, front to back.
    int32_t GetPosition(Qorv::IO::PositionType) const override { return int32_t(mnPos); }
    bool SetPosition(int32_t, Qorv::IO::PositionType) override { return false; }
    uint32_t GetAvailable() const override { return uint32_t(mBytes.size() - mnPos); }
    // Copies at most the bytes that remain and advances the offset; once the end is reached it
    // returns 0.
    uint32_t Read(void* buffer, uint32_t size) override
    {
        const size_t n = std::min<size_t>(size, mBytes.size() - mnPos);
        std::memcpy(buffer, mBytes.data() + mnPos, n);
        mnPos += n;
        return uint32_t(n);
    }
    bool Flush() override { return true; }
    bool Write(const void*, uint32_t) override { return false; }

private:
    const std::string& mBytes;
    size_t mnPos = 0;
    int mnRefs = 0;
};

// Pull parse: each iteration makes a fresh stream and reader, because the stream cannot rewind. It
// sums the lengths of every node's name and value and of every attribute's name and value into
// touched, so the work cannot be optimised away.
void BM_XmlReaderPull(benchmark::State& state)
{
    MallocAllocator allocator;
    for (auto _ : state) {
        DocumentStream stream(Document());
        XmlReader reader(&allocator);
        reader.PushInputStream(&stream, XmlReader::kEncodingDetect);
        size_t touched = 0;
        while (reader.Read()) {
            touched += std::strlen(reader.GetName()) + reader.GetValueLength();
            for (size_t i = 0; i < reader.GetAttributeCount(); ++i)
                touched += std::strlen(reader.GetAttributeName(i))
                    + std::strlen(reader.GetAttributeValue(i));
        }
        // A nonzero result after Read stops is treated as a failure and skips the benchmark.
        if (reader.GetResult())
            state.SkipWithError("reader failed");
        benchmark::DoNotOptimize(touched);
    }
    // Each iteration counts the whole document, so the reported throughput is in input bytes and
    // compares directly across the four benchmarks.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Document().size()));
}
BENCHMARK(BM_XmlReaderPull)->Unit(benchmark::kMillisecond);

void BM_Libxml2TextReader(benchmark::State& state)
{
    const std::string& doc = Document();
    for (auto _ : state) {
        xmlTextReaderPtr reader
            = xmlReaderForMemory(doc.data(), int(doc.size()), nullptr, nullptr, XML_PARSE_NONET);
        size_t touched = 0;
        int status;
        // xmlTextReaderRead returns 1 for each node, 0 at the end and -1 on error, so the loop
        // stops on either of the last two and status tells which.
        while ((status = xmlTextReaderRead(reader)) == 1) {
            const xmlChar* name = xmlTextReaderConstName(reader);
            // Some nodes, elements among them, have no value and give null here, hence the check
            // before strlen.
            const xmlChar* value = xmlTextReaderConstValue(reader);
            touched += std::strlen(reinterpret_cast<const char*>(name))
                + (value ? std::strlen(reinterpret_cast<const char*>(value)) : 0);
            // Walks the current node's attributes, matching the attribute loop in
            // BM_XmlReaderPull.
            while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
                touched
                    += std::strlen(reinterpret_cast<const char*>(xmlTextReaderConstName(reader)))
                    + std::strlen(reinterpret_cast<const char*>(xmlTextReaderConstValue(reader)));
            }
        }
        if (status != 0)
            state.SkipWithError("libxml2 reader failed");
        // Freed inside the loop so teardown is timed, just as the XmlReader is destroyed inside
        // BM_XmlReaderPull's loop.
        xmlFreeTextReader(reader);
        benchmark::DoNotOptimize(touched);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Document().size()));
}
BENCHMARK(BM_Libxml2TextReader)->Unit(benchmark::kMillisecond);

// Tree build: the reader fills a DomDocument, which is cleared inside the loop so freeing the tree
// is timed, like xmlFreeDoc below.
void BM_XmlDomBuild(benchmark::State& state)
{
    MallocAllocator allocator;
    for (auto _ : state) {
        DocumentStream stream(Document());
        Qorv::XML::XmlDomReader reader(&allocator);
        reader.PushInputStream(&stream, XmlReader::kEncodingDetect);
        Qorv::XML::DomDocument document;
        if (!reader.Build(document))
            state.SkipWithError("build failed");
        document.Clear();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Document().size()));
}
BENCHMARK(BM_XmlDomBuild)->Unit(benchmark::kMillisecond);

void BM_Libxml2ReadMemory(benchmark::State& state)
{
    const std::string& doc = Document();
    for (auto _ : state) {
        // Parses and builds the whole tree in one call; a null result means the parse failed.
        xmlDocPtr tree
            = xmlReadMemory(doc.data(), int(doc.size()), nullptr, nullptr, XML_PARSE_NONET);
        if (!tree)
            state.SkipWithError("libxml2 parse failed");
        xmlFreeDoc(tree);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Document().size()));
}
BENCHMARK(BM_Libxml2ReadMemory)->Unit(benchmark::kMillisecond);

} // namespace
