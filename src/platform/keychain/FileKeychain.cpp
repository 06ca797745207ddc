/*
 * Carries out the keychain calls on the file. Each call takes one process-wide lock and loads
 * every item, then looks for items matching the query. Add, Update and Delete then write the whole
 * changed list back. Holding the lock from load to store keeps two calls from interleaving their
 * reads and writes. A failing status from Load ends the call before anything is stored.
 */
#include "platform/keychain/FileKeychain.h"

#include <algorithm>
#include <mutex>

namespace Platform::Keychain {

namespace {

// One mutex for every FileKeychain instance, since they all share the one file.
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

// An empty query group matches an item of any group, so an Add with an empty group reports a
// duplicate when the identifier is held in another group.
bool Matches(const FileKeychain::Item& item, const KeychainQuery& query)
{
    return item.identifier == query.identifier
        && (query.accessGroup.empty() || item.accessGroup == query.accessGroup);
}

} // namespace

int FileKeychain::Find(const KeychainQuery& query)
{
    // The bytes go into a discarded buffer, so Find costs a full load of the file.
    std::vector<uint8_t> ignored;
    return Read(query, ignored);
}

int FileKeychain::Read(const KeychainQuery& query, std::vector<uint8_t>& data)
{
    std::lock_guard<std::mutex> guard(Lock());
    std::vector<Item> items;
    if (const int status = Load(items))
        return status;
    for (const Item& item : items) {
        if (Matches(item, query)) {
            data = item.data;
            return kStatusSuccess;
        }
    }
    return kStatusItemNotFound;
}

int FileKeychain::Add(const KeychainQuery& query, const std::vector<uint8_t>& data)
{
    std::lock_guard<std::mutex> guard(Lock());
    std::vector<Item> items;
    if (const int status = Load(items))
        return status;
    if (std::any_of(items.begin(), items.end(), [&](const Item& i) { return Matches(i, query); }))
        return kStatusDuplicateItem;
    items.push_back({query.identifier, query.accessGroup, data});
    return Store(items);
}

int FileKeychain::Update(const KeychainQuery& query, const std::vector<uint8_t>& data)
{
    std::lock_guard<std::mutex> guard(Lock());
    std::vector<Item> items;
    if (const int status = Load(items))
        return status;
    bool found = false;
    for (Item& item : items) {
        if (Matches(item, query)) {
            item.data = data;
            found = true;
        }
    }
    // When no item matched, nothing is written.
    return found ? Store(items) : kStatusItemNotFound;
}

int FileKeychain::Delete(const KeychainQuery& query)
{
    std::lock_guard<std::mutex> guard(Lock());
    std::vector<Item> items;
    if (const int status = Load(items))
        return status;
    const auto kept = std::remove_if(
        items.begin(), items.end(), [&](const Item& i) { return Matches(i, query); });
    if (kept == items.end())
        return kStatusItemNotFound;
    items.erase(kept, items.end());
    return Store(items);
}

} // namespace Platform::Keychain
