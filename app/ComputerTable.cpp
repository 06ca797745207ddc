#include "app/ComputerTable.h"

#include "files/localization/LocalizationManager.h"
#include "flow/ControllerEvents.h"
#include "flow/GameController.h"
#include "flow/GameState.h"
#include "flow/UIManager.h"
#include "rules/SeatCodes.h"
#include "screens/Screen_Dialog.h"
#include "shell/catalogue/ResourceManager.h"
#include "shell/game/GameApplication.h"
#include "ui/ScreenManager.h"

namespace {

const char* const kTokens[kSeats] = {"Hat", "Car", "Dog", "Cat"};
const char* const kEnvironment = "Kitchen";
// The board-elements set the loader loads the rule pack of.
const char* const kRuleSetName = "Devavor";
constexpr int kBoardElementsCategory = 2;

// The auction step that waits for the auction screen to close.
constexpr int kAuctionClosed = 2;

bool AtMainMenu(int state)
{
    return state == kStateMainMenu || state == kStateMainMenuFirstGame;
}

// Accepts the dialog on show, if any, as a player would; true when one was.
bool AcceptDialog()
{
    using Qorv::VantryDavivov::Screen_Dialog;
    for (short id : {Screen_Dialog::kSecondId, Screen_Dialog::kId}) {
        auto* dialog = static_cast<Screen_Dialog*>(
            Qorv::VantryDavivov::ScreenManager::GetInstance()->GetScreenById(id));
        if (dialog != nullptr && dialog->current() != nullptr)
            return dialog->pressAccept();
    }
    return false;
}

} // namespace

ComputerTable::ComputerTable(const HeadlessOptions& options, std::FILE* out)
    : m_Options(options)
    , m_pOut(out)
{
    m_Log.onEvent = [this](const GameLogEvent& event) { print(event); };
}

void ComputerTable::print(const GameLogEvent& event)
{
    if (m_pNarrator == nullptr || m_pOut == nullptr)
        return;
    const std::string line = m_pNarrator->Describe(event);
    if (!line.empty()) {
        std::fprintf(m_pOut, "%s\n", line.c_str());
        std::fflush(m_pOut);
    }
}

// The setup a player would make on the setup screens: every seat a computer
// of its strength, one token each, the kitchen table.
void ComputerTable::fillSetup(GameSetupData& setup) const
{
    setup = GameSetupData();
    for (int k = 0; k < m_Options.seats && k < GameSetupData::kSlots; ++k) {
        PlayerSelectData& slot = setup.slots[k];
        slot.inGame = 1;
        slot.human = 0;
        slot.aiLevel = m_Options.strengths[k];
        slot.tokenName = kTokens[k];
        slot.tokenNumber = int16_t(k);
    }
    setup.environmentName = kEnvironment;
    // Nobody is there to read tutorial bubbles or answer their questions.
    GameController::s_options.tutorialMode = OptionsData::kTutorialsOff;
}

void ComputerTable::attachLog(GameController& controller)
{
    if (m_pNarrator == nullptr && controller.GetLocalizationManager() != nullptr)
        m_pNarrator = std::make_unique<GameNarrator>(controller.game(),
            *controller.GetLocalizationManager(),
            RulePackCurrency(controller.GetLocalizationManager()->GetLanguageCode()));
    m_Log.attach(controller.game());
}

bool ComputerTable::begin(GameController& controller)
{
    if (!AtMainMenu(controller.getState()))
        return false;
    if (GameController::getSelectedRuleSet().empty()) {
        refuse();
        return false;
    }
    GameSetupData& setup = UIManager::m_GameSetupData;
    fillSetup(setup);
    controller.game().setGameType(m_Options.gameType);
    controller.enqueueEvent(kCtlStartNewGame, &setup);
    attachLog(controller);
    return true;
}

bool ComputerTable::play(GameController&)
{
    return true;
}

void ComputerTable::tell(short winner)
{
    m_Log.over(winner);
    if (m_pOut != nullptr)
        std::fflush(m_pOut);
}

void ComputerTable::finish(GameController&, short winner)
{
    tell(winner);
    end(0);
}

void ComputerTable::end(int code)
{
    m_bFinished = true;
    if (auto* application = Qorv::VantryDavivov::GameApplication::mApplication)
        application->Exit(code);
}

// The loader selects the bundle's rule set; without one the rules model has
// no board to play on. A set the catalogue lists but whose rule pack was
// refused is not selected either.
void ComputerTable::refuse()
{
    using Qorv::VantryDavivov::ResourceManager;
    if (ResourceManager::Get()->GetAssetDataSet(kBoardElementsCategory, kRuleSetName) != nullptr)
        std::fprintf(stderr,
            "davivov: the rule pack of the board-elements set %s could not be read (missing or "
            "damaged); no game can start\n",
            kRuleSetName);
    else
        std::fprintf(
            stderr, "davivov: the bundle's catalogue has no board-elements set to play on\n");
    end(1);
}

void ComputerTable::OnUpdate(void*)
{
    GameController* controller = GameController::sGameController;
    if (controller == nullptr || m_bFinished)
        return;
    if (!m_bStarted) {
        m_bStarted = begin(*controller);
        return;
    }
    const int state = controller->getState();
    if (state == kStateNewGame && !m_bHudEntered && controller->m_bNewGamePending == 0
        && controller->m_bBoardLoading == 0) {
        controller->enqueueEvent(kCtlHudEntered, nullptr);
        m_bHudEntered = true;
    }
    if (!m_bPlaying && controller->game().isGameRunning()) {
        m_bPlaying = true;
        m_Log.started();
    }
    m_Log.frame(state);
    if (AcceptDialog())
        return;
    // A drawn card stays on show for a moment, then is closed.
    if (state == kStateCard) {
        if (++m_iCardFrames == kCardFrames) {
            controller->enqueueEvent(kCtlCardClosed, nullptr);
            m_iCardFrames = 0;
        }
    } else {
        m_iCardFrames = 0;
    }
    // The auction screen closes after a bankrupt seat's square was sold and
    // asks for the seat's next auction.
    if (state == kStateAuction && controller->m_iAuctionState == kAuctionClosed
        && !controller->hasQueuedEvents())
        controller->enqueueEvent(kCtlAuctionEnded, nullptr);
    if (!play(*controller) || m_bFinished)
        return;
    if (state == kStateGameOver)
        finish(*controller, controller->game().getWinnerID());
    else if (controller->game().getTurnCount() > m_Options.maxTurns)
        finish(*controller, kNoSeat);
}
