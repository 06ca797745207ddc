// Dialog, pass-the-device and tutorial requests; events without a row.
#include "PresenterFixture.h"
#include "TestPanel.h"

#include "core/trace/TraceTestSupport.h"
#include "flow/events/Records.h"
#include "screens/Screen_Dialog.h"
#include "screens/Screen_InGame.h"
#include "screens/Screen_ParticleEffectLayer.h"
#include "screens/Screen_PassDevice.h"
#include "screens/Screen_Tutorial.h"

#include <string>

using namespace Qorv::VantryDavivov;
using Platform::Os::CallRecord;

using PresenterRequests = PresenterTest;

namespace {

// Turns a possibly null UTF-16 string into a std::u16string so EXPECT_EQ can compare and print it.
// A null pointer becomes the literal "(null)", so a missing text fails with a readable value
// instead of being read through a null pointer.
std::u16string Text(const char16_t* text)
{
    return text != nullptr ? std::u16string(text) : std::u16string(u"(null)");
}

} // namespace

// The request fills every field the presenter treats differently. The shown record must hold its
// own copy of the text and have declineEvent reset to -1 and autoCloseSeconds to 0.
// declineExitEvent, textSize and bigLayout pass through unchanged.
TEST_F(PresenterRequests, AQueuedDialogShowsACopyWithoutAutoCloseOrImmediateDecline)
{
    char16_t text[] = u"Sell the hotel?";
    DialogInit request;
    request.type = DialogInit::kQuestion;
    request.text = text;
    request.eventHandler = &posts;
    request.acceptExitEvent = 10900;
    request.declineEvent = 10901;
    request.declineExitEvent = 10902;
    request.autoCloseSeconds = 4.0f;
    request.textSize = 24;
    request.bigLayout = 1;
    ui->queueDialog(request, 0, Screen_Dialog::kId);

    auto* dialog = screenOf<Screen_Dialog>();
    const DialogInit* shown = dialog->current();
    ASSERT_NE(shown, nullptr);
    // Writing into the caller's buffer after queueing proves the dialog keeps a copy. If it kept
    // the pointer, the shown text would read "Xell the hotel?" and the next check would fail.
    text[0] = u'X'; // the caller's text stays the caller's
    EXPECT_EQ(Text(shown->text), u"Sell the hotel?");
    EXPECT_NE(shown->text, request.text);
    EXPECT_EQ(shown->declineEvent, -1);
    EXPECT_EQ(shown->autoCloseSeconds, 0.0f);
    EXPECT_EQ(shown->declineExitEvent, 10902);
    EXPECT_EQ(shown->textSize, 24);
    EXPECT_EQ(shown->bigLayout, 1);
    EXPECT_EQ(request.declineEvent, 10901) << "the caller's record is untouched";

    // Because declineEvent was cleared to -1, pressing decline delivers only the exit event 10902
    // to the handler, and 10901 never arrives.
    dialog->pressDecline();
    EXPECT_EQ(posts.take(), std::vector<unsigned> {10902});
}

TEST_F(PresenterRequests, ASecondDialogOnTheSameScreenReplacesTheFirst)
{
    DialogInit first;
    first.text = u"First";
    DialogInit second;
    second.text = u"Second";
    second.type = DialogInit::kNotice;
    // The first request keeps the default type. Queueing the second on the same screen replaces it
    // in place, so the shown record carries the second's text and its kNotice type.
    ui->queueDialog(first, 0, Screen_Dialog::kId);
    ui->queueDialog(second, 0, Screen_Dialog::kId);
    const DialogInit* shown = screenOf<Screen_Dialog>()->current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Text(shown->text), u"Second");
    EXPECT_EQ(shown->type, DialogInit::kNotice);
    // The second dialog screen stands over the first one.
    DialogInit quit;
    quit.text = u"Quit?";
    ui->queueDialog(quit, 0, Screen_Dialog::kSecondId);
    EXPECT_TRUE(isUp(Screen_Dialog::kId));
    EXPECT_TRUE(isUp(Screen_Dialog::kSecondId));
    // A screen that is not a dialog screen shows nothing.
    ui->queueDialog(quit, 0, 22);
    EXPECT_FALSE(isUp(22));
}

