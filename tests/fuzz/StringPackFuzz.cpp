// Feeds one input as a string pack to the loader, alone, twice in a row (so
// every id it defines is redefined and its text cut out) and after a known
// pack, reading every string it defines and removing the packs again. The
// loader must refuse or load without reading outside the input, and give
// back every block it took.
#include "files/localization/LocalizationManager.h"
#include "files/localization/StringPackView.h"

#include <cstdint>
#include <cstdlib>

namespace {

using Qorv::Localization::LocalizationManager;
using Qorv::Localization::StringPackView;

class CountingAllocator : public Qorv::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char*, unsigned) override
    {
        ++mLive;
        return std::malloc(size != 0 ? size : 1);
    }
    void* Alloc(size_t size, const char* name, unsigned flags, unsigned, unsigned) override
    {
        return Alloc(size, name, flags);
    }
    void Free(void* block, size_t) override
    {
        mLive -= block != nullptr ? 1 : 0;
        std::free(block);
    }
    long mLive = 0;
};

class English : public Qorv::Localization::ILanguageSource {
public:
    const char* GetLanguage() override { return "en"; }
};

// Version 5, little-endian, u32 offsets, ids 0 and 1: "a" and "b$".
const uint8_t kKnownPack[] = {5, 1, 1, 1, 0, 2, 5, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 26, 0, 0, 0, 30,
    0, 0, 0, 'a', 0, 0, 0, 'b', 0, '$', 0, 0, 0};

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Reads every string the input would define, to its terminator.
void ReadAll(LocalizationManager& manager, const uint8_t* data, uint32_t size)
{
    StringPackView view;
    const bool asRun = (manager.GetMode() & LocalizationManager::kModeHashed) != 0;
    if (view.Check(data, size, asRun) != StringPackView::kResultOk) {
        return;
    }
    for (uint32_t i = 0; i < view.Count(); ++i) {
        const char16_t* text = manager.GetString(view.HasIds() ? view.Id(i) : i);
        for (volatile const char16_t* c = text; c != nullptr && *c != 0; ++c) { }
    }
}

void Exercise(CountingAllocator& allocator, const uint8_t* data, uint32_t size, bool known)
{
    English device;
    LocalizationManager manager(&device, &allocator, nullptr, nullptr);
    if (known) {
        Check(manager.AddStrings(kKnownPack, sizeof kKnownPack) == 0);
    }
    const int first = manager.AddStrings(data, size);
    ReadAll(manager, data, size);
    const int second = manager.AddStrings(data, size);
    Check(first >= 0 || second < 0); // a refused pack stays refused
    ReadAll(manager, data, size);
    Check(manager.GetString(0) != nullptr || !known || first >= 0);
    manager.RemoveStrings(manager.FindPack(first));
    ReadAll(manager, data, size);
    manager.RemoveStrings(manager.FindPack(0));
    manager.RemoveStrings(manager.FindPack(second));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    CountingAllocator allocator;
    Exercise(allocator, data, static_cast<uint32_t>(size), false);
    Exercise(allocator, data, static_cast<uint32_t>(size), true);
    Check(allocator.mLive == 0);
    return 0;
}
