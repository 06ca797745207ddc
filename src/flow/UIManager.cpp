// The presenter object: creation and destruction, the view slot, the
// per-frame update, the visibility queries, the HUD binding, pausing without
// the menu and the money particles between two player boxes.
#include "flow/UIManager.h"

#include "engine/txscreen/TXDeviceInfo.h"
#include "flow/CombatText.h"
#include "flow/GameController.h"
#include "flow/MainViewController.h"
#include "flow/PresenterScreens.h"
#include "flow/UIResources.h"
#include "flow/events/Records.h"
#include "objects/runtime/dString.h"
#include "objects/views/MPP_UIView.h"
#include "screens/GameScreens.h"
#include "screens/Screen_InGame.h"
#include "screens/Screen_Mainmenu.h"
#include "screens/Screen_ParticleEffectLayer.h"
#include "screens/Screen_Splashscreen.h"
#include "screens/Screen_Tutorial.h"

#include <cstring>

using namespace Qorv::VantryDavivov;
using namespace Qorv::VantryDavivov::Presenter;

// Set by instantiate and cleared by destroy; getInstance returns it as is.
UIManager* UIManager::m_pUIManager = nullptr;
GameSetupData UIManager::m_GameSetupData;

namespace {

// The view controllers by view number: class name, interface name and
// layout interface name.
struct ViewControllerName {
    const char* className;
    const char* nibName;
    const char* layoutNibName;
};
// A single row, so kViewCount is 1 and loadView accepts only view 0; its layout interface name is
// empty.
constexpr ViewControllerName kViewControllerNames[] = {{"CombatText", "xibCombatText", ""}};
constexpr int kViewCount = int(sizeof kViewControllerNames / sizeof kViewControllerNames[0]);

} // namespace

// Screens are installed before the root controller exists. The root view joins the GL view only
// when one is given, but it is unhidden either way, and the orientation is sampled once from the
// device info here.
UIManager::UIManager(MPP_UIView* view, EventHandler* eventTarget)
    : m_pView(view)
    , m_pEventTarget(eventTarget)
{
    InstallGameScreens();
    m_pMainViewController = MainViewController::_alloc_impl();
    m_pMainViewController->init();
    m_pMainViewController->initWithNibName(nullptr, nullptr);
    MPP_UIView* root = m_pMainViewController->_get_view();
    if (view != nullptr)
        view->addSubview(root);
    root->_set_hidden(0);
    m_pResources = UIResources::resources();
    m_uiOrientation = unsigned(tarnex::TXDeviceInfo::s_orient);
}

// The slot's views leave the root view before the root view leaves the GL
// view, which gives up its reference, so that the controller's release
// frees the root view too.
UIManager::~UIManager()
{
    if (m_viewControllers != nullptr) {
        m_viewControllers->unloadViews();
        m_viewControllers->release();
    }
    MPP_UIView* root
        = m_pMainViewController->isViewLoaded() ? m_pMainViewController->_get_view() : nullptr;
    // The release is paired with the GL view's attachment, so it happens only when the root view
    // still has a superview.
    if (root != nullptr && root->superview != nullptr) {
        root->removeFromSuperview(nullptr);
        root->release();
    }
    m_pMainViewController->release();
    if (m_pResources != nullptr)
        m_pResources->release();
    // Events still queued are dropped with the blocks the presenter owns.
    discardQueuedEvents();
}

// Each call builds a new presenter and makes it the one getInstance returns.
UIManager* UIManager::instantiate(MPP_UIView* view, EventHandler* eventTarget)
{
    m_pUIManager = new UIManager(view, eventTarget);
    return m_pUIManager;
}

void UIManager::destroy()
{
    delete m_pUIManager;
    m_pUIManager = nullptr;
}

// Without a target the data block is not queued anywhere, so it goes to
// GameController::freeEventData instead.
void UIManager::postController(unsigned id, void* data)
{
    if (m_pEventTarget != nullptr)
        m_pEventTarget->enqueueEvent(id, data);
    else
        GameController::freeEventData(id, data);
}

void UIManager::loadView(int viewNumber)
{
    // Out-of-range numbers return before the old slot is touched, so the current controller stays
    // loaded.
    if (viewNumber < 0 || viewNumber >= kViewCount)
        return;
    // The root controller does not hold its sub-controllers: it must not
    // keep the one released here.
    if (m_viewControllers != nullptr) {
        m_pMainViewController->removeSubController(m_viewControllers);
        m_viewControllers->release();
        m_viewControllers = nullptr;
    }
    const ViewControllerName& row = kViewControllerNames[viewNumber];
    // Only a "CombatText" row builds a controller; any other row would leave the slot empty after
    // the release above.
    if (std::strcmp(row.className, "CombatText") != 0)
        return;
    dCocoa::dString* nibName = dCocoa::dString::_alloc_impl()->initWithCString(row.nibName);
    dCocoa::dString* layoutNibName
        = dCocoa::dString::_alloc_impl()->initWithCString(row.layoutNibName);
    m_viewControllers = CombatText::_alloc_impl();
    // If init fails, the slot ends up null and nothing is attached; the two name strings are
    // released below in both cases.
    if (m_viewControllers->initWithNibName(nibName, layoutNibName, viewNumber, nullptr,
            m_pMainViewController, this, m_pEventTarget)
        == nullptr) {
        m_viewControllers->release();
        m_viewControllers = nullptr;
    }
    nibName->release();
    layoutNibName->release();
    // The splash slogan is refreshed before the new controller is attached to the root controller.
    if (ScreenById(Screen_Splashscreen::kId)->isEnteringOrActive())
        ScreenOf<Screen_Splashscreen>()->RefreshSloganText();
    if (m_viewControllers != nullptr)
        m_pMainViewController->addSubController(m_viewControllers);
}

