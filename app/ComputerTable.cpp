#include "app/ComputerTable.h"

#include "files/localization/LocalizationManager.h"
#include "flow/ControllerEvents.h"
#include "flow/GameController.h"
#include "flow/GameState.h"
#include "flow/UIManager.h"
#include "rules/SeatCodes.h"
#include "screens/Screen_Dialog.h"
#include "shell/game/GameApplication.h"
#include "ui/ScreenManager.h"

namespace {

const char* const kTokens[kSeats] = {"Hat", "Car", "Dog", "Cat"};
const char* const kEnvironment = "Kitchen";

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
void ComputerTable::startGame(GameController& controller)
{
    GameSetupData& setup = UIManager::m_GameSetupData;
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
    controller.game().setGameType(m_Options.gameType);
    controller.enqueueEvent(kCtlStartNewGame, &setup);
    if (m_pNarrator == nullptr && controller.GetLocalizationManager() != nullptr)
        m_pNarrator = std::make_unique<GameNarrator>(controller.game(),
            *controller.GetLocalizationManager(),
            RulePackCurrency(controller.GetLocalizationManager()->GetLanguageCode()));
    m_Log.attach(controller.game());
    m_bStarted = true;
}

void ComputerTable::finish(short winner)
{
    m_Log.over(winner);
    if (m_pOut != nullptr)
        std::fflush(m_pOut);
    m_bFinished = true;
    if (auto* application = Qorv::VantryDavivov::GameApplication::mApplication)
        application->Exit(0);
}

// The loader selects the bundle's rule set; without one the rules model has
// no board to play on.
void ComputerTable::refuse()
{
    std::fprintf(stderr, "davivov: the bundle's catalogue has no board-elements set to play on\n");
    m_bFinished = true;
    if (auto* application = Qorv::VantryDavivov::GameApplication::mApplication)
        application->Exit(1);
}

void ComputerTable::OnUpdate(void*)
{
    GameController* controller = GameController::sGameController;
    if (controller == nullptr || m_bFinished)
        return;
    const int state = controller->getState();
    if (!m_bStarted) {
        if (AtMainMenu(state) && GameController::getSelectedRuleSet().empty())
            refuse();
        else if (AtMainMenu(state))
            startGame(*controller);
        return;
    }
    if (state == kStateNewGame && !m_bHudEntered && controller->m_bNewGamePending == 0
        && controller->m_bBoardLoading == 0) {
        controller->enqueueEvent(kCtlHudEntered, nullptr);
        m_bHudEntered = true;
    }
    if (!m_bPlaying && controller->game().isGameRunning()) {
        m_bPlaying = true;
        m_Log.started();
    }
    m_Log.frame(state == kStateDiceThrown);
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
    if (state == kStateGameOver)
        finish(controller->game().getWinnerID());
    else if (controller->game().getTurnCount() > m_Options.maxTurns)
        finish(kNoSeat);
}
