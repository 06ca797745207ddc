// The presenter object: creation, the per-frame update, requests for dialogs,
// pass-the-device prompts and tutorials, visibility queries, the HUD binding
// and orientations.
#include "flow/UIManager.h"

#include "flow/GameController.h"
#include "flow/UIEvents.h"
#include "screens/GameScreens.h"
#include "screens/Screen_Dialog.h"
#include "screens/Screen_InGame.h"
#include "screens/Screen_PassDevice.h"
#include "screens/Screen_Tutorial.h"
#include "ui/ScreenManager.h"

#include <cstring>
#include <limits>

using namespace Qorv::VantryDavivov;

UIManager* UIManager::m_pUIManager = nullptr;
GameSetupData UIManager::m_GameSetupData;

namespace {

ScreenManager& Screens()
{
    return *ScreenManager::GetInstance();
}

bool IsUp(short id)
{
    return Screens().IsScreenPushedOrBeingPushed(id);
}

// A NUL-terminated copy of 16-bit text (null for null).
char16_t* Duplicate(const char16_t* text)
{
    if (text == nullptr)
        return nullptr;
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    char16_t* copy = new char16_t[n + 1];
    std::memcpy(copy, text, n * sizeof(char16_t));
    copy[n] = 0;
    return copy;
}

} // namespace

UIManager::UIManager(void* view, EventHandler* eventTarget)
    : m_pView(view)
    , m_pEventTarget(eventTarget)
{
    InstallGameScreens();
}

UIManager::~UIManager()
{
    discardQueuedEvents();
}

UIManager* UIManager::instantiate(void* view, EventHandler* eventTarget)
{
    m_pUIManager = new UIManager(view, eventTarget);
    return m_pUIManager;
}

void UIManager::destroy()
{
    delete m_pUIManager;
    m_pUIManager = nullptr;
}

void UIManager::update(float dt)
{
    static const short kUpdated[] = {19, 25, 22, 2};
    for (short id : kUpdated) {
        ScreenController* screen = Screens().GetScreenById(id);
        if (screen->isEnteringOrActive())
            screen->update(dt);
    }
    if (m_pHud != nullptr) {
        m_pHud->update(dt);
        m_pHud->hudUpdate(dt);
    }
    Screens().GetScreenById(27)->update(dt);
}

void UIManager::queueDialog(DialogInit& request, unsigned char, int screenId)
{
    DialogInit copy;
    copy.textSize = 0;
    copy.type = request.type;
    copy.eventHandler = request.eventHandler;
    copy.acceptExitEvent = request.acceptExitEvent;
    copy.acceptEvent = request.acceptEvent;
    copy.declineExitEvent = request.declineExitEvent;
    copy.shownEvent = request.shownEvent;
    copy.acceptExitData = request.acceptExitData;
    copy.acceptData = request.acceptData;
    copy.declineExitData = request.declineExitData;
    copy.declineData = request.declineData;
    copy.shownData = request.shownData;
    copy.reserved = request.reserved;
    copy.bigLayout = request.bigLayout;
    copy.showSecondary = request.showSecondary;
    copy.textStyle = request.textStyle;
    copy.textSize = request.textSize;
    copy.text = Duplicate(request.text);
    copy.text2 = Duplicate(request.text2);
    copy.text3 = Duplicate(request.text3);
    auto* screen = static_cast<Screen_Dialog*>(Screens().GetScreenById(short(screenId)));
    if (screen == nullptr
        || (screenId != Screen_Dialog::kId && screenId != Screen_Dialog::kSecondId)) {
        delete[] copy.text;
        delete[] copy.text2;
        delete[] copy.text3;
        return;
    }
    screen->hide(0);
    screen->init(&copy);
}

void UIManager::queuePassDevice(PassDeviceInit& request)
{
    auto* copy = new PassDeviceInit(request);
    copy->text = Duplicate(request.text);
    enqueueEvent(kUiPassDevice, copy);
}

int UIManager::initPassDevice(PassDeviceInit& request, unsigned char freeOldText)
{
    if (IsUp(Screen_PassDevice::kId))
        return 0;
    char16_t* copy = Duplicate(request.text);
    if (freeOldText)
        delete[] request.text;
    request.text = copy;
    static_cast<Screen_PassDevice*>(Screens().GetScreenById(Screen_PassDevice::kId))->init(request);
    delete[] request.text;
    request.text = nullptr;
    return 1;
}

void UIManager::queueTutorial(TutorialInit& request)
{
    enqueueEvent(kUiTutorial, new TutorialInit(request));
}

bool UIManager::isDialogVisible(bool purchase, bool dialogs, bool passDevice, bool build,
    bool trade, bool pause, bool manage, bool auction, bool pinPad) const
{
    return (dialogs && (IsUp(19) || IsUp(20))) || (purchase && IsUp(12)) || (manage && IsUp(13))
        || (pause && IsUp(10)) || IsUp(5) || IsUp(4) || (passDevice && IsUp(17)) || IsUp(3)
        || (build && IsUp(18)) || (trade && IsUp(22)) || IsUp(32) || IsUp(33)
        || (auction && IsUp(15)) || IsUp(9) || (pinPad && IsUp(14));
}

bool UIManager::isInteractableUIVisible() const
{
    static const short kScreens[] = {2, 4, 7, 5, 6, 12, 14, 18, 9, 15, 22, 35};
    for (short id : kScreens) {
        if (IsUp(id))
            return true;
    }
    return m_pHud != nullptr && m_pHud->isHudVisible();
}

bool UIManager::isTutorialVisible() const
{
    return IsUp(Screen_Tutorial::kId);
}

void* UIManager::getFontDataByName(const char*) const
{
    return nullptr;
}

void UIManager::setHudType(int type)
{
    if (type == kHudNone)
        m_pHud = nullptr;
    else if (type == kHudGame)
        m_pHud = static_cast<Screen_InGame*>(Screens().GetScreenById(Screen_InGame::kId));
    m_flags &= ~kFlagAutorotationOff;
    if (m_pHud != nullptr)
        m_pHud->processEventSetDockIcons(m_dockIcons);
}

void UIManager::setGamePausedWithoutMenu(bool paused)
{
    if (paused)
        m_flags |= kFlagPaused;
    else
        m_flags &= ~kFlagPaused;
    GameController::GetInstance()->setPaused(paused);
}

void UIManager::handleEventSetPermittedOrientations(unsigned permitted, bool)
{
    m_permittedOrientations = permitted;
    m_uiOrientation = updateRotationAndBounds(m_uiOrientation == 0 ? 1 : m_uiOrientation);
}

unsigned UIManager::updateRotationAndBounds(unsigned orientation)
{
    unsigned candidate = orientation;
    for (int i = 0; i < 4; ++i) {
        if ((candidate & m_permittedOrientations) != 0)
            return candidate;
        candidate >>= 1;
        if (candidate == 0)
            candidate = 8;
    }
    return 2;
}

int UIManager::screenOrientationToUIInterfaceOrientation(unsigned orientation)
{
    switch (orientation) {
    case 1:
        return 3;
    case 2:
        return 1;
    case 4:
        return 4;
    case 8:
        return 2;
    default:
        return 1;
    }
}

float UIManager::screenOrientationToRadians(unsigned orientation)
{
    switch (orientation) {
    case 2:
        return 1.5707963f;
    case 4:
        return 3.1415927f;
    case 8:
        return 4.712389f;
    default:
        return 0.0f;
    }
}
