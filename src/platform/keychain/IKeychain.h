#pragma once
// The host's keychain: generic-password items, each found by its identifier
// and access group, holding a block of bytes. Calls answer with the status
// codes below, as the phone's keychain does.

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Keychain {

inline constexpr int kStatusSuccess = 0;
inline constexpr int kStatusIoFailure = -36; // the keychain's storage could not be read or written
inline constexpr int kStatusBadParameter = -50;
inline constexpr int kStatusDamaged = -26275; // the keychain's storage is not a keychain
inline constexpr int kStatusDuplicateItem = -25299;
inline constexpr int kStatusItemNotFound = -25300;

// An empty access group matches items of every group; on Add it puts the
// item in the default group (the empty one).
struct KeychainQuery {
    std::string identifier;
    std::string accessGroup;
};

class IKeychain {
public:
    virtual ~IKeychain() = default;
    // kStatusSuccess when a matching item exists.
    virtual int Find(const KeychainQuery& query) = 0;
    // The first matching item's bytes into `data`.
    virtual int Read(const KeychainQuery& query, std::vector<uint8_t>& data) = 0;
    // A new item; kStatusDuplicateItem when a matching one exists.
    virtual int Add(const KeychainQuery& query, const std::vector<uint8_t>& data) = 0;
    // Replaces the bytes of every matching item.
    virtual int Update(const KeychainQuery& query, const std::vector<uint8_t>& data) = 0;
    // Removes every matching item.
    virtual int Delete(const KeychainQuery& query) = 0;
};

} // namespace Platform::Keychain
