// The input stack: pushing streams, detecting their encoding, and the
// reader-level character step across inputs.
#include "files/xml/XmlReader.h"

#include "core/allocator/ICoreAllocator.h"
#include "files/io/IStream.h"
#include "files/xml/XmlReaderInputStream.h"

#include <cstring>
#include <new>

namespace Qorv::XML {

namespace {

// Allocation names passed to the allocator for the input record and for its buffer.
const char kInputName[] = "TavrinXml/XmlReader/InputStream";
const char kBufferName[] = "TavrinXml/XmlReader/InputStream/Buffer";
// The longest signature length, and so the smallest buffer size.
constexpr uint32_t kDetectBytes = 4;
constexpr unsigned long kMaxBufferSize = 0x40000000ul;

struct EncodingSignature {
    const char* bytes;
    size_t count;
    XmlReader::ReadEncoding encoding;
    size_t skip; // a byte-order mark is skipped
};

// Tried in order; the first entry whose bytes are all buffered and match wins. A longer entry
// listed before a shorter one with the same start therefore takes precedence.
const EncodingSignature kSignatures[] = {
    {"\xEF\xBB\xBF", 3, XmlReader::kEncodingUTF8, 3},
    {"<?xm", 4, XmlReader::kEncodingUTF8, 0},
    {"\xFE\xFF", 2, XmlReader::kEncodingUTF16BE, 2},
    {"\0<\0?", 4, XmlReader::kEncodingUTF16BE, 0},
    {"\xFF\xFE", 2, XmlReader::kEncodingUTF16LE, 2},
    {"<\0?\0", 4, XmlReader::kEncodingUTF16LE, 0},
    {"\0<", 2, XmlReader::kEncodingUTF16BE, 0},
    {"<\0", 2, XmlReader::kEncodingUTF16LE, 0},
};

} // namespace

// Maps a negative decoder answer to a recorded result. kEnd does not arrive here, since the reader
// pops the input instead.
void XmlReader::FailDecoding(int answer)
{
    switch (answer) {
    case InputStream::kInvalid:
        Fail(kResultInvalidByteSequence);
        break;
    case InputStream::kTruncated:
        Fail(kResultTruncatedCharacter);
        break;
    case InputStream::kReadFailed:
        Fail(kResultStreamReadFailed);
        break;
    default:
        Fail(kResultDecoderFailed);
        break;
    }
}

// Errors are recorded with Fail, and the input stack is left as it was.
void XmlReader::PushInputStream(
    IO::IStream* stream, ReadEncoding encoding, const char* name, long bufferSize)
{
    if (m_nInputCount >= kMaxInputs) {
        Fail(kResultTooManyInputs);
        return;
    }
    if (!stream) {
        Fail(kResultStreamReadFailed);
        return;
    }
    // Only encodings from kEncodingDetect to kEncodingUTF16BE are accepted.
    if (encoding < kEncodingDetect || encoding > kEncodingUTF16BE) {
        Fail(kResultUnknownEncoding);
        return;
    }
    InputStream* input = NewInput(stream, name, bufferSize);
    if (!input)
        return;
    if (!StartInput(*input, encoding)) {
        FreeInput(input);
        return;
    }
    // The covered input's current character is saved, so its ReadChar hands it back first once the
    // new input is popped. -1 means none is saved.
    if (m_pInput && m_nChar >= 0)
        m_pInput->mnPendingChar = m_nChar; // given again when the new input is used up
    input->mpNext = m_pInput;
    m_pInput = input;
    ++m_nInputCount;
    UpdatePositionInput();
    // Loads the first character of the new input into m_nChar.
    ReadChar();
}

XmlReader::InputStream* XmlReader::NewInput(IO::IStream* stream, const char* name, long bufferSize)
{
    void* memory = m_pAllocator->Alloc(sizeof(InputStream), kInputName, 0);
    if (!memory) {
        Fail(kResultNoMemory);
        return nullptr;
    }
    // From here on FreeInput can release the record on every failure path, including the stream
    // reference taken next.
    InputStream* input = new (memory) InputStream;
    input->mpStream = stream;
    stream->AddRef();
    // Pre-increment, so serials start at 1 and each input gets a fresh one. ParseQuotedValue uses
    // it to tell which input a character came from.
    input->mnSerial = ++m_nInputSerial;
    // A bufferSize below 1 selects m_nBlockSize. Then 2 becomes 4, and anything above 0x40000000
    // is cut to that, which also fits uint32_t.
    unsigned long size = bufferSize < 1 ? m_nBlockSize : static_cast<unsigned long>(bufferSize);
    // Four bytes at least, so that the encoding can be told from one buffer.
    size = size < kDetectBytes ? kDetectBytes : size > kMaxBufferSize ? kMaxBufferSize : size;
    input->mpBuffer = static_cast<uint8_t*>(m_pAllocator->Alloc(size, kBufferName, 0));
    // Zero when the allocation failed, so FreeInput frees no buffer and the check below fails.
    input->mnBufferSize = input->mpBuffer ? uint32_t(size) : 0;
    input->mpReadPos = input->mpBufferEnd = input->mpBuffer;
    if (name)
        input->mpName = StrDup(name, std::strlen(name));
    if (!input->mpBuffer || (name && !input->mpName)) {
        Fail(kResultNoMemory);
        FreeInput(input);
        return nullptr;
    }
    return input;
}

bool XmlReader::StartInput(InputStream& input, ReadEncoding encoding)
{
    // An empty stream is not an error: only kReadFailed stops the start, and detection then sees
    // zero bytes.
    input.FillAtLeast(encoding == kEncodingDetect ? kDetectBytes : 1);
    if (input.mnFillResult == InputStream::kReadFailed) {
        Fail(kResultStreamReadFailed);
        return false;
    }
    if (encoding != kEncodingDetect) {
        input.SetEncoding(encoding);
        return true;
    }
    if (DetectEncoding(input))
        return true;
    Fail(kResultUnknownEncoding);
    return false;
}

// Signatures first (a byte-order mark is skipped), else plain ASCII bytes
// mean UTF-8. A stream shorter than three bytes is judged by what it has.
bool XmlReader::DetectEncoding(InputStream& input)
{
    const size_t size = size_t(input.mpBufferEnd - input.mpBuffer);
    for (const EncodingSignature& signature : kSignatures) {
        if (size >= signature.count
            && std::memcmp(input.mpBuffer, signature.bytes, signature.count) == 0) {
            input.SetEncoding(signature.encoding);
            input.mpReadPos += signature.skip;
            return true;
        }
    }
    // Only the first three bytes are examined. With none of them at 0x80 or above, an empty buffer
    // included, UTF-8 is chosen.
    for (size_t i = 0; i < size && i < 3; ++i) {
        if (input.mpBuffer[i] >= 0x80)
            return false;
    }
    input.SetEncoding(kEncodingUTF8);
    return true;
}

void XmlReader::FreeInput(InputStream* input)
{
    // Releases the reference taken in NewInput. The buffer is freed with the size it was allocated
    // with.
    if (input->mpStream)
        input->mpStream->Release();
    if (input->mpBuffer)
        m_pAllocator->Free(input->mpBuffer, input->mnBufferSize);
    StrFree(input->mpName);
    input->~InputStream();
    m_pAllocator->Free(input, sizeof(InputStream));
}

void XmlReader::PopInput()
{
    InputStream* input = m_pInput;
    m_pInput = input->mpNext;
    --m_nInputCount;
    // Cleared before the record is freed, then recomputed from the remaining stack.
    if (m_pPositionInput == input)
        m_pPositionInput = nullptr;
    FreeInput(input);
    UpdatePositionInput();
}

// The newest input with a name, or the bottom input, supplies positions.
void XmlReader::UpdatePositionInput()
{
    // Walks from the top. The first named input wins, else the bottom one, so an unnamed stack is
    // positioned by its bottom input and an empty stack gives null.
    for (InputStream* input = m_pInput; input; input = input->mpNext) {
        if (input->mpName || !input->mpNext) {
            m_pPositionInput = input;
            return;
        }
    }
    m_pPositionInput = nullptr;
}

} // namespace Qorv::XML
