// Drives the JSON reader over the whole input until the end of the document
// or an error, reading every value, and checks the event stream's invariants:
// containers balance, the document ends only at depth 0, an error has a
// cause, and every Read makes progress.
#include "files/json/JsonReader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class MallocAllocator : public Qorv::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char*, unsigned) override { return std::malloc(size); }
    void* Alloc(size_t size, const char*, unsigned, unsigned, unsigned) override
    {
        return std::malloc(size);
    }
    void Free(void* block, size_t) override { std::free(block); }
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void TouchValue(Qorv::Json::JsonReader& reader, int event)
{
    if (event == Qorv::Json::JsonReader::kEventName)
        Check(reader.GetName() != nullptr);
    const char* text = reader.GetString();
    Check(text != nullptr);
    volatile size_t length = std::strlen(text);
    (void)length;
    (void)reader.GetInteger();
    (void)reader.GetDouble();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Qorv::Json::JsonReader;
    if (size > 0xFFFFFFFFu)
        return 0;
    MallocAllocator allocator;
    // Small blocks so that tokens and the nesting stack move between blocks.
    JsonReader reader(&allocator, 8);
    reader.SetString(reinterpret_cast<const char*>(data), uint32_t(size), (size & 1) != 0);
    long depth = 0;
    for (size_t reads = 0;; ++reads) {
        Check(reads <= 2 * size + 2);
        const int event = reader.Read();
        Check(event >= JsonReader::kEventError && event <= JsonReader::kEventEndArray);
        if (event == JsonReader::kEventError) {
            Check(reader.GetResultCode() != 0);
            Check(reader.Read() == JsonReader::kEventError);
            break;
        }
        if (event == JsonReader::kEventEndDocument) {
            Check(depth == 0 && reader.GetResultCode() == 0);
            break;
        }
        if (event == JsonReader::kEventBeginObject || event == JsonReader::kEventBeginArray)
            ++depth;
        if (event == JsonReader::kEventEndObject || event == JsonReader::kEventEndArray)
            Check(--depth >= 0);
        TouchValue(reader, event);
    }
    return 0;
}
