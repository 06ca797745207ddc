// The services SDK in the launched game: set up and restored at launch,
// suspended in the background, and gone after quitting with every store
// written.
#include "LaunchedGame.h"

#include "sdk/KorrinBase.h"
#include "sdk/KorrinComponentManager.h"
#include "sdk/KorrinPersistence.h"
#include "sdk/KorrinPersistenceService.h"
#include "sdk/foundation/Archiver.h"
#include "sdk/foundation/Dictionary.h"
#include "sdk/foundation/MainRunLoop.h"

#include <fstream>
#include <iterator>

namespace {

using namespace GameTest;
using Korrin::Foundation::Value;

// Launch-to-quit checks on the services SDK that read what its persistence service wrote straight
// from the data folder.
class SdkInGame : public LaunchedGame {
protected:
    // The value a store file holds under `key` (null when there is none).
    Value Stored(int storage, const std::string& key)
    {
        // The document store sits under Documents and the cache store under Caches, both inside
        // the test's data folder.
        const std::filesystem::path path
            = mData / "Documents" / "Korrin" / "live" / "persistence" / "[APPLICATION].dat";
        const std::filesystem::path file = storage == kKorrinPersistenceStorageDocument
            ? path
            : mData / "Caches" / "Korrin" / "live" / "persistence" / "[APPLICATION].dat";
        std::ifstream in(file, std::ios::binary);
        const Korrin::Foundation::Bytes bytes {
            std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto archive = Korrin::Foundation::Archiver::unarchive(bytes);
        // When the file does not unarchive, the result is a null Value.
        if (!archive)
            return Value();
        // Each entry under content holds its own archived bytes, so the value is unarchived a
        // second time.
        const Value item = archive->dictionary().get("content").dictionary().get(key);
        const auto value = Korrin::Foundation::Archiver::unarchive(item.data());
        return value ? *value : Value();
    }
};

TEST_F(SdkInGame, TheSdkFollowsTheGameFromLaunchToQuit)
{
    LAUNCH_OR_SKIP();
    // Held as a shared_ptr, so the test can still ask the core for its state after quitting clears
    // the instance.
    const std::shared_ptr<KorrinBaseCore> core = KorrinBaseCore::getInstance();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->state(), KorrinBaseCore::kStateLaunched);
    EXPECT_EQ(core->componentManager()->stage(), KorrinComponentManager::kStageRestored);
    EXPECT_EQ(KorrinBase::getConfiguration(), 3) << "the bundle's information file";
    Frames(3);

    KorrinPersistenceService::getAppPersistence(kKorrinPersistenceStorageDocument)
        ->setValue(Value("before the background"), "k");
    mDelegate->applicationWillResignActive();
    mDelegate->applicationDidEnterBackground();
    // Entering the background suspends the components and has already written the document store
    // to disk.
    EXPECT_EQ(core->componentManager()->stage(), KorrinComponentManager::kStageSuspended);
    EXPECT_EQ(Stored(kKorrinPersistenceStorageDocument, "k"), Value("before the background"));
    mDelegate->applicationWillEnterForeground();
    mDelegate->applicationDidBecomeActive();
    EXPECT_EQ(core->componentManager()->stage(), KorrinComponentManager::kStageRestored);

    KorrinPersistenceService::getAppPersistence(kKorrinPersistenceStorageCache)
        ->setValue(Value("just before quitting"), "k");
    // Quit arrives as a host event and takes effect within the next frame.
    mEvents.PushKind(Platform::Input::HostEvent::kQuit);
    Frames(1);
    EXPECT_EQ(core->state(), KorrinBaseCore::kStateDead);
    EXPECT_EQ(KorrinBaseCore::getInstance(), nullptr);
    EXPECT_EQ(Korrin::Foundation::MainRunLoop::current(), nullptr) << "its timers went with it";
    // The cache value set just before quitting is on disk, so quitting writes the stores before
    // the core dies.
    EXPECT_EQ(Stored(kKorrinPersistenceStorageCache, "k"), Value("just before quitting"));
}

} // namespace
