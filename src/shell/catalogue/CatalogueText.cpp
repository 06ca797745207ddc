/*
 * Converts a 16-bit text to UTF-8 in two passes, measuring first and copying second, and refuses
 * the text whole rather than cutting it.
 */
#include "shell/catalogue/CatalogueText.h"

#include "core/stdc/StringConversion.h"

namespace Qorv::VantryDavivov {

bool NarrowText(const std::u16string& text, size_t maxLength, std::string& out)
{
    out.clear();
    // The measure reads at most text.size() units; a negative length means the text cannot be
    // converted.
    const int length = StdC::Strlcpy(static_cast<char*>(nullptr), text.c_str(), 0, text.size());
    if (length < 0 || size_t(length) > maxLength)
        return false;
    out.resize(size_t(length));
    // The capacity is one more than the length, leaving room for the terminating null.
    StdC::Strlcpy(out.data(), text.c_str(), out.size() + 1, text.size());
    return true;
}

} // namespace Qorv::VantryDavivov
