// Parses the input as a vector document, with and without a translator, and
// walks the tree through the renderer's two passes (without GL).
#include "files/xml/XmlDomReader.h"
#include "files/xml/XmlMemoryInput.h"
#include "gfx/svg/SVGParserImplClass.h"
#include "gfx/svg/SVGRenderCommandsClass.h"

#include <cstdlib>

namespace {

using Qorv::COM::AutoRefCount;
using Qorv::SVG::SVGConstClass;

// Gives translated text that depends on both key and argument count, so key "k" with two arguments
// becomes "k2".
class Translator : public Qorv::SVG::ISVGTranslationClass {
public:
    using ISVGTranslationClass::ISVGTranslationClass;
    std::string TranslateText(
        const std::string& key, const std::vector<std::string>& arguments) override
    {
        return key + std::to_string(arguments.size());
    }
};

// Counts what the passes hand out and reads every field.
class Walker : public Qorv::SVG::SVGRenderCommandsClass {
public:
    using SVGRenderCommandsClass::SVGRenderCommandsClass;
    // The document start is ignored; only the node callbacks read their nodes.
    void OnBeginDocument(const tq::math::vpu::Vector2&) override { }
    void OnRenderRect(AutoRefCount<SVGConstClass>& node) override { Touch(node); }
    void OnRenderImage(AutoRefCount<SVGConstClass>& node) override { Touch(node); }
    void OnRenderLine(AutoRefCount<SVGConstClass>& node) override { Touch(node); }
    void OnRenderType(AutoRefCount<SVGConstClass>& node, bool) override { Touch(node); }

private:
    void Touch(AutoRefCount<SVGConstClass>& node)
    {
        // Reading the three strings into a volatile sum forces every node's id, text and link to
        // be read.
        volatile size_t sum = node->Id().size() + node->Text().size() + node->XLinkHREF().size();
        (void)sum;
        // Any node the passes hand out must have a type from 0 up to kSVGNodeLine.
        if (node->Type() < 0 || node->Type() > Qorv::SVG::kSVGNodeLine)
            std::abort();
    }
};

void ParseAndWalk(const uint8_t* data, size_t size, bool translate)
{
    auto parser = Qorv::SVG::CreateParser(nullptr);
    if (translate) {
        AutoRefCount<Qorv::SVG::ISVGTranslationClass> translator(
            Qorv::SVG::SVGNew<Translator>(nullptr, 4));
        // The translator is set before parsing so that text met during the parse can go through
        // it.
        parser->SetTranslationInterface(translator);
    }
    XmlTest::MemoryInput input(data, size);
    Qorv::XML::XmlDomReader reader(nullptr);
    // The encoding is detected from the input bytes, and "fuzz.svg" is the name given to the
    // stream.
    reader.PushInputStream(&input, Qorv::XML::XmlReader::kEncodingDetect, "fuzz.svg");
    // A document that fails to parse leaves root null and ends this pass before the walk.
    AutoRefCount<SVGConstClass> root(parser->Parse(reader).get());
    if (!root)
        return;
    AutoRefCount<Walker> walker(Qorv::SVG::SVGNew<Walker>(nullptr, 4));
    // RenderDocument runs the renderer's two passes over the tree, calling the overrides above for
    // each node they reach.
    walker->RenderDocument(root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs over 262144 bytes are skipped.
    if (size > 1u << 18)
        return 0;
    // The same input is parsed twice, first without a translator, then with one.
    ParseAndWalk(data, size, false);
    ParseAndWalk(data, size, true);
    return 0;
}
