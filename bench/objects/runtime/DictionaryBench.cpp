// The runtime's object dictionary against std::unordered_map holding the
// same string keys, hashed and compared the same way (hash(), isEqual()),
// for inserting n keys into a new table and looking each one up.

#include "objects/runtime/dAutoPool.h"
#include "objects/runtime/dDict.h"
#include "objects/runtime/dString.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

using dCocoa::dObject;
using dCocoa::dString;

// KeyHash and KeyEqual make the reference map bucket and compare keys by the strings' contents
// through hash() and isEqual(), not by pointer, so both tables do the same work per key.
struct KeyHash {
    size_t operator()(const dObject* key) const { return key->hash(); }
};
struct KeyEqual {
    bool operator()(const dObject* a, const dObject* b) const { return a->isEqual(b); }
};
using ReferenceMap = std::unordered_map<dObject*, dObject*, KeyHash, KeyEqual>;

// Owns n distinct strings, "view_key_0" through "view_key_{n-1}", built once outside the timed
// loop; the destructor releases each one once.
class Keys {
public:
    explicit Keys(long n)
    {
        for (long i = 0; i < n; ++i) {
            const std::string text = "view_key_" + std::to_string(i);
            m_Keys.push_back(dString::_alloc_impl()->initWithCString(text.c_str()));
        }
    }
    ~Keys()
    {
        for (dString* key : m_Keys) {
            key->release();
        }
    }
    const std::vector<dString*>& all() const { return m_Keys; }

private:
    std::vector<dString*> m_Keys;
};

void BM_DictInsert(benchmark::State& state)
{
    const Keys keys(state.range(0));
    // Each iteration builds and releases a fresh dictionary, so every measured insert goes into a
    // table that starts empty and grows to n entries.
    for (auto _ : state) {
        dCocoa::dDict* dict = dCocoa::dDict::_alloc_impl();
        for (dString* key : keys.all()) {
            dict->setValueForKey(key, key);
        }
        // Passing the count to DoNotOptimize keeps the compiler from dropping the inserts as
        // unused work.
        benchmark::DoNotOptimize(dict->count());
        dict->release();
    }
    // Items are single inserts: with Arg(4096) and 100 iterations, 409,600 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UnorderedMapInsert(benchmark::State& state)
{
    const Keys keys(state.range(0));
    for (auto _ : state) {
        ReferenceMap map;
        for (dString* key : keys.all()) {
            key->retain(); // the same ownership work as the dictionary
            key->retain();
            map.emplace(key, key);
        }
        benchmark::DoNotOptimize(map.size());
        // Each entry took two retains when it was inserted, and these two releases undo them, so
        // every string's count is back where it started before the next iteration.
        for (auto& entry : map) {
            entry.first->release();
            entry.second->release();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DictLookup(benchmark::State& state)
{
    const Keys keys(state.range(0));
    dCocoa::dDict* dict = dCocoa::dDict::_alloc_impl();
    for (dString* key : keys.all()) {
        dict->setValueForKey(key, key);
    }
    // The dictionary is filled once before timing, so only lookups of keys known to be present are
    // measured.
    for (auto _ : state) {
        for (dString* key : keys.all()) {
            benchmark::DoNotOptimize(dict->objectForKeyObject(key));
        }
    }
    dict->release();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UnorderedMapLookup(benchmark::State& state)
{
    const Keys keys(state.range(0));
    ReferenceMap map;
    for (dString* key : keys.all()) {
        // This map takes no retains, because the strings in Keys outlive it.
        map.emplace(key, key);
    }
    for (auto _ : state) {
        for (dString* key : keys.all()) {
            benchmark::DoNotOptimize(map.find(key));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_DictInsert)->Arg(64)->Arg(4096);
BENCHMARK(BM_UnorderedMapInsert)->Arg(64)->Arg(4096);
BENCHMARK(BM_DictLookup)->Arg(64)->Arg(4096);
BENCHMARK(BM_UnorderedMapLookup)->Arg(64)->Arg(4096);

} // namespace
