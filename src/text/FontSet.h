#pragma once
// An ordered set of fonts (by address); each entry holds one reference.

#include "text/AutoRefCount.h"
#include "text/Font.h"

#include <cstddef>
#include <vector>

namespace Qorv::Text {

class FontSet {
public:
    using Entry = AutoRefCount<Font>;
    using const_iterator = std::vector<Entry>::const_iterator;

    FontSet();

    // Adds a reference on a font not yet in the set; false for null or a font already there.
    bool Insert(Font* font);
    // Drops the set's reference; false when the font is not in the set.
    bool Erase(Font* font);
    bool Contains(const Font* font) const;
    void Clear() { m_entries.clear(); }
    size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry>::iterator LowerBound(const Font* font);

    std::vector<Entry> m_entries;
};

} // namespace Qorv::Text
