/*
 * Drives the module manager through test modules that write each Init and Shutdown, with the
 * module's name, into one shared event list. Register adds a registry entry whose factory builds a
 * TestModule. StartedSystem runs the given hook to fill the registry before the system starts.
 * Automatic entries are then started by the system, and on-demand ones are started by GetModule.
 * The tests check start and stop order, reference counting through GetModule and ReleaseModule,
 * and how the registry treats duplicate names. They also cover a factory that returns null, a
 * module that releases another during its own shutdown, and the ids of ModuleInfo.
 */
#include "shell/framework/module/ModuleManager.h"
#include "FrameworkFixture.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/module/ParametrizedModule.h"
#include "shell/framework/util/CoreNew.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::StartedSystem;
using Qorv::Allocator::ICoreAllocator;

// A function-local static, so the list is shared by all tests and survives between them. Each test
// clears it before checking it.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

class TestModule : public ParametrizedModule<IModule> {
public:
    // The base Init runs first, so the name comes from the ModuleInfo passed in.
    int Init(ISystem* system, const ModuleInfo* info, ICoreAllocator* allocator) override
    {
        ParametrizedModule::Init(system, info, allocator);
        Events().push_back(std::string("init ") + info->GetName());
        return 0;
    }
    int Shutdown() override
    {
        Events().push_back(std::string("shutdown ") + GetName());
        // The manager and target are copied and the field is cleared before the release, so a
        // second Shutdown cannot release the same module again. All of this happens before the
        // base Shutdown runs.
        if (mReleaseOnShutdown) {
            ModuleManager* manager = mModuleManager;
            IModule* other = mReleaseOnShutdown;
            mReleaseOnShutdown = nullptr;
            manager->ReleaseModule(other);
        }
        return ParametrizedModule::Shutdown();
    }
    // Reads the base class's atomic reference count, so tests can check how many fetches are
    // outstanding.
    int RefCount() const { return mRefCount.load(); }
    // Set by a test. It is not owned; its reference is handed back through the manager on
    // shutdown.
    IModule* mReleaseOnShutdown = nullptr;
};

// Factory for every entry made by Register. The system argument is ignored.
Module* AllocTestModule(ICoreAllocator* allocator, ISystem*)
{
    return CoreNew<TestModule>(allocator, "test module");
}

// A factory that builds nothing, used to check that the manager copes with a null module.
Module* AllocNothing(ICoreAllocator*, ISystem*, void*)
{
    return nullptr;
}

// Only valid for modules built by AllocTestModule.
TestModule* AsTest(IModule* module)
{
    return static_cast<TestModule*>(module);
}

// The name is used both as the registry key and as the module name. The type id is what GetModule
// and IsModuleLoaded look up.
void Register(const char* name, int typeId, int mode)
{
    ModuleRegistry::AddEntry(name, ModuleRegistryEntry(AllocTestModule, typeId, name, "", mode));
}

TEST(ModuleManager, AutomaticModulesStartInNameOrderAndStopWithTheManager)
{
    // Zeta is registered before Alpha, yet Alpha starts first, so start order follows the name and
    // not the registration. Middle is on demand, so it is not loaded.
    Events().clear();
    {
        StartedSystem system([] {
            Register("Zeta", 11, ModuleRegistryEntry::kAutomatic);
            Register("Alpha", 12, ModuleRegistryEntry::kAutomatic);
            Register("Middle", 13, ModuleRegistryEntry::kOnDemand);
        });
        EXPECT_EQ(Events(), (std::vector<std::string> {"init Alpha", "init Zeta"}));
        EXPECT_TRUE(system->GetModuleManager()->IsModuleLoaded(12, 0));
        EXPECT_FALSE(system->GetModuleManager()->IsModuleLoaded(13, 0));
        // Cleared so that only the shutdowns remain once the system goes out of scope at the brace
        // below. They run in the same name order, not in reverse.
        Events().clear();
    }
    EXPECT_EQ(Events(), (std::vector<std::string> {"shutdown Alpha", "shutdown Zeta"}));
}

