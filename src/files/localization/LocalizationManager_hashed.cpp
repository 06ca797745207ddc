// Packs with ids: every pack's text lies in one shared UTF-16 buffer, pack
// after pack, and each id maps to the byte offset of its string. When a pack
// redefines an id, the old string is cut out of the buffer, the text behind
// it moves down and every later offset and pack range is lowered, so the
// buffer only ever holds reachable text.
#include "files/localization/LocalizationManager.h"
#include "files/localization/StringPackView.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace Qorv::Localization {

bool LocalizationManager::ReserveText(uint32_t units)
{
    if (units <= m_textCapacity) {
        return true;
    }
    const uint64_t grown = std::max<uint64_t>(units, uint64_t(m_textCapacity) * 2);
    const uint32_t capacity = static_cast<uint32_t>(std::min<uint64_t>(grown, 0x7FFFFFFF));
    auto* text = static_cast<char16_t*>(
        m_allocator->Alloc(size_t(capacity) * sizeof(char16_t), "QorvLocalization/Text", 0));
    if (text == nullptr) {
        return false;
    }
    if (m_text != nullptr) {
        std::memcpy(text, m_text, size_t(m_textLength) * sizeof(char16_t));
        m_allocator->Free(m_text, size_t(m_textCapacity) * sizeof(char16_t));
    }
    m_text = text;
    m_textCapacity = capacity;
    return true;
}

// The pack record with its ids, each once (the last definition in the pack
// counts); the record is not linked yet.
StringPack* LocalizationManager::NewPack(const StringPackView& view)
{
    void* memory = m_allocator->Alloc(sizeof(StringPack), "QorvLocalization/StringPack", 0);
    const uint32_t count = view.Count();
    auto* ids = count != 0 ? static_cast<uint32_t*>(
                    m_allocator->Alloc(count * sizeof(uint32_t), "QorvLocalization/Ids", 0))
                           : nullptr;
    if (memory == nullptr || (count != 0 && ids == nullptr)) {
        if (memory != nullptr) {
            m_allocator->Free(memory, sizeof(StringPack));
        }
        if (ids != nullptr) {
            m_allocator->Free(ids, count * sizeof(uint32_t));
        }
        return nullptr;
    }
    auto* pack = new (memory) StringPack();
    pack->mnNumber = m_packCount;
    pack->mpIds = ids;
    for (uint32_t i = 0; i < count; ++i) {
        ids[pack->mnCount++] = view.HasIds() ? view.Id(i) : i;
    }
    return pack;
}

bool LocalizationManager::AddHashed(const StringPackView& view)
{
    if (uint64_t(m_textLength) + view.RunUnits() > 0x7FFFFFFF
        || !ReserveText(m_textLength + view.RunUnits())) {
        return false;
    }
    StringPack* pack = NewPack(view);
    if (pack == nullptr) {
        return false;
    }
    CutRedefined(*pack);
    AppendRun(view, *pack);
    m_packs.PushBack(pack);
    return true;
}

void LocalizationManager::DropId(StringPack* owner, uint32_t id)
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < owner->mnCount; ++i) {
        if (owner->mpIds[i] != id) {
            owner->mpIds[kept++] = owner->mpIds[i];
        }
    }
    owner->mnCount = kept;
}

// Cuts the strings of the ids that `pack` redefines out of the buffer.
void LocalizationManager::CutRedefined(const StringPack& pack)
{
    std::vector<Cut> cuts;
    for (uint32_t i = 0; i < pack.mnCount; ++i) {
        const auto found = m_map.find(pack.mpIds[i]);
        if (found == m_map.end()) {
            continue;
        }
        const uint32_t start = found->second.byteOffset / 2;
        const uint32_t length
            = static_cast<uint32_t>(std::char_traits<char16_t>::length(m_text + start) + 1);
        cuts.push_back(Cut {start, length});
        DropId(found->second.pack, found->first);
        m_map.erase(found);
    }
    ApplyCuts(cuts.data(), cuts.size());
}

