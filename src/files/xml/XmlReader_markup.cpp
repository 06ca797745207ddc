// Markup after '<': tags with their attributes, comments and CDATA sections.
#include "files/xml/XmlReader.h"

#include "core/allocator/ICoreAllocator.h"
#include "files/xml/XmlNameChars.h"
#include "files/xml/XmlReaderInputStream.h"

#include <cstring>

namespace Qorv::XML {

namespace {

const char kAttributesName[] = "TavrinXml/XmlReader/Attributes";
const char kCDataOpen[] = "CDATA[";

} // namespace

XmlReader::Step XmlReader::Report(NodeType type, uint32_t option)
{
    m_nNodeType = type;
    // An option of zero marks nodes that are always reported. Otherwise the node is reported only
    // when that bit is set in m_nOptions. m_nNodeType is set either way.
    return option == 0 || (m_nOptions & option) ? Step::kReported : Step::kSkipped;
}

XmlReader::Step XmlReader::ParseMarkup()
{
    // Entered after '<'. Each branch consumes its marker character before handing over.
    if (m_nChar == '?') {
        ReadChar();
        return ParseProcessingInstruction(true);
    }
    if (m_nChar == '!') {
        ReadChar();
        return ParseBang();
    }
    return ParseElement();
}

// After "<!": a comment, a CDATA section or a declaration.
XmlReader::Step XmlReader::ParseBang()
{
    // "<!-" not followed by a second '-' is malformed.
    if (m_nChar == '-') {
        ReadChar();
        if (m_nChar != '-')
            return FailAt(kResultMalformedMarkup, kResultUnexpectedEnd);
        ReadChar();
        return ParseComment();
    }
    if (m_nChar == '[') {
        ReadChar();
        return ParseCData();
    }
    if (IsXmlNameStartChar(m_nChar))
        return ParseDeclaration(false);
    return FailAt(kResultMalformedMarkup, kResultUnexpectedEnd);
}

// After "<!--": text up to "--", which must be followed by '>'.
XmlReader::Step XmlReader::ParseComment()
{
    for (;;) {
        if (m_nChar < 0)
            return Fail(kResultUnexpectedEnd);
        // A single '-' is kept, and the loop continues with the next character unread, so "a-b"
        // stays "a-b". Two dashes end the text and must be followed by '>'.
        if (m_nChar == '-') {
            ReadChar();
            if (m_nChar == '-')
                break;
            if (!AppendChar('-'))
                return Step::kFailed;
            continue;
        }
        if (!AppendChar(m_nChar))
            return Step::kFailed;
        ReadChar();
    }
    // Steps past the second '-'.
    ReadChar();
    if (m_nChar != '>')
        return FailAt(kResultMalformedMarkup, kResultUnexpectedEnd);
    ReadChar();
    m_nValueLength = m_Tokens.CurrentLength();
    m_pValue = CloseText();
    if (!m_pValue)
        return Step::kFailed;
    return Report(kTypeComment, kOptionComments);
}

// After "<![": "CDATA[", then the content up to "]]>"; an empty section
// reports nothing.
XmlReader::Step XmlReader::ParseCData()
{
    // Matches "CDATA[" one character at a time; a mismatch fails.
    for (const char* p = kCDataOpen; *p; ++p) {
        if (m_nChar != *p)
            return FailAt(kResultInvalidName, kResultUnexpectedEnd);
        ReadChar();
    }
    for (;;) {
        if (m_nChar < 0)
            return Fail(kResultUnexpectedEnd);
        // The closing "]]" is first collected as content and removed when '>' follows. "a]]>"
        // collects "a]]" and truncates to "a"; "]]]>" leaves "]".
        const size_t length = m_Tokens.CurrentLength();
        if (m_nChar == '>' && length >= 2
            && std::memcmp(m_Tokens.CurrentText() + length - 2, "]]", 2) == 0) {
            m_Tokens.Truncate(length - 2);
            ReadChar();
            break;
        }
        if (!AppendChar(m_nChar))
            return Step::kFailed;
        ReadChar();
    }
    m_nValueLength = m_Tokens.CurrentLength();
    // An empty section returns kSkipped without closing the text.
    if (m_nValueLength == 0)
        return Step::kSkipped;
    m_pValue = CloseText();
    if (!m_pValue)
        return Step::kFailed;
    // Reported as character data with the CDATA flag set; option 0 means it is always reported.
    m_bCData = true;
    return Report(kTypeCharacters, 0);
}

XmlReader::Step XmlReader::ParseElement()
{
    if (m_nChar == '/') {
        ReadChar();
        return ParseEndTag();
    }
    if (!ParseName())
        return FailAt(kResultInvalidName, kResultUnexpectedEnd);
    m_pName = m_pValue = CloseText();
    // Namespaces are resolved after the attributes, so declarations on the element itself apply to
    // its own name.
    if (!m_pName || !ParseAttributes() || !NormalizeNamespaces())
        return Step::kFailed;
    return Report(kTypeElement, 0);
}

XmlReader::Step XmlReader::ParseEndTag()
{
    // An end tag with no open element fails before its name is read.
    if (m_nDepth == 0)
        return Fail(kResultInvalidName);
    if (!ParseName())
        return FailAt(kResultInvalidName, kResultUnexpectedEnd);
    m_pName = m_pValue = CloseText();
    if (!m_pName)
        return Step::kFailed;
    // White space is allowed before '>', but no attributes are.
    SkipWhitespace();
    if (m_nChar != '>')
        return FailAt(kResultMalformedMarkup, kResultUnexpectedEnd);
    ReadChar();
    if (!NormalizeNamespaces())
        return Step::kFailed;
    --m_nDepth;
    return Report(kTypeEndElement, 0);
}

// Attributes up to ">" or "/>", each preceded by white space.
bool XmlReader::ParseAttributes()
{
    for (;;) {
        // Every attribute must be preceded by white space: "<a b='1'c='2'>" fails at c, while "<a
        // b='1'/>" is accepted.
        const bool separated = SkipWhitespace();
        if (m_nChar == '>' || m_nChar == '/') {
            m_bEmptyElement = m_nChar == '/';
            ReadChar();
            // '/' must be followed directly by '>'.
            if (m_bEmptyElement && m_nChar != '>') {
                FailAt(kResultMalformedMarkup, kResultUnexpectedEnd);
                return false;
            }
            if (m_bEmptyElement)
                ReadChar();
            return true;
        }
        if (m_nChar < 0 || !separated) {
            FailAt(kResultMalformedMarkup, kResultUnexpectedEnd);
            return false;
        }
        if (!ParseAttribute())
            return false;
    }
}

bool XmlReader::ParseAttribute()
{
    if (!ParseName()) {
        FailAt(kResultMalformedMarkup, kResultUnexpectedEnd);
        return false;
    }
    const char* name = nullptr;
    const char* value = nullptr;
    return ParseEqualsValue(true, kResultUnexpectedEnd, name, value) && AddAttribute(name, value);
}

// Closes the name just parsed, then reads `= 'value'` and closes the value;
// both texts are set on success. Shared by tags and the XML declaration.
bool XmlReader::ParseEqualsValue(
    bool expandReferences, uint32_t resultAtEnd, const char*& name, const char*& value)
{
    // The name is closed first, so the value that follows builds a text of its own.
    name = CloseText();
    if (!name)
        return false;
    SkipWhitespace();
    if (m_nChar != '=') {
        FailAt(kResultMalformedMarkup, resultAtEnd);
        return false;
    }
    ReadChar();
    SkipWhitespace();
    if (!ParseQuotedValue(expandReferences, resultAtEnd))
        return false;
    value = CloseText();
    return value != nullptr;
}

// A value in double or single quotes, appended to the text being built. It
// ends at the matching quote that comes from the same input.
bool XmlReader::ParseQuotedValue(bool expandReferences, uint32_t resultAtEnd)
{
    if (m_nChar != '"' && m_nChar != '\'') {
        FailAt(kResultMalformedMarkup, resultAtEnd);
        return false;
    }
    // The quote character and the serial of its input are remembered. A matching quote from
    // another input, such as one pushed on top while the value is read, does not end the value.
    const int quote = m_nChar;
    const uint32_t input = m_nCharInput;
    ReadChar();
    while (m_nChar != quote || m_nCharInput != input) {
        if (m_nChar < 0) {
            Fail(resultAtEnd);
            return false;
        }
        if (expandReferences && m_nChar == '&') {
            // References are expanded only when asked, as for tag attributes. Any answer but kDone
            // stops the value. The loop goes on without reading, since the reference parser has
            // moved on.
            if (ParseEntityOrCharacterRef(false) != RefResult::kDone)
                return false;
            continue;
        }
        if (!AppendChar(m_nChar))
            return false;
        ReadChar();
    }
    // Consumes the closing quote.
    ReadChar();
    return true;
}

// Namespace declarations leave the list; so does anything else named "xmlns...".
bool XmlReader::AddAttribute(const char* name, const char* value)
{
    // "xmlns" declares the default namespace and "xmlns:p" the prefix p. "xmlns:" and names like
    // "xmlnsfoo" declare nothing, yet return true and stay out of the list.
    if (std::strncmp(name, "xmlns", 5) == 0) {
        bool ok = true;
        if (name[5] == '\0')
            ok = PushNamespace("", value);
        else if (name[5] == ':' && name[6] != '\0')
            ok = PushNamespace(name + 6, value);
        if (!ok)
            Fail(kResultNoMemory);
        return ok;
    }
    // The list alternates name and value, so names sit at even indices.
    return AppendAttributeText(name) && AppendAttributeText(value);
}

bool XmlReader::AppendAttributeText(const char* text)
{
    if (m_nAttributeTexts == m_nAttributeCapacity) {
        // Capacity grows 16, 32, 64 and so on. Old pointers are copied over, and the old block is
        // freed with its old size.
        const size_t capacity = m_nAttributeCapacity ? m_nAttributeCapacity * 2 : 16;
        void* block = m_pAllocator->Alloc(capacity * sizeof(const char*), kAttributesName, 0);
        if (!block) {
            Fail(kResultNoMemory);
            return false;
        }
        if (m_nAttributeTexts)
            std::memcpy(block, m_pAttributes, m_nAttributeTexts * sizeof(const char*));
        if (m_pAttributes)
            m_pAllocator->Free(m_pAttributes, m_nAttributeCapacity * sizeof(const char*));
        m_pAttributes = static_cast<const char**>(block);
        m_nAttributeCapacity = capacity;
    }
    m_pAttributes[m_nAttributeTexts++] = text;
    return true;
}

} // namespace Qorv::XML