TEST(ModuleManager, FetchesCountReferencesAndTheLastReleaseStopsTheModule)
{
    StartedSystem system([] { Register("Display0", 400, ModuleRegistryEntry::kOnDemand); });
    ModuleManager* manager = system->GetModuleManager();
    Events().clear();
    // Two fetches return the same object and raise its count to 2. The module stays loaded until
    // both references are released.
    IModule* first = manager->GetModule(400, 0);
    IModule* second = manager->GetModule(400, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(AsTest(first)->RefCount(), 2);
    // A second argument of 1 and the unregistered type 401 both find nothing.
    EXPECT_EQ(manager->GetModule(400, 1), nullptr);
    EXPECT_EQ(manager->GetModule(401, 0), nullptr);
    manager->ReleaseModule(first);
    EXPECT_TRUE(manager->IsModuleLoaded(400, 0));
    manager->ReleaseModule(second);
    EXPECT_FALSE(manager->IsModuleLoaded(400, 0));
    EXPECT_EQ(Events(), (std::vector<std::string> {"init Display0", "shutdown Display0"}));
    manager->ReleaseModule(second); // no longer loaded: nothing happens
}

TEST(ModuleManager, RegistryKeepsTheFirstEntryOfAName)
{
    StartedSystem system([] {
        // The second entry named "Twice" is ignored, so its type id 21 is never seen. The name
        // lookup is case sensitive: "twice" finds nothing.
        Register("Twice", 20, ModuleRegistryEntry::kOnDemand);
        Register("Twice", 21, ModuleRegistryEntry::kOnDemand);
        ModuleRegistry::AddEntry("Empty",
            ModuleRegistryEntry(
                AllocNothing, 22, 0, "Empty", "", ModuleRegistryEntry::kOnDemand, nullptr));
    });
    ASSERT_NE(ModuleRegistry::GetEntry("Twice"), nullptr);
    EXPECT_EQ(ModuleRegistry::GetEntry("Twice")->mModuleInfo.GetTypeId(), 20);
    EXPECT_EQ(ModuleRegistry::GetEntry("twice"), nullptr);
    ModuleManager* manager = system->GetModuleManager();
    // AllocNothing returns null, so the fetch fails and nothing is marked loaded.
    EXPECT_EQ(manager->GetModule(22, 0), nullptr); // the factory made nothing
    EXPECT_FALSE(manager->IsModuleLoaded(22, 0));
    ModuleManager::ModuleInfoList infos;
    manager->EnumerateRegisteredModules(infos);
    // Only two entries are listed, because the duplicate "Twice" was dropped, and "Empty" is
    // listed before "Twice".
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_STREQ(infos[0]->GetName(), "Empty");
}

TEST(ModuleManager, AModuleReleasingAnotherOnShutdownLeavesNoEmptySlot)
{
    StartedSystem system([] {
        Register("Outer", 31, ModuleRegistryEntry::kOnDemand);
        Register("Inner", 32, ModuleRegistryEntry::kOnDemand);
        Register("Other", 33, ModuleRegistryEntry::kOnDemand);
    });
    ModuleManager* manager = system->GetModuleManager();
    IModule* outer = manager->GetModule(31, 0);
    IModule* inner = manager->GetModule(32, 0);
    IModule* other = manager->GetModule(33, 0);
    // Releasing outer shuts it down, and its Shutdown releases inner, so both end up unloaded from
    // a single call.
    AsTest(outer)->mReleaseOnShutdown = inner;
    manager->ReleaseModule(outer);
    EXPECT_FALSE(manager->IsModuleLoaded(31, 0));
    EXPECT_FALSE(manager->IsModuleLoaded(32, 0));
    // The survivor is still found and a new fetch appends after it.
    EXPECT_EQ(manager->GetModule(33, 0), other);
    IModule* again = manager->GetModule(31, 0);
    EXPECT_TRUE(manager->IsModuleLoaded(31, 0));
    // Other was fetched twice, once at the start and once in the check above, so it takes two
    // releases to unload it.
    manager->ReleaseModule(again);
    manager->ReleaseModule(other);
    manager->ReleaseModule(other);
    EXPECT_FALSE(manager->IsModuleLoaded(33, 0));
}

TEST(ModuleInfo, IdsAreUniqueAndCopiesKeepThem)
{
    // Two ModuleInfos built from the same fields still get different ids, while a copy keeps the
    // id of its source.
    ModuleInfo a(1, 0, "a", "first");
    ModuleInfo b(1, 0, "a", "first");
    const ModuleInfo copy = a;
    EXPECT_NE(a.GetId(), b.GetId());
    EXPECT_EQ(copy.GetId(), a.GetId());
    const std::string longName(200, 'n');
    // A 200-character name is cut to kMaxTextLength characters.
    a.SetName(longName.c_str());
    EXPECT_EQ(std::string(a.GetName()), longName.substr(0, ModuleInfo::kMaxTextLength));
}

} // namespace
