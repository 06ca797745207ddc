#pragma once
// Pull reader over the UTF-8 text of one JSON document. Each Read returns one
// event; after a value event the value is asked for as text, integer or
// floating point. A byte-driven state machine (see JsonStateTable.h) checks
// the syntax: only an object or array at the top level, no comments, no
// trailing commas, no raw control characters or line breaks inside strings,
// UTF-8 of at most three bytes per character. A number may end right after
// its decimal point. The end of a container that closes a value is held back
// one call behind the value's event. Not thread-safe; one reader per thread.

#include "core/allocator/ICoreAllocator.h"
#include "files/json/JsonBlockChain.h"

#include <cstdint>

namespace Qorv::Json {

class JsonReader {
public:
    // Events returned by Read.
    enum Event : int {
        kEventNone = 0,
        kEventError = 1, // see GetResultCode; 0 there means no input was set
        kEventInteger = 2,
        kEventDouble = 3,
        kEventBool = 4,
        kEventString = 5,
        kEventNull = 6,
        kEventBeginDocument = 7,
        kEventEndDocument = 8,
        kEventBeginObject = 9,
        kEventEndObject = 10,
        kEventName = 11,
        kEventBeginArray = 12,
        kEventEndArray = 13,
    };

    // Result codes recorded with kEventError.
    static constexpr int kResultInternal = 0x2A8C0000; // state table inconsistency
    static constexpr int kResultUnexpectedEnd = 0x2A8C0001; // input ended inside a container
    static constexpr int kResultReadFailed = 0x2A8C0002; // the input could not be read
    static constexpr int kResultBadCharacter = 0x2A8C0003; // character not allowed here
    static constexpr int kResultBadUtf8 = 0x2A8C0005; // invalid UTF-8 in a string

    static constexpr uint32_t kDefaultBlockSize = 256;

    // Null `allocator` means the default allocator; `blockSize` 0 means 256.
    JsonReader(Allocator::ICoreAllocator* allocator = nullptr, uint32_t blockSize = 0);
    ~JsonReader();
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    // Sets the input to `length` bytes of `text` (no NUL needed). With `copy`
    // the reader reads its own copy; otherwise `text` must outlive the reading.
    // False on a null text or when the copy cannot be allocated (no input then).
    // Does not restart the parse: use Reset before a further document.
    bool SetString(const char* text, uint32_t length, bool copy);
    // Back to the constructed state, input dropped; false when the nesting
    // stack cannot allocate its first block.
    bool Reset();
    // The next event. After kEventError every further call returns it again.
    int Read();

    // The current token: the member name after kEventName, the string after
    // kEventString; NUL-terminated UTF-8, valid until the next Read.
    const char* GetName() const { return m_text; }
    // By the current event: a number's source text (trailing white space
    // included), "true"/"false", the string; "" for any other event, which
    // also resets GetName to "". Valid until the next Read.
    const char* GetString();
    // Integer value: clamped to the int64 range (errno ERANGE) for integers,
    // truncated for doubles, 1/0 for booleans, a string scanned as a decimal
    // (0 when it holds none); 0 for other events.
    int64_t GetInteger();
    // Floating value, by the same rules as GetInteger.
    double GetDouble();
    // 0 while no failure happened, else one of the kResult codes.
    int GetResultCode() const { return m_result; }

private:
    // Values of the nesting stack.
    enum Nesting : char {
        kNestDocument = 0,
        kNestObjectName = 1, // object expecting a member name
        kNestObjectValue = 2, // object whose member value is being read
        kNestArray = 3,
    };

    int AddCharacter(uint8_t c);
    bool StoreCharacter(uint8_t c, uint8_t charClass);
    bool CheckUtf8(uint8_t c);
    bool ReplaceEscape(uint8_t c);
    int RunAction(uint8_t action);
    int BeginContainer(Nesting nesting, int event, int state);
    int EndObject();
    int EndArray();
    int EndContainer(int event);
    int Comma();
    int CloseString();
    int DecodeUnicodeEscape();
    int StartValue(int kind, int state);
    void FinishValue();
    int Fail(int result);
    int EndOfInput();
    void DropInput();
    void ConvertNumber();

    int m_result = 0;
    Allocator::ICoreAllocator* m_allocator;
    JsonBlockChain m_token;
    JsonBlockChain m_stack;

    const char* m_input = nullptr;
    uint32_t m_inputLength = 0;
    uint32_t m_position = 0;
    bool m_ownsInput = false;

    int m_valueKind = 0; // 0 none, else the event of the simple value being read
    int m_event = 0;
    int m_pendingEvent = 0;
    int m_state = 0;
    bool m_beginReturned = false;
    bool m_clearToken = false;
    bool m_escapePending = false;
    int m_utf8Remaining = 0; // continuation bytes still expected in a string

    const char* m_text = "";
    uint32_t m_textLength = 0;
    bool m_bool = false;
    int64_t m_integer = 0;
    double m_double = 0.0;
    bool m_needsConversion = false;
};

} // namespace Qorv::Json
