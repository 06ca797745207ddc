/*
 * Checks GameSetupData's defaults and its copy assignment. Every slot starts absent and human, and
 * the house-rule extras start with a rules object already allocated. Self-assignment keeps the
 * contents and the same extras pointer. A copy gets an extras object of its own and keeps the
 * target's token numbers.
 */
#include "flow/GameSetupData.h"

#include <gtest/gtest.h>

TEST(GameSetupData, DefaultSlotIsAnAbsentHumanAtNormalStrength)
{
    const GameSetupData setup;
    // The loop checks every slot, so a default that only the first slot gets would fail here.
    for (const PlayerSelectData& slot : setup.slots) {
        EXPECT_EQ(slot.inGame, 0);
        EXPECT_EQ(slot.human, 1);
        EXPECT_EQ(slot.extraFlag1, 1);
        EXPECT_EQ(slot.aiLevel, 2);
        EXPECT_EQ(slot.netVersion, 6);
        EXPECT_EQ(slot.tokenNumber, -1);
        EXPECT_EQ(slot.tokenCount(), 0);
    }
    EXPECT_EQ(setup.startingSeat, 0);
    EXPECT_TRUE(setup.environmentName.empty());
    EXPECT_EQ(setup.houseRulesExtras.value6, -1);
    EXPECT_EQ(setup.houseRulesExtras.value7, 6);
    EXPECT_EQ(setup.houseRulesExtras.value8, 255);
    // ASSERT rather than EXPECT, because the next line dereferences extraRules and a null pointer
    // would crash the test instead of failing it.
    ASSERT_NE(setup.houseRulesExtras.extraRules, nullptr);
    EXPECT_EQ(setup.houseRulesExtras.extraRules->a, 0);
}

TEST(GameSetupData, AssigningToItselfChangesNothing)
{
    GameSetupData setup;
    setup.slots[1].tokenList = {"Hat", "Car"};
    setup.slots[1].tokenName = "Hat";
    setup.environmentName = "Kitchen";
    setup.houseRulesExtras.extraRules->c = 7;
    // The raw pointer is kept so the later checks can show that self-assignment neither
    // reallocated the extras object nor freed it before reading c through it.
    auto* extra = setup.houseRulesExtras.extraRules.get();
    // Assigning through this reference makes setup = self a real self-assignment.
    GameSetupData& self = setup;
    setup = self;
    EXPECT_EQ(setup.slots[1].tokenList, (std::vector<std::string> {"Hat", "Car"}));
    EXPECT_EQ(setup.slots[1].tokenName, "Hat");
    EXPECT_EQ(setup.environmentName, "Kitchen");
    EXPECT_EQ(setup.houseRulesExtras.extraRules.get(), extra);
    EXPECT_EQ(extra->c, 7);
}

TEST(GameSetupData, ACopyOwnsItsDataAndKeepsItsTokenNumbers)
{
    GameSetupData source;
    source.slots[0].inGame = 1;
    source.slots[0].tokenList = {"Dog", "Ship"};
    source.slots[0].tokenNumber = 3;
    source.slots[0].name[0] = u'A';
    source.houseRules.maxHouses = 88;
    source.houseRulesExtras.extraRules->e = 5;
    source.startingSeat = 2;

    GameSetupData target;
    // This differs from the source's 3, so the check below shows that assignment leaves a target
    // slot's tokenNumber as it was: the target ends with 1, not 3.
    target.slots[0].tokenNumber = 1;
    target = source;
    EXPECT_EQ(target.slots[0].inGame, 1);
    EXPECT_EQ(target.slots[0].tokenList, source.slots[0].tokenList);
    EXPECT_EQ(target.slots[0].tokenNumber, 1);
    EXPECT_EQ(target.slots[0].name[0], u'A');
    EXPECT_EQ(target.houseRules.maxHouses, 88);
    EXPECT_EQ(target.startingSeat, 2);

    // Changing the source afterwards leaves the copy alone.
    source.slots[0].tokenList[0] = "Cat";
    // If the token list or the extras object were shared with the source, these changes would show
    // through, and the copy would no longer read Dog and 5.
    source.houseRulesExtras.extraRules->e = 9;
    EXPECT_EQ(target.slots[0].tokenList[0], "Dog");
    EXPECT_NE(target.houseRulesExtras.extraRules.get(), source.houseRulesExtras.extraRules.get());
    EXPECT_EQ(target.houseRulesExtras.extraRules->e, 5);
}
