#include "files/json/JsonReader.h"

#include "files/json/JsonStateTable.h"

#include <cstring>

namespace Qorv::Json {

namespace {
constexpr const char* kTokenBufferName = "QORVJSON/TokenBuffer";
constexpr const char* kInputName = "JsonReader";
constexpr uint32_t kStackBlockSize = 16;
} // namespace

JsonReader::JsonReader(Allocator::ICoreAllocator* allocator, uint32_t blockSize)
    : m_allocator(allocator ? allocator : Allocator::ICoreAllocator::GetDefaultAllocator())
    , m_token(m_allocator, blockSize ? blockSize : kDefaultBlockSize, kTokenBufferName)
    , m_stack(m_allocator, kStackBlockSize, kTokenBufferName)
{
    Reset();
}

JsonReader::~JsonReader()
{
    DropInput();
}

bool JsonReader::SetString(const char* text, uint32_t length, bool copy)
{
    DropInput();
    if (!text)
        return false;
    if (copy && length) {
        char* owned = static_cast<char*>(m_allocator->Alloc(length, kInputName, 0));
        if (!owned)
            return false;
        std::memcpy(owned, text, length);
        text = owned;
        m_ownsInput = true;
    }
    m_input = text;
    m_inputLength = length;
    return true;
}

bool JsonReader::Reset()
{
    m_token.ReleaseExtraBlocks();
    m_stack.ReleaseExtraBlocks();
    DropInput();
    m_result = 0;
    m_valueKind = m_event = m_pendingEvent = m_state = 0;
    m_beginReturned = m_clearToken = m_escapePending = false;
    m_utf8Remaining = 0;
    m_text = "";
    m_textLength = 0;
    m_bool = m_needsConversion = false;
    m_integer = 0;
    m_double = 0.0;
    return m_stack.Append(kNestDocument);
}

void JsonReader::DropInput()
{
    if (m_ownsInput)
        m_allocator->Free(const_cast<char*>(m_input), m_inputLength);
    m_input = nullptr;
    m_inputLength = m_position = 0;
    m_ownsInput = false;
}

int JsonReader::Read()
{
    if (m_pendingEvent != kEventNone) {
        m_event = m_pendingEvent;
        m_pendingEvent = kEventNone;
        return m_event;
    }
    // An error is final: going on would read past the failure point and could
    // end in kEventEndDocument for a broken document.
    if (m_result != 0 || !m_input)
        return m_event = kEventError;
    if (m_position == 0 && !m_beginReturned) {
        m_beginReturned = true;
        return m_event = kEventBeginDocument;
    }
    while (m_position < m_inputLength) {
        const int event = AddCharacter(uint8_t(m_input[m_position++]));
        if (event != kEventNone)
            return event;
    }
    return EndOfInput();
}

int JsonReader::EndOfInput()
{
    if (m_stack.Size() == 1 && m_stack.Last() == kNestDocument) {
        m_result = 0;
        return m_event = kEventEndDocument;
    }
    return Fail(kResultUnexpectedEnd);
}

int JsonReader::AddCharacter(uint8_t c)
{
    m_event = kEventNone;
    if (m_clearToken) {
        m_clearToken = false;
        m_token.Clear();
    }
    const uint8_t charClass = kJsonCharClass[c];
    if (charClass == kClassControl)
        return Fail(kResultBadCharacter);
    if (m_escapePending) {
        m_escapePending = false;
        if (!ReplaceEscape(c))
            return Fail(kResultBadCharacter);
    } else if (!StoreCharacter(c, charClass)) {
        return Fail(kResultBadUtf8);
    }
    const uint8_t next = kJsonTransitions[m_state][charClass];
    if (next < kJsonStateCount) {
        m_state = next;
        return m_event;
    }
    return RunAction(next);
}

// Keeps the byte when a simple value is being read or it is not white space;
// inside a string, checks it as UTF-8 (false on an invalid sequence).
bool JsonReader::StoreCharacter(uint8_t c, uint8_t charClass)
{
    if (m_valueKind == kEventNone && (charClass == kClassSpace || charClass == kClassBreak))
        return true;
    m_token.Append(char(c));
    return m_valueKind != kEventString || CheckUtf8(c);
}

// Lead bytes 0xC2-0xDF open two-byte and 0xE0-0xEF three-byte characters;
// four-byte characters and stray continuation bytes are refused.
bool JsonReader::CheckUtf8(uint8_t c)
{
    if (m_utf8Remaining > 0) {
        --m_utf8Remaining;
        return c >= 0x80 && c <= 0xBF;
    }
    if (c < 0x80)
        return true;
    if (c >= 0xC2 && c <= 0xDF)
        m_utf8Remaining = 1;
    else if (c >= 0xE0 && c <= 0xEF)
        m_utf8Remaining = 2;
    else
        return false;
    return true;
}

// Replaces the stored backslash by the meaning of the escaped character;
// "\u" keeps a 'u' in its place until the four hex digits are in.
bool JsonReader::ReplaceEscape(uint8_t c)
{
    char meaning;
    switch (c) {
    case '"':
    case '/':
    case '\\':
    case 'u':
        meaning = char(c);
        break;
    case 'b':
        meaning = '\b';
        break;
    case 'f':
        meaning = '\f';
        break;
    case 'n':
        meaning = '\n';
        break;
    case 'r':
        meaning = '\r';
        break;
    case 't':
        meaning = '\t';
        break;
    default:
        return false;
    }
    m_token.SetLast(meaning);
    return true;
}

int JsonReader::Fail(int result)
{
    if (m_result == 0)
        m_result = result;
    return m_event = kEventError;
}

} // namespace Qorv::Json
