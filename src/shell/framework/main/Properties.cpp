/*
 * Implements the property set over one ordered map whose keys are always lower-cased. Every write
 * and lookup first runs the key through LowerKey, while AddProperties copies keys that are already
 * lower-cased. Integer and pointer values become decimal text on write and are parsed back with
 * the same format by the matching getter.
 */
#include "shell/framework/main/Properties.h"

#include "core/stdc/Printf.h"
#include "core/stdc/Scanf.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace Qorv::Brisel {

namespace {

// A null allocator means the default one, in the constructor and in SetAllocator alike.
Allocator::ICoreAllocator* OrDefault(Allocator::ICoreAllocator* allocator)
{
    return allocator ? allocator : Allocator::ICoreAllocator::GetDefaultAllocator();
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

Properties::Properties(Allocator::ICoreAllocator* allocator)
    : mAllocator(OrDefault(allocator))
    , mMap(CoreStlAllocator<std::pair<const String, String>>(mAllocator))
{
}

void Properties::SetAllocator(Allocator::ICoreAllocator* allocator)
{
    allocator = OrDefault(allocator);
    if (allocator == mAllocator)
        return;
    // Copies every entry into a map on the new allocator, then swaps; the old entries are released
    // when `moved` leaves scope.
    PropertyMap moved {CoreStlAllocator<std::pair<const String, String>>(allocator)};
    const CoreStlAllocator<char> chars(allocator);
    for (const auto& [key, value] : mMap)
        moved.emplace(
            String(key.c_str(), key.size(), chars), String(value.c_str(), value.size(), chars));
    mMap.swap(moved);
    mAllocator = allocator;
}

Properties::String Properties::LowerKey(const char* key)
{
    // A null key becomes the empty key, so it still finds, stores or removes the entry under "".
    String lowered(key ? key : "");
    for (char& c : lowered)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

void Properties::AddProperty(const char* key, const char* value)
{
    const CoreStlAllocator<char> chars(mAllocator);
    const String lowered = LowerKey(key);
    // Erase first: emplace leaves an existing entry untouched, so without it the old value would
    // win.
    mMap.erase(lowered);
    mMap.emplace(String(lowered.c_str(), lowered.size(), chars), String(value ? value : "", chars));
}

void Properties::AddProperty(const char* key, int value)
{
    // 16 bytes hold the longest int, "-2147483648", and its terminator.
    char text[16];
    StdC::Snprintf(text, sizeof(text), "%d", value);
    AddProperty(key, text);
}

void Properties::AddProperty(const char* key, void* value)
{
    char text[32];
    StdC::Snprintf(text, sizeof(text), "%I64d", int64_t(reinterpret_cast<intptr_t>(value)));
    AddProperty(key, text);
}

void Properties::AddProperties(const Properties& other)
{
    const CoreStlAllocator<char> chars(mAllocator);
    for (const auto& [key, value] : other.mMap) {
        // Keys in `other` are already lower-case, so they are looked up as they stand; an existing
        // value is kept.
        if (mMap.find(key) == mMap.end())
            mMap.emplace(
                String(key.c_str(), key.size(), chars), String(value.c_str(), value.size(), chars));
    }
}

bool Properties::HasProperty(const char* key) const
{
    return mMap.find(LowerKey(key)) != mMap.end();
}

void Properties::RemoveProperty(const char* key)
{
    mMap.erase(LowerKey(key));
}

const char* Properties::GetProperty(const char* key) const
{
    const auto found = mMap.find(LowerKey(key));
    return found != mMap.end() ? found->second.c_str() : nullptr;
}

const char* Properties::GetPropertyAsString(const char* key) const
{
    const char* value = GetProperty(key);
    return value ? value : "";
}

int Properties::GetPropertyAsInt(const char* key) const
{
    const char* value = GetProperty(key);
    int result = 0;
    // Sscanf stops at the first non-digit: "12px" gives 12, "px" gives 0.
    if (value == nullptr || StdC::Sscanf(value, "%d", &result) != 1)
        return 0;
    return result;
}

bool Properties::GetPropertyAsBool(const char* key) const
{
    const char* value = GetProperty(key);
    if (value == nullptr)
        return false;
    const char* begin = value;
    const char* end = value + std::strlen(value);
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
    // With " Yes " the trim leaves "Yes", lowered to "yes", which reads as true.
    String word = LowerKey(String(begin, end).c_str());
    if (word == "true" || word == "on" || word == "yes")
        return true;
    int number = 0;
    // Not one of the words: "2" and "-1" are true, while "0" and "false" are false.
    return StdC::Sscanf(value, "%d", &number) == 1 && number != 0;
}

void* Properties::GetPropertyAsPointer(const char* key) const
{
    const char* value = GetProperty(key);
    int64_t number = 0;
    if (value == nullptr || StdC::Sscanf(value, "%I64d", &number) != 1)
        return nullptr;
    // Reverses the pointer form of AddProperty, going back through intptr_t.
    return reinterpret_cast<void*>(intptr_t(number));
}

} // namespace Qorv::Brisel