// Removes disjoint ranges from the buffer and lowers what lay behind them.
void LocalizationManager::ApplyCuts(Cut* cuts, size_t count)
{
    if (count == 0 || m_text == nullptr) {
        return; // nothing to cut: no text was ever stored
    }
    std::sort(cuts, cuts + count, [](const Cut& a, const Cut& b) { return a.start < b.start; });
    // removed[k]: units removed by the cuts before cut k.
    std::vector<uint32_t> removed(count + 1, 0);
    for (size_t k = 0; k < count; ++k) {
        const uint32_t from = cuts[k].start + cuts[k].length;
        const uint32_t to = k + 1 < count ? cuts[k + 1].start : m_textLength;
        removed[k + 1] = removed[k] + cuts[k].length;
        std::memmove(
            m_text + from - removed[k + 1], m_text + from, size_t(to - from) * sizeof(char16_t));
    }
    // A position moves down by the cuts that start before it; a cut starting
    // at a pack's start lies inside that pack, one starting at its end after it.
    auto lowered = [&](uint32_t unit) {
        const Cut* after = std::lower_bound(
            cuts, cuts + count, unit, [](const Cut& c, uint32_t u) { return c.start < u; });
        return unit - removed[after - cuts];
    };
    for (auto& [id, entry] : m_map) {
        entry.byteOffset = 2 * lowered(entry.byteOffset / 2);
    }
    for (StringPack* p = m_packs.Head(); p != nullptr; p = p->mpNext) {
        const uint32_t end = lowered(p->mnStart + p->mnLength);
        p->mnStart = lowered(p->mnStart);
        p->mnLength = end - p->mnStart;
    }
    m_textLength -= removed[count];
}

void LocalizationManager::AppendRun(const StringPackView& view, StringPack& pack)
{
    const uint32_t first = view.RunStart();
    pack.mnStart = m_textLength;
    pack.mnLength = view.RunUnits();
    for (uint32_t k = 0; k < pack.mnLength; ++k) {
        m_text[m_textLength + k] = view.UnitAt(first + 2 * k);
    }
    // In pack order, so that a later duplicate of an id wins.
    for (uint32_t i = 0; i < view.Count(); ++i) {
        const uint32_t id = view.HasIds() ? view.Id(i) : i;
        m_map[id] = Entry {2 * pack.mnStart + (view.Offset(i) - first), &pack};
    }
    m_textLength += pack.mnLength;
    // The ids in the record are each kept once.
    std::sort(pack.mpIds, pack.mpIds + pack.mnCount);
    pack.mnCount
        = static_cast<uint32_t>(std::unique(pack.mpIds, pack.mpIds + pack.mnCount) - pack.mpIds);
}

StringPack* LocalizationManager::FindPack(int number) const
{
    for (StringPack* p = m_packs.Head(); p != nullptr; p = p->mpNext) {
        if (p->mnNumber == number) {
            return p;
        }
    }
    return nullptr;
}

void LocalizationManager::RemoveStrings(StringPack* pack)
{
    if (pack == nullptr || !m_packs.Contains(pack)) {
        return;
    }
    for (auto f = m_fallbackPacks.begin(); f != m_fallbackPacks.end(); ++f) {
        if (f->number == pack->mnNumber) {
            m_fallback->RemoveStrings(m_fallback->FindPack(f->fallbackNumber));
            m_fallbackPacks.erase(f);
            break;
        }
    }
    for (uint32_t i = 0; i < pack->mnCount; ++i) {
        m_map.erase(pack->mpIds[i]);
    }
    Cut cut {pack->mnStart, pack->mnLength};
    m_packs.Remove(pack);
    ApplyCuts(&cut, 1);
    FreePack(pack);
}

void LocalizationManager::FreePack(StringPack* pack)
{
    if (pack->mpIds != nullptr) {
        m_allocator->Free(pack->mpIds, 0);
    }
    pack->~StringPack();
    m_allocator->Free(pack, sizeof(StringPack));
}

void LocalizationManager::ClearHashed()
{
    while (StringPack* pack = m_packs.Head()) {
        m_packs.Remove(pack);
        FreePack(pack);
    }
    m_map.clear();
    if (m_text != nullptr) {
        m_allocator->Free(m_text, size_t(m_textCapacity) * sizeof(char16_t));
    }
    m_text = nullptr;
    m_textLength = m_textCapacity = 0;
}

} // namespace Qorv::Localization