TEST_F(PresenterRequests, APassDeviceRequestWaitsAtTheFrontWhileThePromptIsUp)
{
    char16_t text[] = u"Pass to Car";
    PassDeviceInit request;
    request.text = text;
    request.receiver = &posts;
    request.closeEvent = 10900;
    request.handingSeat = 0;
    request.takingSeat = 1;
    // The request is queued as a kUiPassDevice event, so the prompt appears only once
    // processEvents runs it.
    ui->queuePassDevice(request);
    ui->processEvents();
    auto* prompt = screenOf<Screen_PassDevice>();
    ASSERT_TRUE(isUp(Screen_PassDevice::kId));
    EXPECT_EQ(Text(prompt->text()), u"Pass to Car");
    // The caller's record still points at its own buffer, so the presenter copies the text rather
    // than taking the pointer over or rewriting the record.
    EXPECT_EQ(request.text, text) << "the caller keeps its own text";

    // The seats are swapped for the second request, so the prompt's taking seat shows which
    // request it is serving: 1 for the first, 0 for the second.
    request.takingSeat = 0;
    request.handingSeat = 1;
    ui->queuePassDevice(request);
    ui->enqueueEvent(kUiShowEventLog, nullptr);
    ui->processEvents();
    // Processing twice shows that the wait lasts across passes and not just for one.
    ui->processEvents();
    // The second request holds the queue and the event behind it.
    EXPECT_EQ(selfPosts(), (std::vector<unsigned> {kUiPassDevice, kUiShowEventLog}));
    // Screen 24 stays down because the event queued behind the waiting request has not run.
    EXPECT_FALSE(isUp(24));
    EXPECT_EQ(prompt->m_iTakingSeat, 1);

    // handOver posts closeEvent 10900 to the receiver, and that frees the front of the queue. The
    // next processEvents runs the second request, so the prompt now shows taking seat 0. It then
    // runs the event behind it, which brings up screen 24 and leaves nothing queued.
    prompt->handOver();
    EXPECT_EQ(posts.take(), std::vector<unsigned> {10900});
    ui->processEvents();
    EXPECT_TRUE(selfPosts().empty());
    EXPECT_TRUE(isUp(Screen_PassDevice::kId));
    EXPECT_EQ(prompt->m_iTakingSeat, 0);
    EXPECT_TRUE(isUp(24));
}

TEST_F(PresenterRequests, ATutorialRequestWaitsWhileABubbleIsUp)
{
    TutorialInit request;
    request.tutorialId = 3;
    request.eventHandler = &posts;
    request.eventId = 10900;
    // The record is queued by value twice with different ids, so changing it between the calls
    // must not alter the first queued tutorial.
    ui->queueTutorial(request);
    request.tutorialId = 4;
    request.eventId = 10901;
    ui->queueTutorial(request);
    ui->enqueueEvent(kUiHideEventLog, nullptr);
    // The first pass shows tutorial 3. The second tutorial and the event behind it stay queued
    // while the bubble is up, and a further pass does not move past tutorial 3.
    ui->processEvents();
    auto* bubble = screenOf<Screen_Tutorial>();
    EXPECT_EQ(bubble->currentTutorial(), 3);
    EXPECT_EQ(selfPosts(), (std::vector<unsigned> {kUiTutorial, kUiHideEventLog}));
    ui->processEvents();
    EXPECT_EQ(bubble->currentTutorial(), 3);

    // Closing the bubble posts tutorial 3's event 10900 to its handler. Only then does the next
    // pass show tutorial 4 and drain the queue.
    bubble->close();
    EXPECT_EQ(posts.take(), std::vector<unsigned> {10900});
    ui->processEvents();
    EXPECT_EQ(bubble->currentTutorial(), 4);
    EXPECT_TRUE(selfPosts().empty());
}

TEST_F(PresenterRequests, RequestsStillQueuedWhenThePresenterEndsAreFreed)
{
    // Both screens are already up, so the pass-device and tutorial requests wait. They hold the
    // pop-up text behind them, and all three stay queued as the size check shows.
    screen(Screen_PassDevice::kId)->show();
    screen(Screen_Tutorial::kId)->show();
    PassDeviceInit pass;
    pass.text = const_cast<char16_t*>(u"Pass");
    ui->queuePassDevice(pass);
    TutorialInit tutorial;
    ui->queueTutorial(tutorial);
    ui->enqueueEvent(kUiPopUpText, text(u"never shown"));
    ui->processEvents();
    EXPECT_EQ(selfPosts().size(), 3u);
    // The blocks go with the presenter (the sanitizer build reports a leak).
    UIManager::destroy();
    // A new presenter is created in its place, wired to the same posts receiver, so ui points at a
    // live presenter again after the test body.
    ui = UIManager::instantiate(nullptr, &posts);
}

TEST_F(PresenterRequests, AnEventWithoutARowIsLoggedFreedAndConsumed)
{
    TraceTest::TraceCapture capture;
    // The controller posts the auction step, the other autosave kinds and
    // the roll button's hiding; no row of the presenter takes them.
    EXPECT_EQ(ui->handleEvent(kUiAuctionStep, value(300)), 1);
    EXPECT_EQ(ui->handleEvent(kUiAutosaveNormal + 2, new uint8_t[2] {1, 1}), 1);
    EXPECT_EQ(ui->handleEvent(10002 - 1000, nullptr), 1);
    EXPECT_TRUE(posts.take().empty());
    // The trace text is only checked when the capture reports it is active. Otherwise only the
    // return values and the empty posts are checked.
    if (capture.IsActive()) {
        EXPECT_NE(capture.Text().find("UI event 10221 has no action"), std::string::npos);
        EXPECT_NE(capture.Text().find("UI event 10171 has no action"), std::string::npos);
    }
}

