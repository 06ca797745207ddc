// Processing instructions, the XML declaration and "<!" declarations with the
// DOCTYPE internal subset.
#include "files/xml/XmlReader.h"

#include "files/xml/XmlNameChars.h"
#include "files/xml/XmlReaderInputStream.h"

#include <cstring>

namespace Qorv::XML {

namespace {

// Pairs a keyword that may follow "<!" with the node type reported for it.
struct DeclarationKeyword {
    const char* keyword;
    XmlReader::NodeType type;
};

// ParseDeclaration compares the keyword with every entry. The keywords are distinct, so at most
// one entry matches, and case must agree exactly.
const DeclarationKeyword kDeclarationKeywords[] = {
    {"DOCTYPE", XmlReader::kTypeDocType},
    {"ENTITY", XmlReader::kTypeEntityDecl},
    {"ELEMENT", XmlReader::kTypeElementDecl},
    {"ATTLIST", XmlReader::kTypeAttlistDecl},
    {"NOTATION", XmlReader::kTypeNotationDecl},
};

// Copies a declaration value into a 16-byte field. strncpy leaves no terminator when the value
// fills all 15 usable bytes, so the last byte is set by hand; longer values are cut to 15
// characters.
void CopyFact(char (&fact)[16], const char* value)
{
    std::strncpy(fact, value, sizeof fact - 1);
    fact[sizeof fact - 1] = '\0';
}

} // namespace

// After "<?": a target name, then "?>" or white space, data and "?>". The
// target "xml" before any reported node is the XML declaration.
XmlReader::Step XmlReader::ParseProcessingInstruction(bool allowDeclaration)
{
    // A missing name right after "<?" is malformed markup.
    if (!ParseName())
        return FailAt(kResultMalformedMarkup, kResultUnterminatedInstruction);
    // The target is closed as its own text, so the data collected next starts a fresh text.
    const char* target = CloseText();
    if (!target)
        return Step::kFailed;
    // allowDeclaration is false inside an internal subset. Once any node was reported, "xml" is
    // parsed as an ordinary instruction target.
    if (allowDeclaration && !m_bNodeReported && std::strcmp(target, "xml") == 0)
        return ParseXmlDeclaration();
    // "<?target?>" has no data: the '?' must be followed directly by '>', and the value is an
    // empty text.
    if (m_nChar == '?') {
        ReadChar();
        if (m_nChar != '>')
            return FailAt(kResultMalformedMarkup, kResultUnterminatedInstruction);
        ReadChar();
    } else {
        // Data must be separated from the target by white space; that white space is not part of
        // the value.
        if (!IsXmlWhitespace(m_nChar))
            return FailAt(kResultMalformedMarkup, kResultUnterminatedInstruction);
        SkipWhitespace();
        if (!ParseInstructionData())
            return Step::kFailed;
    }
    // The length is read while the data is still the current text, before CloseText ends it.
    m_nValueLength = m_Tokens.CurrentLength();
    m_pValue = CloseText();
    m_pName = target;
    if (!m_pValue)
        return Step::kFailed;
    // The node type is recorded even when kOptionProcessingInstructions is not set and the step is
    // skipped.
    return Report(kTypeProcessingInstruction, kOptionProcessingInstructions);
}

bool XmlReader::ParseInstructionData()
{
    for (;;) {
        if (m_nChar < 0) {
            Fail(kResultUnterminatedInstruction);
            return false;
        }
        if (m_nChar == '?') {
            ReadChar();
            if (m_nChar == '>') {
                ReadChar();
                return true;
            }
            if (!AppendChar('?'))
                return false;
            continue;
        }
        if (!AppendChar(m_nChar))
            return false;
        ReadChar();
    }
}

// Pseudo-attributes up to "?>"; the declared encoding does not change decoding.
XmlReader::Step XmlReader::ParseXmlDeclaration()
{
    for (;;) {
        // White space is required before each pseudo-attribute but not before "?>". So "<?xml?>"
        // is reported with no facts, while a second pseudo-attribute written right after the first
        // one's closing quote fails.
        const bool separated = SkipWhitespace();
        if (m_nChar == '?') {
            ReadChar();
            if (m_nChar != '>')
                return FailAt(kResultMalformedMarkup, kResultUnterminatedInstruction);
            ReadChar();
            return Report(kTypeXmlDeclaration, kOptionXmlDeclaration);
        }
        if (m_nChar < 0)
            return Fail(kResultUnterminatedInstruction);
        if (!separated || !ParsePseudoAttribute())
            return FailAt(kResultInvalidName, kResultUnterminatedInstruction);
    }
}

// name = 'value' inside the XML declaration.
bool XmlReader::ParsePseudoAttribute()
{
    if (!ParseName())
        return false;
    const char* name = nullptr;
    const char* value = nullptr;
    // Pseudo-attribute values are taken without reference expansion.
    if (!ParseEqualsValue(false, kResultUnterminatedInstruction, name, value))
        return false;
    StoreDeclarationFact(name, value);
    return true;
}

void XmlReader::StoreDeclarationFact(const char* name, const char* value)
{
    // Unknown names are ignored. standalone changes the stored flag only when the value is exactly
    // "no"; any other value leaves it as it was.
    if (std::strcmp(name, "version") == 0)
        CopyFact(m_Version, value);
    else if (std::strcmp(name, "encoding") == 0)
        CopyFact(m_Encoding, value);
    else if (std::strcmp(name, "standalone") == 0 && std::strcmp(value, "no") == 0)
        m_bStandalone = false;
}

// After "<!" at a name: the keyword, then tokens up to '>' into the attribute
// list. A nested declaration (inside an internal subset) is never reported.
XmlReader::Step XmlReader::ParseDeclaration(bool nested)
{
    if (!ParseName())
        return FailAt(kResultMalformedMarkup, kResultUnexpectedEnd);
    const char* keyword = CloseText();
    if (!keyword)
        return Step::kFailed;
    NodeType type = kTypeNone;
    for (const DeclarationKeyword& candidate : kDeclarationKeywords) {
        if (std::strcmp(keyword, candidate.keyword) == 0)
            type = candidate.type;
    }
    // Any keyword outside the table is malformed markup.
    if (type == kTypeNone)
        return Fail(kResultMalformedMarkup);
    // Only a top-level DOCTYPE may open an internal subset and store facts. A DOCTYPE met inside a
    // subset is read as plain tokens.
    const bool docType = type == kTypeDocType && !nested;
    if (!ParseDeclarationBody(docType))
        return Step::kFailed;
    // Nested declarations are read in full and then dropped; SkipSubsetMarkup undoes their texts
    // and tokens.
    if (nested)
        return Step::kSkipped;
    if (docType && !StoreDocTypeFacts())
        return Step::kFailed;
    // Name and value are both the keyword, and the body's tokens stay in the attribute list. A
    // DOCTYPE is reported under kOptionDocType, the others under kOptionDeclarations.
    m_pName = m_pValue = keyword;
    m_nValueLength = 0;
    m_bCData = false;
    return Report(type, docType ? kOptionDocType : kOptionDeclarations);
}

// Tokens up to and including '>'; a DOCTYPE may hold an internal subset.
bool XmlReader::ParseDeclarationBody(bool docType)
{
    for (;;) {
        SkipWhitespace();
        if (m_nChar < 0) {
            Fail(kResultUnexpectedEnd);
            return false;
        }
        if (m_nChar == '>') {
            ReadChar();
            return true;
        }
        // Only a '[' at the start of a token opens the subset. After its ']' the loop continues
        // with more tokens until '>'.
        if (docType && m_nChar == '[') {
            ReadChar();
            if (!ParseInternalSubset())
                return false;
        } else if (!ParseDeclarationToken(docType)) {
            return false;
        }
    }
}

// A quoted string (taken literally) or a bare word.
bool XmlReader::ParseDeclarationToken(bool inDocType)
{
    // A quoted token keeps neither its quotes nor expands '&'.
    if (m_nChar == '"' || m_nChar == '\'') {
        if (!ParseQuotedValue(false, kResultUnexpectedEnd))
            return false;
    } else {
        // A bare word also ends at a quote, so `a"b"` gives the two tokens a and b; in a DOCTYPE
        // it ends at '[' too.
        while (m_nChar >= 0 && !IsXmlWhitespace(m_nChar) && m_nChar != '>' && m_nChar != '"'
            && m_nChar != '\'' && !(inDocType && m_nChar == '[')) {
            if (!AppendChar(m_nChar))
                return false;
            ReadChar();
        }
    }
    // Each token becomes one entry of the attribute list, in the order read.
    const char* token = CloseText();
    return token && AppendAttributeText(token);
}

// After '[' of a DOCTYPE: markup declarations, comments and processing
// instructions are parsed and dropped up to ']'. Anything else (parameter-entity
// references, stray characters) is passed over one character at a time.
bool XmlReader::ParseInternalSubset()
{
    for (;;) {
        SkipWhitespace();
        if (m_nChar < 0) {
            Fail(kResultUnexpectedEnd);
            return false;
        }
        if (m_nChar == ']') {
            ReadChar();
            return true;
        }
        // The character is consumed before dispatch, so SkipSubsetMarkup starts after '<'. Every
        // other character is dropped here one by one, e.g. each character of "%name;".
        const bool markup = m_nChar == '<';
        ReadChar();
        if (markup && !SkipSubsetMarkup())
            return false;
    }
}

// After '<' inside the internal subset; leaves texts and attribute list as
// they were.
bool XmlReader::SkipSubsetMarkup()
{
    // Saving the count and a token bookmark lets nested markup be parsed by the normal routines
    // and then discarded. The DOCTYPE keeps only its own tokens in the attribute list.
    const size_t attributeTexts = m_nAttributeTexts;
    if (!m_Tokens.PushBookmark()) {
        Fail(kResultNoMemory);
        return false;
    }
    Step step = Step::kFailed;
    if (m_nChar == '?') {
        ReadChar();
        // With false, an "xml" target here is a plain instruction, never a declaration.
        step = ParseProcessingInstruction(false);
    } else if (m_nChar == '!') {
        ReadChar();
        if (m_nChar == '-') {
            ReadChar();
            step = m_nChar == '-' ? (ReadChar(), ParseComment())
                                  : FailAt(kResultMalformedMarkup, kResultUnexpectedEnd);
        } else if (IsXmlNameStartChar(m_nChar)) {
            step = ParseDeclaration(true);
        } else {
            step = FailAt(kResultMalformedMarkup, kResultUnexpectedEnd);
        }
    } else {
        step = FailAt(kResultMalformedMarkup, kResultUnexpectedEnd);
    }
    // Restored after success and failure alike; a failure is still returned to the caller.
    m_Tokens.RestoreBookmark();
    m_nAttributeTexts = attributeTexts;
    return step != Step::kFailed;
}

// Name, then SYSTEM system-id or PUBLIC public-id system-id.
bool XmlReader::StoreDocTypeFacts()
{
    const size_t n = m_nAttributeTexts;
    // Expects the attribute list as name, keyword, ids. `<!DOCTYPE html PUBLIC "p" "s">` stores
    // name html, public id p and system id s. With no tokens nothing is stored, yet the result is
    // true.
    bool stored = n < 1 || ReplaceFact(m_pDocTypeName, m_pAttributes[0]);
    if (n >= 3 && std::strcmp(m_pAttributes[1], "SYSTEM") == 0) {
        // The replacement is evaluated first in the &&, so it runs even after an earlier failure,
        // while the result stays false once any copy failed.
        stored = ReplaceFact(m_pSystemId, m_pAttributes[2]) && stored;
    } else if (n >= 3 && std::strcmp(m_pAttributes[1], "PUBLIC") == 0) {
        stored = ReplaceFact(m_pPublicId, m_pAttributes[2]) && stored;
        if (n >= 4)
            stored = ReplaceFact(m_pSystemId, m_pAttributes[3]) && stored;
    }
    return stored;
}

bool XmlReader::ReplaceFact(char*& fact, const char* text)
{
    // The old copy is freed first, so a failed copy leaves the fact null, not holding the earlier
    // value.
    StrFree(fact);
    fact = StrDup(text, std::strlen(text));
    if (!fact)
        Fail(kResultNoMemory);
    return fact != nullptr;
}

} // namespace Qorv::XML
