// The presenter's events of the buy prompt, the drawn card, the money and
// message texts and the particle layer.
#include "flow/UIManager.h"

#include "flow/ControllerEvents.h"
#include "flow/PresenterScreens.h"
#include "flow/UIEvents.h"
#include "flow/events/MenuRecords.h"
#include "flow/events/Records.h"
#include "screens/Screen_AnimatedTextDisplay.h"
#include "screens/Screen_CardViewController.h"
#include "screens/Screen_CombatText.h"
#include "screens/Screen_InGame.h"
#include "screens/Screen_ParticleEffectLayer.h"
#include "screens/Screen_Purchase.h"

#include <memory>

using namespace Qorv::VantryDavivov;
using namespace Qorv::VantryDavivov::Presenter;

namespace {

// The particle effect of a property on offer.
constexpr uintptr_t kEffectPurchase = 7;
// The particle effect of an announcement.
constexpr uintptr_t kEffectAnnounce = 18;

// Effect numbers travel packed into the event's pointer.
void* Value(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

} // namespace

// Claims overlay ids and always reports 1. Data for ids from kUiMoneyGainText to kUiFireText is
// adopted before the switch, so that text array is freed on every return path.
bool UIManager::handleOverlayEvent(unsigned id, void* data, int& result)
{
    result = 1;
    auto* texts = ScreenOf<Screen_AnimatedTextDisplay>();
    std::unique_ptr<char16_t[]> text;
    if (id >= kUiMoneyGainText && id <= kUiFireText)
        text.reset(static_cast<char16_t*>(data));
    switch (id) {
    case kUiPurchase:
        purchasePrompt(data);
        return true;
    case kUiPurchaseBuild:
    case kUiPurchaseTrade:
        Hide(Screen_Purchase::kId);
        postController(id);
        // The effect is stopped at once through handleEvent, not queued behind other events.
        handleEvent(kUiStopEffect, nullptr);
        return true;
    case kUiPurchaseDone:
        // The event-log dock that purchasePrompt hid is brought back only while the in-game screen
        // is entering or active.
        if (ScreenById(Screen_InGame::kId)->isEnteringOrActive())
            ScreenOf<Screen_InGame>()->ShowEventLoggerDock(true);
        Hide(Screen_Purchase::kId);
        handleEvent(kUiStopEffect, nullptr);
        return true;
    case kUiHidePurchase:
        Hide(Screen_Purchase::kId);
        return true;
    case kUiShowCard: {
        // The texts belong to the string packs; the record itself is done
        // with once the card view has them.
        std::unique_ptr<ShowCardData> card(static_cast<ShowCardData*>(data));
        Show(Screen_CardViewController::kId);
        // A null record still shows the card view, only without a title.
        if (card)
            ScreenOf<Screen_CardViewController>()->setCardTitle(
                card->title, card->text, card->image);
        return true;
    }
    case kUiCardImages: {
        std::unique_ptr<CardImageInit> images(static_cast<CardImageInit*>(data));
        // The image record is freed when this case returns.
        ScreenOf<Screen_CardViewController>()->processEventSetCardImages(images.get());
        return true;
    }
    case kUiCardClosed:
        Hide(Screen_CardViewController::kId);
        // kUiCardDone runs at once, so the controller hears kCtlCardClosed within this same event.
        handleEvent(kUiCardDone, nullptr);
        return true;
    case kUiCardDone:
        postController(kCtlCardClosed);
        return true;
    case kUiPopUpText: {
        std::unique_ptr<char16_t[]> popUp(static_cast<char16_t*>(data));
        ScreenOf<Screen_CombatText>()->processEventShowCombatText(popUp.get());
        return true;
    }
    case kUiAnnounceText:
        // An announcement queues effect 18, then shows its text exactly as a money gain does.
        enqueueEvent(kUiScreenEffect, Value(kEffectAnnounce));
        [[fallthrough]];
    case kUiMoneyGainText:
        Show(Screen_AnimatedTextDisplay::kId);
        // The text array is freed when this handler returns.
        texts->setText(text.get());
        texts->startAnimations();
        return true;
    case kUiMoneyLossText:
        Show(Screen_AnimatedTextDisplay::kId);
        texts->setNegativeText(text.get());
        texts->startNegativeAnimations();
        return true;
    case kUiFireText:
        // Unlike the other texts, the fire text is set before the screen is shown.
        texts->setFireText(text.get());
        Show(Screen_AnimatedTextDisplay::kId);
        texts->startFireAnimations();
        return true;
    case kUiHideAnimatedText:
        Hide(Screen_AnimatedTextDisplay::kId);
        return true;
    case kUiFlyInEnded:
        postController(kCtlFlyInEnded);
        return true;
    case kUiScreenEffect: {
        auto* layer = ScreenOf<Screen_ParticleEffectLayer>();
        // The effect number is read back out of the pointer value.
        layer->setEffect(unsigned(reinterpret_cast<uintptr_t>(data)));
        layer->SetVisible(true);
        return true;
    }
    case kUiStopEffect:
        ScreenOf<Screen_ParticleEffectLayer>()->stopEffect();
        return true;
    case kUiMoneyParticles:
        // The particle record is passed on as is; this case does not free it.
        handleParticlesMoneyBetweenPlayers(static_cast<EventParticlesMoneyBetweenPlayers*>(data));
        return true;
    default:
        return false;
    }
}

void UIManager::purchasePrompt(void* data)
{
    // The request is freed on return. A prompt arriving while the purchase screen is up only
    // restarts the effect.
    std::unique_ptr<PurchaseInit> request(static_cast<PurchaseInit*>(data));
    if (!IsUp(Screen_Purchase::kId)) {
        ScreenOf<Screen_InGame>()->ShowEventLoggerDock(false);
        Show(Screen_Purchase::kId);
        ScreenOf<Screen_Purchase>()->init(request.get());
    }
    // Effect 7 is started even when the screen was already up.
    handleEvent(kUiScreenEffect, Value(kEffectPurchase));
}
