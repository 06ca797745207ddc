#pragma once
// The hook that turns a document's text keys into the texts shown.

#include "gfx/svg/SVGBase.h"

#include <string>
#include <vector>

namespace Qorv::SVG {

class ISVGTranslationClass : public SVGBase {
public:
    using SVGBase::SVGBase;
    virtual std::string TranslateText(
        const std::string& key, const std::vector<std::string>& arguments)
        = 0;
};

} // namespace Qorv::SVG
