// Text nodes, names, and entity and character references.
#include "files/xml/XmlReader.h"

#include "files/xml/XmlNameChars.h"
#include "files/xml/XmlReaderInputStream.h"

#include <cstring>

namespace Qorv::XML {

namespace {

constexpr int kMaxReferenceDigits = 64;
constexpr uint32_t kMaxDecimalReference = 65536;

int DigitValue(int c, uint32_t base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool XmlReader::AppendChar(int c)
{
    if (c < 0x80 ? m_Tokens.Append(char(c)) : m_Tokens.AppendEncodedChar(uint32_t(c)))
        return true;
    Fail(kResultNoMemory);
    return false;
}

bool XmlReader::Append(const char* text, size_t length)
{
    if (m_Tokens.Append(text, length))
        return true;
    Fail(kResultNoMemory);
    return false;
}

const char* XmlReader::CloseText()
{
    const char* text = m_Tokens.CloseText();
    if (!text)
        Fail(kResultNoMemory);
    return text;
}

bool XmlReader::SkipWhitespace()
{
    bool skipped = false;
    while (IsXmlWhitespace(m_nChar)) {
        skipped = true;
        ReadChar();
    }
    return skipped;
}

// Appends a name to the text being built; false when none starts here (or
// out of memory, which is recorded).
bool XmlReader::ParseName()
{
    if (!IsXmlNameStartChar(m_nChar))
        return false;
    do {
        if (!AppendChar(m_nChar))
            return false;
        ReadChar();
    } while (IsXmlNameChar(m_nChar));
    return true;
}

XmlReader::Step XmlReader::ParseText()
{
    while (m_nChar >= 0 && m_nChar != '<') {
        if (m_nChar != '&') {
            if (!AppendChar(m_nChar))
                return Step::kFailed;
            ReadChar();
            continue;
        }
        const size_t at = m_Tokens.CurrentLength();
        SavePendingPosition();
        const RefResult ref = ParseEntityOrCharacterRef(true);
        if (ref == RefResult::kFailed)
            return Step::kFailed;
        if (ref == RefResult::kPending)
            return ReportEntityInText(at);
    }
    if (m_nResult)
        return Step::kFailed; // cut short by an input error
    m_nValueLength = m_Tokens.CurrentLength();
    m_pValue = CloseText();
    if (!m_pValue)
        return Step::kFailed;
    m_nNodeType = kTypeCharacters;
    return Step::kReported;
}

// An undeclared entity in text: reported at once when no text precedes it,
// else the text now and the entity at the next Read.
XmlReader::Step XmlReader::ReportEntityInText(size_t at)
{
    if (at == 0) {
        m_pName = CloseText();
        m_nNodeType = kTypeEntityRef;
        return m_pName ? Step::kReported : Step::kFailed;
    }
    const char* text = m_Tokens.SplitText(at);
    const char* name = text ? CloseText() : nullptr;
    if (!name)
        return Fail(kResultNoMemory);
    m_pValue = text;
    m_nValueLength = at;
    m_pPendingEntity = name;
    m_nNodeType = kTypeCharacters;
    return Step::kReported;
}

void XmlReader::SavePendingPosition()
{
    if (!m_pPositionInput)
        return;
    m_nPendingLine = m_pPositionInput->mnLastLine + 1;
    m_nPendingColumn = m_pPositionInput->mnLastColumn;
    m_nPendingByteOffset = m_pPositionInput->mnByteOffset;
}

XmlReader::RefResult XmlReader::FailRef(uint32_t result)
{
    Fail(result);
    return RefResult::kFailed;
}

// At '&': appends the expansion to the text being built.
XmlReader::RefResult XmlReader::ParseEntityOrCharacterRef(bool inText)
{
    ReadChar();
    if (m_nChar != '#')
        return ParseEntityRef(inText);
    ReadChar();
    return ParseCharacterRef();
}

XmlReader::RefResult XmlReader::ParseCharacterRef()
{
    uint32_t base = 10;
    if (m_nChar == 'x' || m_nChar == 'X') {
        base = 16;
        ReadChar();
    }
    uint32_t value = 0;
    int digits = 0;
    for (int d; (d = DigitValue(m_nChar, base)) >= 0; ReadChar()) {
        if (++digits > kMaxReferenceDigits)
            return FailRef(kResultBadCharacterRef);
        // Saturates instead of wrapping: a huge value must not alias a small one.
        value
            = value > (0xFFFFFFFFu - uint32_t(d)) / base ? 0xFFFFFFFFu : value * base + uint32_t(d);
    }
    if (digits == 0)
        return FailRef(kResultBadCharacterRef);
    if (m_nChar != ';')
        return FailRef(kResultUnterminatedRef);
    ReadChar();
    if (base == 10 && value > kMaxDecimalReference)
        return FailRef(kResultBadCharacterRef);
    if (!m_Tokens.AppendEncodedChar(value))
        return FailRef(kResultNoMemory);
    return RefResult::kDone;
}

XmlReader::RefResult XmlReader::ParseEntityRef(bool inText)
{
    const size_t at = m_Tokens.CurrentLength();
    if (!IsXmlNameStartChar(m_nChar))
        return FailRef(kResultMalformedMarkup);
    if (!ParseName())
        return RefResult::kFailed;
    if (m_nChar != ';')
        return FailRef(kResultUnterminatedRef);
    ReadChar();
    const char* text = nullptr;
    if (!ResolveEntity(at, &text))
        return RefResult::kFailed;
    if (text) {
        m_Tokens.Truncate(at);
        return Append(text, std::strlen(text)) ? RefResult::kDone : RefResult::kFailed;
    }
    if (inText && (m_nOptions & kOptionEntityRefs))
        return RefResult::kPending;
    return FailRef(kResultUndeclaredEntity);
}

// The replacement of the entity named from `at` to the end of the text being
// built: from the entity table, else from the resolver; null when neither
// knows it. False when out of memory.
bool XmlReader::ResolveEntity(size_t at, const char** text)
{
    const size_t length = m_Tokens.CurrentLength() - at;
    *text = FindEntity(m_Tokens.CurrentText() + at, length);
    if (*text || !m_EntityResolver)
        return true;
    if (!AppendChar('\0'))
        return false;
    const char* replacement = nullptr;
    const int answer
        = m_EntityResolver(m_pEntityResolverData, m_Tokens.CurrentText() + at, &replacement);
    m_Tokens.Truncate(at + length);
    if (answer == 1)
        *text = replacement ? replacement : "";
    return true;
}

const char* XmlReader::FindEntity(const char* name, size_t length) const
{
    for (int i = 0; i < m_nEntityCount; ++i) {
        const Entity& entity = m_Entities[i];
        if (std::strncmp(entity.mpName, name, length) == 0 && entity.mpName[length] == '\0')
            return entity.mpText;
    }
    return nullptr;
}

} // namespace Qorv::XML