TEST_F(PresenterRequests, FontDataByNameIsNullAndNoWindowScreenIsEverVisible)
{
    // getFontDataByName returns null for a real name and for a null name alike.
    EXPECT_EQ(ui->getFontDataByName("Body"), nullptr);
    EXPECT_EQ(ui->getFontDataByName(nullptr), nullptr);
    EXPECT_FALSE(ui->isWindowScreenVisible());
    // Showing every screen from 0 to kScreenCount - 1 still leaves isWindowScreenVisible false.
    for (short id = 0; id < ScreenManager::kScreenCount; ++id)
        screen(id)->show();
    EXPECT_FALSE(ui->isWindowScreenVisible());
}

TEST_F(PresenterRequests, DialogVisibilityCountsFlaggedScreensAndAlwaysTheMenus)
{
    struct Case {
        short screen;
        bool flagged; // visible only with its flag
    };
    // Flagged screens count as a dialog only when their flag is passed, and unflagged screens
    // count regardless. For example, screen 19 gives false with no flags and true with all of
    // them. Screen 5 gives true in both calls, and screen 16 gives false in both.
    const Case cases[] = {{19, true}, {20, true}, {12, true}, {13, true}, {10, true}, {17, true},
        {18, true}, {22, true}, {15, true}, {14, true}, {5, false}, {4, false}, {3, false},
        {32, false}, {33, false}, {9, false}, {16, false}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // All screens are hidden before each case, so only the one screen under test can make
        // isDialogVisible true.
        ScreenManager::GetInstance()->HideAllScreens();
        screen(c.screen)->show();
        // Screens 16 and 2 never count, whichever flags are passed, so both expectations fold that
        // into always.
        const bool always = c.screen != 16 && c.screen != 2;
        EXPECT_EQ(
            ui->isDialogVisible(false, false, false, false, false, false, false, false, false),
            always && !c.flagged);
        EXPECT_EQ(
            ui->isDialogVisible(true, true, true, true, true, true, true, true, true), always);
    }
}

TEST_F(PresenterRequests, InteractableUiIsAMenuOrActionScreenOrTheVisibleDock)
{
    // Each of these screens shown alone counts as interactable.
    const short screens[] = {2, 4, 7, 5, 6, 12, 14, 18, 9, 15, 22, 35};
    for (short id : screens) {
        SCOPED_TRACE(id);
        ScreenManager::GetInstance()->HideAllScreens();
        screen(id)->show();
        EXPECT_TRUE(ui->isInteractableUIVisible());
    }
    ScreenManager::GetInstance()->HideAllScreens();
    screen(19)->show();
    EXPECT_FALSE(ui->isInteractableUIVisible()) << "a dialog alone";
    // With only screen 19 up, switching on the game HUD alone makes the UI interactable.
    ui->setHudType(UIManager::kHudGame);
    EXPECT_TRUE(ui->isInteractableUIVisible());
    ui->hud()->processEventShowDock(0);
    EXPECT_FALSE(ui->isInteractableUIVisible()) << "the HUD without its dock";
    // The dock is shown again before MakeInvisible, so the final false comes from the HUD's own
    // visibility and not from the hidden dock.
    ui->hud()->processEventShowDock(1);
    ui->hud()->MakeInvisible();
    EXPECT_FALSE(ui->isInteractableUIVisible());
}

