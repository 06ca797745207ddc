// Requests for dialogs, the pass-the-device prompt and tutorial bubbles.
#include "flow/UIManager.h"

#include "files/localization/LocalizationManager.h"
#include "flow/ControllerEvents.h"
#include "flow/GameController.h"
#include "flow/PresenterScreens.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "screens/Screen_Dialog.h"
#include "screens/Screen_PassDevice.h"

#include <cstring>

using namespace Qorv::VantryDavivov;
using namespace Qorv::VantryDavivov::Presenter;

namespace Qorv::VantryDavivov::Presenter {

// Counts char16_t units up to the terminator and copies them into a new[] block that the caller
// owns and frees with delete[]; null in gives null out.
char16_t* DuplicateText(const char16_t* text)
{
    if (text == nullptr)
        return nullptr;
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    auto* copy = new char16_t[n + 1];
    std::memcpy(copy, text, n * sizeof(char16_t));
    copy[n] = 0;
    return copy;
}

char16_t* LocalisedText(uint32_t id)
{
    // The stack buffer holds at most 512 units; duplicating it gives the caller a heap text that
    // outlives this call.
    char16_t text[512];
    Utils::getString(id, text, 512);
    return DuplicateText(text);
}

} // namespace Qorv::VantryDavivov::Presenter

void UIManager::queueDialog(DialogInit& request, unsigned char, int screenId)
{
    // Ids other than the two dialog screens are ignored, and nothing is copied.
    if (screenId != Screen_Dialog::kId && screenId != Screen_Dialog::kSecondId)
        return;
    // A queued dialog never closes by itself and has no immediate decline
    // event: those two fields keep their defaults.
    DialogInit copy;
    copy.type = request.type;
    copy.eventHandler = request.eventHandler;
    copy.acceptExitEvent = request.acceptExitEvent;
    copy.acceptEvent = request.acceptEvent;
    copy.declineExitEvent = request.declineExitEvent;
    copy.shownEvent = request.shownEvent;
    copy.reserved = request.reserved;
    copy.acceptExitData = request.acceptExitData;
    copy.acceptData = request.acceptData;
    copy.declineExitData = request.declineExitData;
    copy.declineData = request.declineData;
    copy.shownData = request.shownData;
    copy.bigLayout = request.bigLayout;
    copy.showSecondary = request.showSecondary;
    copy.textStyle = request.textStyle;
    copy.textSize = request.textSize;
    // The texts are duplicated, so the caller's strings stay its own and may be stack buffers, as
    // in declineCoppa.
    copy.text = DuplicateText(request.text);
    copy.text2 = DuplicateText(request.text2);
    copy.text3 = DuplicateText(request.text3);
    auto* screen = static_cast<Screen_Dialog*>(ScreenById(short(screenId)));
    // Hiding first clears whatever dialog that screen shows before the new request is applied.
    screen->hide(0);
    screen->init(&copy);
}

// Unlike queueDialog, the request and its texts are passed as they are, without copies, and always
// to screen 19.
void UIManager::showDirectDialog(DialogInit& request)
{
    auto* screen = ScreenOf<Screen_Dialog>();
    screen->hide(0);
    screen->init(&request);
}

void UIManager::directQuestion(
    uint32_t textId, EventHandler* receiver, int acceptExitEvent, void* acceptExitData)
{
    DialogInit request;
    request.type = DialogInit::kQuestion;
    // The heap text from LocalisedText goes to the screen with the request.
    request.text = LocalisedText(textId);
    request.eventHandler = receiver;
    request.acceptExitEvent = acceptExitEvent;
    request.acceptExitData = acceptExitData;
    showDirectDialog(request);
}

void UIManager::queuePassDevice(PassDeviceInit& request)
{
    auto* copy = new PassDeviceInit(request);
    // The copy gets its own text, so the queued event stays valid after the caller's buffer goes.
    copy->text = DuplicateText(request.text);
    enqueueEvent(kUiPassDevice, copy);
}

int UIManager::initPassDevice(PassDeviceInit& request, unsigned char freeOldText)
{
    // While the screen is up, the request is left untouched, including its text.
    if (IsUp(Screen_PassDevice::kId))
        return 0;
    // The copy is taken before the old text is freed; freeing first would copy from released
    // memory.
    char16_t* copy = DuplicateText(request.text);
    if (freeOldText)
        delete[] request.text;
    request.text = copy;
    ScreenOf<Screen_PassDevice>()->init(&request);
    return 1;
}

void UIManager::queueTutorial(TutorialInit& request)
{
    enqueueEvent(kUiTutorial, new TutorialInit(request));
}

void UIManager::declineCoppa()
{
    // The text stays on the stack because queueDialog duplicates it before this buffer goes out of
    // scope.
    char16_t text[512];
    Utils::getString(0xdd25cc98, text, 512);
    DialogInit request;
    request.type = DialogInit::kNotice;
    request.text = text;
    request.eventHandler = m_pEventTarget;
    request.acceptExitEvent = kCtlAgeDeclined;
    const auto* strings = GameController::GetInstance()->GetLocalizationManager();
    const int language = strings != nullptr ? strings->GetLanguage() : -1;
    // Languages 4, 5, 6 and 11 get size 35 and language 9 gets 30; the rest keep the default. A
    // missing localization manager counts as -1.
    if (language == 4 || language == 5 || language == 6 || language == 11)
        request.textSize = 35;
    else if (language == 9)
        request.textSize = 30;
    queueDialog(request, 0, Screen_Dialog::kId);
}
