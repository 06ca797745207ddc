/*
 * Tests the object runtime. The last release runs dealloc and then the destructor, and the retain
 * count can only change by retain and release. Selectors are looked up along the class chain and
 * dispatched either directly or through dInvocation, which retains its arguments and return value
 * until it is destroyed. Class records report their ancestry and are found by name in the dCocoa
 * assembly. dNull is a single shared object.
 */
#include "ProbeObject.h"

#include "objects/runtime/NSMutableArray.h"
#include "objects/runtime/dAssembly.h"
#include "objects/runtime/dAutoPool.h"
#include "objects/runtime/dInvocation.h"
#include "objects/runtime/dNull.h"
#include "objects/runtime/dString.h"

#include <gtest/gtest.h>

namespace {

using dCocoa::dArray;
using dCocoa::dClass;
using dCocoa::dObject;
using dCocoa::dProbe;
using dCocoa::dProbeChild;
using Events = std::vector<std::string>;

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { dProbe::events().clear(); }
    void TearDown() override { EXPECT_EQ(dProbe::live(), 0) << "an object was not freed"; }
};

TEST_F(ObjectTest, TheLastReleaseRunsDeallocThenTheDestructor)
{
    dProbe* probe = NewProbe("p");
    EXPECT_EQ(probe->_get_retainCount(), 1);
    // retain returns its receiver, so calls can be chained.
    EXPECT_EQ(probe->retain(), probe);
    probe->release();
    EXPECT_EQ(probe->_get_retainCount(), 1);
    // No dealloc happens while the count is still above zero.
    EXPECT_TRUE(dProbe::events().empty());
    probe->release();
    EXPECT_EQ(dProbe::events(), (Events {"dealloc p", "destroy p"}));
}

TEST_F(ObjectTest, ReleaseCheckReportsWhetherTheObjectSurvived)
{
    dProbe* probe = NewProbe("p");
    probe->retain();
    // Returns 1 while the object survives the release and 0 once it has been freed.
    EXPECT_EQ(probe->release_check(), 1);
    EXPECT_EQ(probe->release_check(), 0);
    EXPECT_EQ(dProbe::live(), 0);
}

TEST_F(ObjectTest, TheRetainCountCannotBeSet)
{
    Owned<dProbe> probe(NewProbe("p"));
    // The setter has no effect; the count stays 1.
    probe->_set_retainCount(7);
    EXPECT_EQ(probe->_get_retainCount(), 1);
}

TEST_F(ObjectTest, SelectorsAreFoundAlongTheClassChain)
{
    Owned<dProbe> parent(NewProbe("parent"));
    Owned<dProbeChild> child(dProbeChild::_alloc_impl());
    child->initWithName("child");
    parent->performSelector("greet");
    child->performSelector("greet"); // the subclass's own registration hides the parent's
    child->performSelector("ping"); // registered on the parent, dispatched virtually
    // An unregistered selector returns nullptr instead of failing.
    EXPECT_EQ(child->performSelector("missing"), nullptr);
    EXPECT_EQ(dProbe::events(), (Events {"greet parent", "child-greet child", "child-ping child"}));
}

TEST_F(ObjectTest, PerformSelectorPassesItsArgumentAndReturnsTheResult)
{
    Owned<dProbe> target(NewProbe("t"));
    Owned<dProbe> argument(NewProbe("a"));
    EXPECT_EQ(target->performSelector("ping", argument.get()), argument.get());
    EXPECT_EQ(argument->_get_retainCount(), 1); // the invocation let go of it
    EXPECT_EQ(target->_get_retainCount(), 1);
    // The logged event ends in the argument count: 1 here, and 2 for the two-argument invocation
    // below.
    EXPECT_EQ(dProbe::events(), (Events {"ping t 1"}));
}

TEST_F(ObjectTest, InvocationsTakeArgumentListsAndIgnoreUnknownSelectors)
{
    Owned<dProbe> target(NewProbe("t"));
    Owned<dProbe> a(NewProbe("a"));
    Owned<dProbe> b(NewProbe("b"));
    {
        Owned<dCocoa::dInvocation> call(dCocoa::dInvocation::_alloc_impl()->initWithParams(
            target.get(), "ping", a.get(), b.get(), nullptr));
        call->invoke();
        EXPECT_EQ(call->returnValue(), a.get());
        EXPECT_EQ(a->_get_retainCount(), 3); // argument array and return value
    }
    {
        Owned<dCocoa::dInvocation> call(dCocoa::dInvocation::_alloc_impl()->initWithParamsNew(
            target.get(), "nothing", nullptr));
        call->invoke();
        EXPECT_EQ(call->returnValue(), nullptr);
    }
    // A nullptr selector makes init return nullptr.
    EXPECT_EQ(dCocoa::dInvocation::_alloc_impl()->initWithParamsNew(target.get(), nullptr, nullptr),
        nullptr);
    // Destroying the first invocation released both its argument array and its return value.
    EXPECT_EQ(a->_get_retainCount(), 1);
    EXPECT_EQ(dProbe::events(), (Events {"ping t 2"}));
}

TEST_F(ObjectTest, ClassRecordsKnowTheirChainAndAreFoundByName)
{
    const dClass* probe = dProbe::staticClass();
    const dClass* child = dProbeChild::staticClass();
    EXPECT_TRUE(child->isSubclassOfClass(probe));
    EXPECT_TRUE(child->isSubclassOfClass(dObject::staticClass()));
    EXPECT_TRUE(probe->isSubclassOfClass(probe));
    EXPECT_FALSE(probe->isSubclassOfClass(child));
    // nullptr is never treated as a superclass.
    EXPECT_FALSE(probe->isSubclassOfClass(nullptr));
    EXPECT_EQ(dObject::staticClass()->superClass(), nullptr);

    dCocoa::dAssembly* assembly = dCocoa::__assemblydCocoa();
    EXPECT_STREQ(assembly->name(), "dCocoa");
    EXPECT_EQ(assembly->classByName("dProbeChild"), child);
    EXPECT_EQ(assembly->classByName("NSMutableArray"), NSMutableArray::staticClass());
    EXPECT_EQ(assembly->classByName("NoSuchClass"), nullptr);
    EXPECT_EQ(dObject::staticClass()->_alloc_impl(), nullptr); // no factory

    // A class record found by name can create an instance, which the test releases directly.
    dObject* made = assembly->classByName("dProbe")->_alloc_impl();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->runtimeClass(), probe);
    made->release();
}

TEST_F(ObjectTest, TheNullMarkerIsOneSharedObject)
{
    dCocoa::dNull* marker = dCocoa::dNull::_singleton_impl();
    EXPECT_EQ(dCocoa::dNull::_singleton_impl(), marker);
    // Allocating through the dNull class record returns the shared marker.
    EXPECT_EQ(dCocoa::dNull::staticClass()->_alloc_impl(), marker);
    EXPECT_STREQ(marker->runtimeClass()->name(), "dNull");
}

} // namespace
