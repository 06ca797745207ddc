// The actions of the JSON reader's state table. Structural characters are
// stored in the token like any other and taken off again here, so a value's
// text is everything stored since it started (trailing white space included).

#include "files/json/JsonReader.h"

#include "files/json/JsonStateTable.h"

namespace Qorv::Json {

namespace {

constexpr int kStateAfterValue = 1;
constexpr int kStateAfterObjectBegin = 2;
constexpr int kStateAfterArrayBegin = 3;
constexpr int kStateAfterObjectComma = 4;
constexpr int kStateAfterName = 5;
constexpr int kStateValueExpected = 6;
constexpr int kStateInString = 25;
constexpr int kStateEscape = 29;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

} // namespace

int JsonReader::RunAction(uint8_t action)
{
    switch (action) {
    case kActionError:
        return Fail(kResultBadCharacter);
    case kActionBeginObject:
        return BeginContainer(kNestObjectName, kEventBeginObject, kStateAfterObjectBegin);
    case kActionEndObject:
        return EndObject();
    case kActionBeginArray:
        return BeginContainer(kNestArray, kEventBeginArray, kStateAfterArrayBegin);
    case kActionEndArray:
        return EndArray();
    case kActionComma:
        return Comma();
    case kActionColon:
        m_stack.SetLast(kNestObjectValue);
        m_clearToken = true;
        m_state = kStateValueExpected;
        return m_event;
    case kActionOpenString:
        m_token.Clear();
        m_utf8Remaining = 0;
        return StartValue(kEventString, kStateInString);
    case kActionCloseString:
        return CloseString();
    case kActionEscape:
        m_escapePending = true;
        m_state = kStateEscape;
        return m_event;
    case kActionFourthHexDigit:
        return DecodeUnicodeEscape();
    case kActionStartMinus:
        return StartValue(kEventInteger, 7);
    case kActionStartZero:
        return StartValue(kEventInteger, 8);
    case kActionStartDigit:
        return StartValue(kEventInteger, 9);
    case kActionFraction:
        return StartValue(kEventDouble, 14);
    case kActionExponent:
        return StartValue(kEventDouble, 11);
    case kActionStartNull:
        return StartValue(kEventNull, 22);
    case kActionStartTrue:
        return StartValue(kEventBool, 15);
    case kActionStartFalse:
        return StartValue(kEventBool, 18);
    default:
        return Fail(kResultInternal);
    }
}

int JsonReader::StartValue(int kind, int state)
{
    m_valueKind = kind;
    m_state = state;
    return m_event;
}

int JsonReader::BeginContainer(Nesting nesting, int event, int state)
{
    // A stack that cannot grow would lose track of the nesting.
    if (!m_stack.Append(nesting))
        return Fail(kResultInternal);
    m_clearToken = true;
    m_state = state;
    return m_event = event;
}

int JsonReader::EndObject()
{
    const int top = m_stack.Last();
    if (top == kNestObjectName) {
        m_stack.RemoveLast(1);
        m_state = kStateAfterValue;
        return m_event = kEventEndObject;
    }
    if (top != kNestObjectValue)
        return Fail(kResultBadCharacter);
    return EndContainer(kEventEndObject);
}

int JsonReader::EndArray()
{
    if (m_stack.Last() != kNestArray)
        return Fail(kResultBadCharacter);
    return EndContainer(kEventEndArray);
}

// Pops the container; a simple value it closes is returned first and the
// container's end is held back for the next Read.
int JsonReader::EndContainer(int event)
{
    m_token.RemoveLast(1);
    m_stack.RemoveLast(1);
    m_state = kStateAfterValue;
    if (m_valueKind == kEventNone)
        return m_event = event;
    FinishValue();
    m_pendingEvent = event;
    return m_event;
}

int JsonReader::Comma()
{
    const int top = m_stack.Last();
    if (top == kNestArray) {
        m_state = kStateValueExpected;
    } else if (top == kNestObjectValue) {
        m_stack.SetLast(kNestObjectName);
        m_state = kStateAfterObjectComma;
    } else {
        return Fail(kResultBadCharacter);
    }
    m_token.RemoveLast(1);
    if (m_valueKind != kEventNone)
        FinishValue();
    m_clearToken = true;
    return m_event;
}

int JsonReader::CloseString()
{
    m_token.RemoveLast(1);
    const int top = m_stack.Last();
    if (top == kNestObjectValue || top == kNestArray) {
        FinishValue();
        m_state = kStateAfterValue;
        return m_event;
    }
    if (top != kNestObjectName)
        return Fail(kResultBadCharacter);
    m_text = m_token.Terminate();
    m_textLength = m_token.Size();
    m_valueKind = kEventNone;
    m_clearToken = true;
    m_state = kStateAfterName;
    return m_event = kEventName;
}

// Replaces the stored "uXXXX" by the code unit in UTF-8; a surrogate half is
// encoded on its own like any other unit.
int JsonReader::DecodeUnicodeEscape()
{
    if (m_token.Size() >= 5) {
        const char* digits = m_token.Data() + m_token.Size() - 4;
        unsigned unit = 0;
        for (int i = 0; i < 4; ++i)
            unit = unit * 16 + unsigned(HexValue(digits[i]));
        m_token.RemoveLast(5);
        if (unit < 0x80) {
            m_token.Append(char(unit));
        } else if (unit < 0x800) {
            m_token.Append(char(0xC0 | (unit >> 6)));
            m_token.Append(char(0x80 | (unit & 0x3F)));
        } else {
            m_token.Append(char(0xE0 | (unit >> 12)));
            m_token.Append(char(0x80 | ((unit >> 6) & 0x3F)));
            m_token.Append(char(0x80 | (unit & 0x3F)));
        }
    }
    m_state = kStateInString;
    return m_event;
}

// Ends the simple value being read: its text becomes the current text and
// its kind the event.
void JsonReader::FinishValue()
{
    m_text = m_token.Terminate();
    m_textLength = m_token.Size();
    m_event = m_valueKind;
    m_bool = m_valueKind == kEventBool && m_text[0] == 't';
    m_needsConversion = m_valueKind == kEventInteger || m_valueKind == kEventDouble;
    m_valueKind = kEventNone;
    m_clearToken = true;
}

} // namespace Qorv::Json
