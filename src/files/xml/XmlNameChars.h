#pragma once
// Character classes of XML names. Characters above U+FFFF and negative values
// (end-of-input markers) belong to no class.

namespace Qorv::XML {

// Letter of XML 1.0 Appendix B (BaseChar or Ideographic).
bool IsXmlLetter(int c);
// A Letter, '_' or ':'.
bool IsXmlNameStartChar(int c);
// A Letter, Digit, '.', '-', '_', ':', CombiningChar or Extender.
bool IsXmlNameChar(int c);

// Tab, line feed, carriage return or space.
inline bool IsXmlWhitespace(int c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

} // namespace Qorv::XML
