/*
 * Parses SVG text held in a string. The text goes into a memory input for a DOM XML reader, which
 * is handed to a new parser, with a translation interface when one is given. EchoTranslator
 * answers each request with an echo of its key and arguments.
 */
#include "SvgDocuments.h"

#include "files/xml/XmlDomReader.h"
#include "files/xml/XmlMemoryInput.h"

namespace GfxTest {

Qorv::COM::AutoRefCount<Qorv::SVG::SVGClass> ParseSvg(
    const std::string& text, Qorv::COM::AutoRefCount<Qorv::SVG::ISVGTranslationClass> translator)
{
    auto parser = Qorv::SVG::CreateParser(nullptr);
    if (translator)
        parser->SetTranslationInterface(translator);
    XmlTest::MemoryInput input(text.data(), text.size());
    Qorv::XML::XmlDomReader reader(Qorv::Allocator::ICoreAllocator::GetDefaultAllocator());
    // The encoding is fixed as UTF-8 rather than detected.
    reader.PushInputStream(&input, Qorv::XML::XmlReader::kEncodingUTF8, "document.svg");
    return parser->Parse(reader);
}

std::string EchoTranslator::TranslateText(
    const std::string& key, const std::vector<std::string>& arguments)
{
    ++calls;
    std::string joined;
    for (const std::string& argument : arguments)
        joined += (joined.empty() ? "" : ",") + argument;
    return key + "(" + joined + ")";
}

} // namespace GfxTest
