/*
 * Checks that a notification retains its sender, its name and an optional userInfo, and releases
 * all three when destroyed. Also checks that the notification centre is a single shared instance,
 * returned even by class-level allocation, with a count of 1 and an empty observer collection.
 */
#include "ProbeObject.h"

#include "objects/runtime/dArray.h"
#include "objects/runtime/dAutoPool.h"
#include "objects/runtime/dCenter.h"
#include "objects/runtime/dDict.h"
#include "objects/runtime/dDictT.h"
#include "objects/runtime/dNotification.h"
#include "objects/runtime/dString.h"

#include <gtest/gtest.h>

namespace {

using dCocoa::dNotification;

TEST(NotificationTest, KeepsSenderNameAndOptionalUserInfo)
{
    Owned<dCocoa::dProbe> sender(NewProbe("sender"));
    Owned<dCocoa::dString> name(dCocoa::dString::_alloc_impl()->initWithCString("kMessage"));
    // The dictionary is used straight from _alloc_impl without an init call.
    Owned<dCocoa::dDict> info(dCocoa::dDict::_alloc_impl());
    {
        Owned<dNotification> plain(
            dNotification::_alloc_impl()->initWithParams(sender.get(), name.get(), nullptr));
        EXPECT_EQ(plain->userInfo(), nullptr);
        // The count is the test's own reference plus the one the notification took.
        EXPECT_EQ(sender->_get_retainCount(), 2);
        EXPECT_EQ(name->_get_retainCount(), 2);
        Owned<dNotification> full(
            dNotification::_alloc_impl()->initWithParams(sender.get(), name.get(), info.get()));
        EXPECT_EQ(full->userInfo(), info.get());
        EXPECT_EQ(info->_get_retainCount(), 2);
    }
    // Both notifications are gone, so each object is back to the test's reference.
    EXPECT_EQ(sender->_get_retainCount(), 1);
    EXPECT_EQ(name->_get_retainCount(), 1);
    EXPECT_EQ(info->_get_retainCount(), 1);
}

TEST(NotificationCentreTest, IsOneInstanceHeldByTheStaticPool)
{
    dCocoa::dCenter* centre = dCocoa::dCenter::_singleton_impl();
    EXPECT_EQ(dCocoa::dCenter::_singleton_impl(), centre);
    // Allocating through the class record returns the same singleton, not a new object.
    EXPECT_EQ(dCocoa::dCenter::staticClass()->_alloc_impl(), centre);
    // The test name credits this single reference to the static pool.
    EXPECT_EQ(centre->_get_retainCount(), 1);
    ASSERT_NE(centre->observers(), nullptr);
    EXPECT_EQ(centre->observers()->count(), 0);
}

} // namespace
