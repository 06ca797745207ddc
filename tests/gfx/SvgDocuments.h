#pragma once
// Parsing vector documents held in memory, for the document tests.

#include "gfx/svg/SVGParserImplClass.h"

#include <string>

namespace GfxTest {

// Parses `text` with a fresh parser (and `translator` when given).
Qorv::COM::AutoRefCount<Qorv::SVG::SVGClass> ParseSvg(const std::string& text,
    Qorv::COM::AutoRefCount<Qorv::SVG::ISVGTranslationClass> translator = {});

// A translator that answers "<key>(<arguments joined by ,>)" and counts its calls.
class EchoTranslator : public Qorv::SVG::ISVGTranslationClass {
public:
    using ISVGTranslationClass::ISVGTranslationClass;
    std::string TranslateText(
        const std::string& key, const std::vector<std::string>& arguments) override;
    int calls = 0;
};

} // namespace GfxTest
