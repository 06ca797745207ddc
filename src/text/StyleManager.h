#pragma once
// Text styles registered by number. Ids that hold equal styles may share one
// record; a record lives while an id maps to it. Main thread only.

#include "text/TextStyle.h"

#include <cstdint>
#include <map>

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Text {

class StyleManager {
public:
    // Asks AddStyle to choose the id.
    static constexpr uint32_t kStyleIdAuto = 0xFFFFFFFE;

    // A style and the number of ids that map to it.
    struct TextStyleEx : TextStyle {
        int32_t mRefCount = 0;
    };

    // A null allocator means the text library's allocator.
    explicit StyleManager(Allocator::ICoreAllocator* allocator);
    virtual ~StyleManager();
    StyleManager(const StyleManager&) = delete;
    StyleManager& operator=(const StyleManager&) = delete;

    // Replaces the allocator pointer only.
    void SetAllocator(Allocator::ICoreAllocator* allocator) { mpAllocator = allocator; }

    // Stores `style` under `id` (sharing an equal record where the rules
    // allow), or with kStyleIdAuto under an id it chooses; returns the id.
    uint32_t AddStyle(uint32_t id, const TextStyle& style);

    // Drops every id's reference and sets the next automatic id back to 1.
    void Reset();

private:
    // Searched in ascending id order.
    using StyleMap = std::map<uint32_t, TextStyleEx*>;

    TextStyleEx* FindEqual(const TextStyle& style, uint32_t* id) const;
    TextStyleEx* NewRecord(const TextStyle& style);
    void DropReference(TextStyleEx* record);
    void Bind(uint32_t id, TextStyleEx* record);

    Allocator::ICoreAllocator* mpAllocator = nullptr;
    StyleMap mStyleMap;
    uint32_t mNextId = 1;
};

} // namespace Qorv::Text