TEST_F(PresenterRequests, MoneyParticlesRunBetweenTheTwoPlayerBoxes)
{
    auto* layer = screenOf<Screen_ParticleEffectLayer>();
    auto* hud = screenOf<Screen_InGame>();
    // Without a HUD nothing is placed; the block is freed all the same.
    ui->handleEvent(kUiMoneyParticles, new EventParticlesMoneyBetweenPlayers {4, 1, 0});
    EXPECT_EQ(CallRecord::Count("Screen27::setEffect("), 0);

    ui->setHudType(UIManager::kHudGame);
    // The record {4, 1, 0} makes seat 1 attract and seat 0 emit. The emitter therefore starts at
    // seat 0's box and the effector sits at seat 1's box.
    ui->handleEvent(kUiMoneyParticles, new EventParticlesMoneyBetweenPlayers {4, 1, 0});
    const Screen_InGame::ScreenPoint from = hud->getPlayerBoxCenterPointInScreen(0);
    const Screen_InGame::ScreenPoint to = hud->getPlayerBoxCenterPointInScreen(1);
    // Positions are stored as fractions of the effect control's size. For example, a box center at
    // x 512 with an effect width of 1024 becomes 0.5.
    EXPECT_FLOAT_EQ(layer->m_Emitter.x, from.x / layer->effectWidth());
    EXPECT_FLOAT_EQ(layer->m_Emitter.y, from.y / layer->effectHeight());
    EXPECT_FLOAT_EQ(layer->m_Effector.x, to.x / layer->effectWidth());
    EXPECT_EQ(CallRecord::Count("Screen27::SetVisible(1)"), 1);

    // The record names the attracting seat before the emitting one. A node
    // is placed only for a seat that is given; the effector only when it
    // attracts (kind 2); nothing at all when the effect control has no size.
    struct Case {
        const char* what;
        int effectorKind;
        int16_t attracting;
        int16_t emitting;
        float width;
        bool emitterPlaced;
        bool effectorPlaced;
    };
    const Case cases[] = {
        {"no emitting seat", 2, 1, -1, 1024.0f, false, true},
        {"no attracting seat", 2, -1, 0, 1024.0f, true, false},
        {"an effector of another kind", 1, 1, 0, 1024.0f, true, false},
        {"an effect control of no size", 2, 1, 0, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes the layer's effector kind and width directly before the event, so the
        // handler reads them from the layer. A placed flag can be expected false after an earlier
        // true, so every event must reset both flags rather than add to them.
        layer->m_Effector.kind = c.effectorKind;
        // With a width of 0 the fractions above cannot be formed, and neither node is placed.
        layer->m_fEffectWidth = c.width;
        ui->handleEvent(
            kUiMoneyParticles, new EventParticlesMoneyBetweenPlayers {4, c.attracting, c.emitting});
        EXPECT_EQ(layer->m_Emitter.placed, c.emitterPlaced);
        EXPECT_EQ(layer->m_Effector.placed, c.effectorPlaced);
    }
}

// A rotation that comes while the slot's views animate waits; the
// presenter's update applies it once they are still and visible.
TEST_F(PresenterRequests, ARotationDuringAnAnimationWaitsForAVisibleStillSlot)
{
    // The slot's controller is swapped for a TestPanel. The old one is removed from the root
    // before it is released, so the root never holds a released controller, and the panel is then
    // added in its place.
    MainViewController* root = ui->m_pMainViewController;
    root->removeSubController(ui->m_viewControllers);
    ui->m_viewControllers->release();
    TestPanel* panel = TestPanel::Make("slot", root, 0);
    ui->m_viewControllers = panel;
    root->addSubController(panel);
    ui->m_permittedOrientations = 255;
    panel->_set_visible(1);
    panel->setAnimating(true);
    // The panel is animating, so the rotation is kept as a pending orientation and is not laid
    // out.
    root->willAnimateRotationToInterfaceOrientation(UIInterfaceOrientationPortrait, 0.0);
    EXPECT_TRUE(panel->hasPendingOrientation());
    // Each update advances one frame of 1/30 s and is where a pending rotation gets its chance to
    // apply.
    ui->update(1.0f / 30.0f);
    EXPECT_TRUE(panel->laidOut.empty()) << "still animating";

    panel->setAnimating(false);
    panel->_set_visible(0);
    ui->update(1.0f / 30.0f);
    EXPECT_TRUE(panel->laidOut.empty()) << "not visible";

    panel->_set_visible(1);
    // The two updates lay out exactly once, which shows the pending orientation is cleared when
    // applied and not applied again on the next frame.
    ui->update(1.0f / 30.0f);
    ui->update(1.0f / 30.0f);
    // Every orientation is permitted, so portrait stays portrait.
    EXPECT_EQ(panel->laidOut, (std::vector<int> {UIInterfaceOrientationPortrait}));
    EXPECT_FALSE(panel->hasPendingOrientation());
}

// Loading the slot again releases its old controller; the root controller
// lets go of it too, so a rotation walk reaches only the new one (the
// sanitizer build reports a use of the old one).
TEST_F(PresenterRequests, ReloadingTheSlotReplacesItsSubController)
{
    // Loading the same slot twice must leave exactly one sub controller on the root, and it must
    // be the current one.
    ui->loadView(0);
    ui->loadView(0);
    MainViewController* root = ui->m_pMainViewController;
    ASSERT_EQ(root->subControllers().size(), 1u);
    EXPECT_EQ(root->subControllers()[0], ui->m_viewControllers);
    // The current controller is made visible, so the rotation calls that follow walk it.
    ui->m_viewControllers->_set_visible(1);
    root->willAnimateRotationToInterfaceOrientation(UIInterfaceOrientationLandscapeRight, 0.0);
    root->didRotateFromInterfaceOrientation(UIInterfaceOrientationLandscapeRight);
}
