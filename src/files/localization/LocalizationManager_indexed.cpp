// Packs without ids before any hashed pack: a table where string i has id i.
// A later such pack replaces the entries it holds and grows the table when
// it holds more strings; the table is never written beyond its size.
#include "files/localization/LocalizationManager.h"
#include "files/localization/StringPackView.h"

#include <utility>

namespace Qorv::Localization {

char16_t* LocalizationManager::CopyString(const StringPackView& view, uint32_t i)
{
    const uint32_t units = view.StringUnits(i);
    auto* copy = static_cast<char16_t*>(
        m_allocator->Alloc((units + 1) * sizeof(char16_t), "QorvLocalization/String", 0));
    if (copy == nullptr) {
        return nullptr;
    }
    const uint32_t at = view.Offset(i);
    for (uint32_t k = 0; k <= units; ++k) {
        copy[k] = view.UnitAt(at + 2 * k);
    }
    return copy;
}

bool LocalizationManager::GrowTable(uint32_t count)
{
    if (count <= m_stringCount) {
        return true;
    }
    auto* table = static_cast<char16_t**>(
        m_allocator->Alloc(count * sizeof(char16_t*), "QorvLocalization/Table", 0));
    if (table == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        table[i] = i < m_stringCount ? m_strings[i] : nullptr;
    }
    if (m_strings != nullptr) {
        m_allocator->Free(m_strings, m_stringCount * sizeof(char16_t*));
    }
    m_strings = table;
    m_stringCount = count;
    return true;
}

bool LocalizationManager::AddIndexed(const StringPackView& view)
{
    const uint32_t count = view.Count();
    // Copy everything first so that a failure changes nothing.
    auto* copies = count != 0 ? static_cast<char16_t**>(
                       m_allocator->Alloc(count * sizeof(char16_t*), "QorvLocalization/Table", 0))
                              : nullptr;
    uint32_t made = 0;
    while (copies != nullptr && made < count && (copies[made] = CopyString(view, made))) {
        ++made;
    }
    const bool complete = made == count && GrowTable(count);
    for (uint32_t i = 0; i < made; ++i) {
        if (complete) {
            std::swap(m_strings[i], copies[i]); // the old string goes to be freed
        }
        if (copies[i] != nullptr) {
            m_allocator->Free(copies[i], 0);
        }
    }
    if (copies != nullptr) {
        m_allocator->Free(copies, count * sizeof(char16_t*));
    }
    return complete;
}

void LocalizationManager::ClearIndexed()
{
    for (uint32_t i = 0; i < m_stringCount; ++i) {
        if (m_strings[i] != nullptr) {
            m_allocator->Free(m_strings[i], 0);
        }
    }
    if (m_strings != nullptr) {
        m_allocator->Free(m_strings, m_stringCount * sizeof(char16_t*));
    }
    m_strings = nullptr;
    m_stringCount = 0;
}

} // namespace Qorv::Localization
