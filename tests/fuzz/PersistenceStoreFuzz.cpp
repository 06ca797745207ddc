// Reads the input as a persistence store's file, and again as the plain
// content of an encrypted store; whatever a store keeps afterwards must be
// values that read back whole.
#include "sdk/KorrinEncryptor.h"
#include "sdk/KorrinLog.h"
#include "sdk/KorrinPersistenceImpl.h"
#include "sdk/foundation/Archiver.h"
#include "sdk/foundation/Dictionary.h"

#include <cstdlib>

namespace {

using Korrin::Foundation::Archiver;
using Korrin::Foundation::Bytes;
using Korrin::Foundation::Dictionary;
using Korrin::Foundation::Value;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckContent(KorrinPersistenceImpl& store)
{
    for (const auto& [key, bytes] : store.archivedContent()) {
        Check(Archiver::unarchive(bytes).has_value());
        Check(!store.getValue(key).isNull() || Archiver::unarchive(bytes)->isNull());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KorrinLog::getComponent()->setThresholdLevel(KorrinLog::kLevelSilent);
    static const auto encryptor = std::make_shared<KorrinEncryptor>(Bytes(32, 0x5C));
    const Bytes input(data, data + size);
    const auto store = KorrinPersistenceImpl::create("fuzz", 1, encryptor, "");
    store->restoreFrom(input);
    CheckContent(*store);

    const auto frame = encryptor->encrypt(input);
    Check(frame.has_value());
    const auto archive = Archiver::archive(
        Dictionary {{"version", Value::integer(101)}, {"ecryption", Value::boolean(true)},
            {"backUp", Value::boolean(false)}, {"*content", *frame}});
    store->restoreFrom(*archive);
    CheckContent(*store);
    Check(store->encryption());
    return 0;
}
