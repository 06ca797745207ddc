/*
 * Keeps fonts in a vector sorted by address and found by binary search, so Insert, Erase and
 * Contains each locate a font in logarithmic time; each Entry holds a reference for as long as it
 * stays in the vector.
 */
#include "text/FontSet.h"

#include <algorithm>
#include <functional>

namespace Qorv::Text {

namespace {

constexpr size_t kInPlaceFonts = 8;

bool Before(const FontSet::Entry& entry, const Font* font)
{
    // std::less gives a total order on pointers, which the built-in < does not promise for
    // unrelated objects.
    return std::less<const Font*>()(entry.get(), font);
}

} // namespace

FontSet::FontSet()
{
    m_entries.reserve(kInPlaceFonts);
}

std::vector<FontSet::Entry>::iterator FontSet::LowerBound(const Font* font)
{
    return std::lower_bound(m_entries.begin(), m_entries.end(), font, Before);
}

bool FontSet::Insert(Font* font)
{
    if (!font) {
        return false;
    }
    auto at = LowerBound(font);
    if (at != m_entries.end() && at->get() == font) {
        return false;
    }
    m_entries.insert(at, Entry(font));
    return true;
}

bool FontSet::Erase(Font* font)
{
    auto at = LowerBound(font);
    if (at == m_entries.end() || at->get() != font) {
        return false;
    }
    m_entries.erase(at);
    return true;
}

bool FontSet::Contains(const Font* font) const
{
    // Repeats the search here because LowerBound is non-const.
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), font, Before);
    return at != m_entries.end() && at->get() == font;
}

} // namespace Qorv::Text
