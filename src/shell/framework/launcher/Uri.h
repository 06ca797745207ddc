#pragma once
// Builds a URI from a scheme, a path, query fields (one value per name,
// written in byte order of the names) and a fragment. Values are stored as
// given; percent-encoding is the caller's step (Encode).

#include "core/allocator/ICoreAllocator.h"

#include <map>
#include <string>

namespace Qorv::Messaging {
class Server;
}

namespace Qorv::Brisel {

class Uri {
public:
    void Init(Messaging::Server* dispatcher, Allocator::ICoreAllocator* allocator);
    void Shutdown();

    // Replaces a field of that name.
    void AddQueryField(const std::string& name, const std::string& value);
    void EraseQueryField(const std::string& name);
    void ClearQueryFields();
    // "name=value" joined by the query separator; "" without fields.
    std::string GetQueryStr() const;
    // scheme + separator + path, then "?" and the query, then "#" and the fragment.
    std::string BuildUriStr() const;

    // Every byte that is neither safe nor in `keep` becomes "%" and two
    // upper-case hexadecimal digits; UTF-8 sequences byte by byte.
    static std::string Encode(const std::string& text, const std::string& keep);
    // A-Z, a-z, 0-9 and _-!.~'()*
    static bool IsSafeCharacter(unsigned char byte);
    static std::string Char2Hex(unsigned char byte);

    std::string mQuerySeparator = "&";
    std::string mScheme;
    std::string mSchemeSeparator = ":";
    std::string mPath;
    std::string mFragment;

private:
    Messaging::Server* mDispatcher = nullptr;
    Allocator::ICoreAllocator* mAllocator = nullptr;
    std::map<std::string, std::string> mQueryFields;
};

} // namespace Qorv::Brisel
