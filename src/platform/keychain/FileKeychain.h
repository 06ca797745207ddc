#pragma once
// The keychain as one file of mode 0600 in the application's data directory
// ("Keychain.dat"), read whole for each call and replaced whole (temporary
// file and rename) for each change. Calls of all threads are serialised.
//
// File layout, little-endian: "DKCH", u8 format version 1, u32 item count,
// then per item u16 identifier length, identifier (UTF-8), u16 access-group
// length, access group, u32 data length, data. Nothing may follow the last
// item. A file that breaks the layout answers kStatusDamaged and is never
// overwritten.

#include "platform/keychain/IKeychain.h"

#include <string>
#include <vector>

namespace Platform::Keychain {

class FileKeychain final : public IKeychain {
public:
    struct Item {
        std::string identifier;
        std::string accessGroup;
        std::vector<uint8_t> data;
    };

    static constexpr char kFileName[] = "Keychain.dat";

    // The file's path; empty when the data directory is unknown.
    static std::string Path();
    // The items of a file's bytes; false (and no items) when the bytes break
    // the layout.
    static bool Parse(const std::vector<uint8_t>& bytes, std::vector<Item>& items);
    // False when an item is too large for the layout.
    static bool Serialize(const std::vector<Item>& items, std::vector<uint8_t>& bytes);

    int Find(const KeychainQuery& query) override;
    int Read(const KeychainQuery& query, std::vector<uint8_t>& data) override;
    int Add(const KeychainQuery& query, const std::vector<uint8_t>& data) override;
    int Update(const KeychainQuery& query, const std::vector<uint8_t>& data) override;
    int Delete(const KeychainQuery& query) override;

private:
    // The items of the file (none when there is no file); a status on failure.
    static int Load(std::vector<Item>& items);
    static int Store(const std::vector<Item>& items);
};

} // namespace Platform::Keychain
