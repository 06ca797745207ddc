#pragma once
// A case-insensitive string-to-string property set: the system's "sys."
// properties, launch properties, INI configuration sections and the
// application's own settings. Keys are stored lower-cased (byte-wise tolower)
// in byte order; values are text, read back as text, integer, boolean or
// pointer. The newest AddProperty wins; AddProperties only fills gaps.
//
// Every lookup builds a lower-cased copy of the key: keep lookups out of
// per-frame paths and read a value once into a member instead.
// Not locked: one thread per set.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/util/CoreStlAllocator.h"

#include <functional>
#include <map>
#include <string>

namespace Qorv::Brisel {

class Properties {
public:
    using String = std::basic_string<char, std::char_traits<char>, CoreStlAllocator<char>>;
    using PropertyMap = std::map<String, String, std::less<String>,
        CoreStlAllocator<std::pair<const String, String>>>;

    // A null allocator selects the default allocator.
    explicit Properties(Allocator::ICoreAllocator* allocator = nullptr);
    virtual ~Properties() = default;
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    // Moves the entries onto `allocator` (null: the default allocator).
    virtual void SetAllocator(Allocator::ICoreAllocator* allocator);
    Allocator::ICoreAllocator* GetAllocator() const { return mAllocator; }

    // Replaces any value under the key. A null value stores the empty text.
    void AddProperty(const char* key, const char* value);
    // Decimal ("%d").
    void AddProperty(const char* key, int value);
    // The pointer widened to a signed 64-bit decimal ("%I64d").
    void AddProperty(const char* key, void* value);
    // Adds every entry of `other` whose key is not present yet.
    void AddProperties(const Properties& other);

    bool HasProperty(const char* key) const;
    void RemoveProperty(const char* key);
    // The stored text or null.
    const char* GetProperty(const char* key) const;
    // The stored text or "" (never null).
    const char* GetPropertyAsString(const char* key) const;
    // "%d" of the text; 0 when absent or not a number.
    int GetPropertyAsInt(const char* key) const;
    // "true", "on", "yes" (any case, blanks around) or a non-zero integer.
    bool GetPropertyAsBool(const char* key) const;
    // The pointer stored by the pointer form; null when absent or unparsable.
    void* GetPropertyAsPointer(const char* key) const;

    const PropertyMap& GetPropertyMap() const { return mMap; }
    void Clear() { mMap.clear(); }

private:
    // Lower-cased copy of the key on the default allocator.
    static String LowerKey(const char* key);

    Allocator::ICoreAllocator* mAllocator;
    PropertyMap mMap;
};

} // namespace Qorv::Brisel