void UIManager::update(float dt)
{
    // Screens in this list update only while entering or active. The HUD then gets both update
    // calls, the particle layer updates in every state, and the view slot updates only while
    // visible.
    static const short kUpdated[] = {19, 25, 22, 2};
    for (short id : kUpdated) {
        ScreenController* screen = ScreenById(id);
        if (screen->isEnteringOrActive())
            screen->update(dt);
    }
    if (m_pHud != nullptr) {
        m_pHud->update(dt);
        m_pHud->hudUpdate(dt);
    }
    ScreenById(Screen_ParticleEffectLayer::kId)->update(dt);
    if (m_viewControllers != nullptr && m_viewControllers->isVisible())
        m_viewControllers->update();
}

bool UIManager::isDialogVisible(bool purchase, bool dialogs, bool passDevice, bool build,
    bool trade, bool pause, bool manage, bool auction, bool pinPad) const
{
    // The flags gate only some screens; screens 5, 4, 3, 32, 33 and 9 count whatever is passed.
    // For example, with all flags false and only screen 12 up, the result is false.
    return (dialogs && (IsUp(19) || IsUp(20))) || (purchase && IsUp(12)) || (manage && IsUp(13))
        || (pause && IsUp(10)) || IsUp(5) || IsUp(4) || (passDevice && IsUp(17)) || IsUp(3)
        || (build && IsUp(18)) || (trade && IsUp(22)) || IsUp(32) || IsUp(33)
        || (auction && IsUp(15)) || IsUp(9) || (pinPad && IsUp(14));
}

bool UIManager::isInteractableUIVisible() const
{
    // True on the first listed screen that is up. Otherwise the HUD counts only while both it and
    // its dock are visible.
    static const short kScreens[] = {2, 4, 7, 5, 6, 12, 14, 18, 9, 15, 22, 35};
    for (short id : kScreens) {
        if (IsUp(id))
            return true;
    }
    return m_pHud != nullptr && m_pHud->isHudVisible() && m_pHud->isDockVisible();
}

bool UIManager::isTutorialVisible() const
{
    return IsUp(Screen_Tutorial::kId);
}

bool UIManager::isAnyViewAnimating() const
{
    return m_viewControllers != nullptr && m_viewControllers->areViewsLoaded()
        && m_viewControllers->isVisible() && m_viewControllers->isAnimating();
}

void* UIManager::getFontDataByName(const char*) const
{
    return nullptr;
}

void UIManager::setHudType(int type)
{
    // Both recognised types clear the autorotation-off bit. Other values leave the HUD binding and
    // flags as they are but still push the dock icons to a bound HUD.
    if (type == kHudNone || type == kHudGame) {
        m_pHud = type == kHudGame ? ScreenOf<Screen_InGame>() : nullptr;
        m_flags &= ~kFlagAutorotationOff;
    }
    if (m_pHud != nullptr)
        m_pHud->processEventSetDockIcons(m_dockIcons);
}

void UIManager::setGamePausedWithoutMenu(bool paused)
{
    if (paused)
        m_flags |= kFlagPaused;
    else
        m_flags &= ~kFlagPaused;
    // The presenter flag and the controller's pause state are always set together.
    GameController::GetInstance()->setPaused(paused);
}

void UIManager::onApplicationResume()
{
    const int menu = ScreenById(Screen_Mainmenu::kId)->getSubstate();
    // The Farcast check runs only while the main menu's substate is from kLoaded to kActive
    // inclusive.
    if (menu >= ScreenController::kLoaded && menu <= ScreenController::kActive)
        checkFarcastUI();
    ScreenController* current = ScreenManager::GetInstance()->GetCurrentScreen();
    if (current != nullptr)
        current->rearmBackKey();
}

void UIManager::checkFarcastUI()
{
    if (GameController::GetInstance()->IsConnectedToAnyNetwork()) {
        ScreenOf<Screen_Mainmenu>()->ShowFarcastUI();
        return;
    }
    // Offline, screen 37 is hidden as well as the main menu's Farcast UI.
    Hide(37);
    ScreenOf<Screen_Mainmenu>()->HideFarcastUI();
}

void UIManager::handleParticlesMoneyBetweenPlayers(EventParticlesMoneyBetweenPlayers* event)
{
    // Without a HUD or an event nothing is placed, but the event is still deleted below; deleting
    // null does nothing.
    if (m_pHud != nullptr && event != nullptr) {
        auto* layer = ScreenOf<Screen_ParticleEffectLayer>();
        const float w = layer->effectWidth();
        const float h = layer->effectHeight();
        layer->setEffect(event->effectId);
        // An effect control without size places nothing.
        auto place = [&](Screen_ParticleEffectLayer::ParticleNode* node, short seat) {
            const Screen_InGame::ScreenPoint centre = m_pHud->getPlayerBoxCenterPointInScreen(seat);
            if (w > 0.0f && h > 0.0f)
                node->setPosition(centre.x / w, centre.y / h);
        };
        Screen_ParticleEffectLayer::ParticleNode* emitter = layer->getEmitterById(0);
        if (emitter != nullptr && event->emittingSeat >= 0)
            place(emitter, event->emittingSeat);
        Screen_ParticleEffectLayer::ParticleNode* effector = layer->getEffectorById(0);
        // The effector moves only when it is of kind 2 and the attracting seat is not negative.
        if (effector != nullptr && effector->kind == 2 && event->attractingSeat >= 0)
            place(effector, event->attractingSeat);
        // The layer is shown even when neither node was found or placed.
        layer->SetVisible(true);
    }
    delete event;
}
