/*
 * Assembles URI text from its parts and percent-encodes strings byte by byte. The query map holds
 * one value per name in sorted order, so the output is fixed. For example, scheme "mailto", path
 * "x" and fields subject=a and cc=b give "mailto:x?cc=b&subject=a".
 */
#include "shell/framework/launcher/Uri.h"

#include <cstring>

namespace Qorv::Brisel {

void Uri::Init(Messaging::Server* dispatcher, Allocator::ICoreAllocator* allocator)
{
    mDispatcher = dispatcher;
    mAllocator = allocator;
    mQueryFields.clear();
}

void Uri::Shutdown()
{
    mQueryFields.clear();
}

void Uri::AddQueryField(const std::string& name, const std::string& value)
{
    mQueryFields[name] = value;
}

void Uri::EraseQueryField(const std::string& name)
{
    mQueryFields.erase(name);
}

void Uri::ClearQueryFields()
{
    mQueryFields.clear();
}

std::string Uri::GetQueryStr() const
{
    std::string query;
    for (const auto& [name, value] : mQueryFields) {
        if (!query.empty())
            query += mQuerySeparator;
        query += name + "=" + value;
    }
    return query;
}

std::string Uri::BuildUriStr() const
{
    std::string uri = mScheme + mSchemeSeparator + mPath;
    const std::string query = GetQueryStr();
    if (!query.empty())
        uri += "?" + query;
    if (!mFragment.empty())
        uri += "#" + mFragment;
    return uri;
}

bool Uri::IsSafeCharacter(unsigned char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')
        || (byte >= 'a' && byte <= 'z') || (byte != 0 && std::strchr("_-!.~'()*", byte) != nullptr);
}

std::string Uri::Char2Hex(unsigned char byte)
{
    static const char kDigits[] = "0123456789ABCDEF";
    // The high nibble gives the first digit: byte 10 gives "0A" and byte 0xE9 gives "E9".
    return std::string {kDigits[byte >> 4], kDigits[byte & 15]};
}

std::string Uri::Encode(const std::string& text, const std::string& keep)
{
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // `keep` lets a caller leave extra characters such as "/" unencoded. A two-byte UTF-8
        // character with bytes C3 A9 becomes "%C3%A9".
        if (IsSafeCharacter(byte) || keep.find(c) != std::string::npos)
            encoded += c;
        else
            encoded += "%" + Char2Hex(byte);
    }
    return encoded;
}

} // namespace Qorv::Brisel
