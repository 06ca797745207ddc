// What the session reads and asks of the game flow controller and the UI
// event presenter. Where the controller keeps no such thing yet the answer
// is stated here once.

#include "net/session/VantryMultiplayerSession.h"

#include "flow/GameController.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "net/VantryNetworkManager.h"
#include "net/vNetFuns.h"

#include <algorithm>
#include <string>

#include <cstring>

namespace Qorv::VantryDavivov {

namespace {
// Controller states in which tradeInvolves reports no seat as trading, whatever the trade fields
// hold.
constexpr int kStateAuction = 31;
constexpr int kStateAuctionReenter = 34;
} // namespace

// False whenever no controller is attached, so callers need no null check of their own.
bool VantryMultiplayerSession::isNetworkGame() const
{
    return m_pController != nullptr && m_pController->game().isNetworkGame();
}

// Without a controller both flags are left unchanged and nothing reports it; otherwise both are
// written to the controller's game.
void VantryMultiplayerSession::setRoles(bool networkGame, bool server)
{
    if (m_pController == nullptr)
        return;
    m_pController->game().setNetworkGame(networkGame);
    m_pController->game().setServer(server);
}

// Returns -1 without a controller, which matches neither auction state nor any state tested
// elsewhere.
int VantryMultiplayerSession::controllerState() const
{
    return m_pController != nullptr ? m_pController->getState() : -1;
}

void VantryMultiplayerSession::setControllerState(int state)
{
    if (m_pController != nullptr)
        m_pController->setState(state);
}

bool VantryMultiplayerSession::gameRunning() const
{
    return m_pController != nullptr && m_pController->game().isGameRunning();
}

// The controller has no dialog-ready flag: the presenter queues dialogs at
// any time once it exists.
bool VantryMultiplayerSession::canShowDialogs() const
{
    return UIManager::getInstance() != nullptr;
}

// Snapshots are taken while the game runs and the controller is not itself
// deciding an auction's next step, i.e. on a client.
bool VantryMultiplayerSession::auctionSnapshotWanted() const
{
    return !IsServer();
}

// Calling controllerState before the null check is harmless because it handles a missing
// controller itself. A seat counts as trading only outside both auction states, while the trade
// mode is not -1 and the seat equals either of the two trade seats; a negative seat always gives
// false.
bool VantryMultiplayerSession::tradeInvolves(int seat) const
{
    const int state = controllerState();
    if (m_pController == nullptr || seat < 0 || state == kStateAuction
        || state == kStateAuctionReenter)
        return false;
    return m_pController->m_iTradeMode != -1
        && (m_pController->m_iTradeSeat[0] == seat || m_pController->m_iTradeSeat[1] == seat);
}

// Null without a controller; callers such as the seat loops elsewhere must check it or know a
// controller exists.
NetGame* VantryMultiplayerSession::game() const
{
    return m_pController != nullptr ? &m_pController->game() : nullptr;
}

// The transport's id is preferred; vNetFuns answers only while no transport exists.
unsigned VantryMultiplayerSession::myNetId() const
{
    return m_pTransport != nullptr ? m_pTransport->getMyNetId() : vNetFuns::getMyNetId();
}

void VantryMultiplayerSession::exitToMainMenu()
{
    if (m_pController != nullptr)
        m_pController->exitGameToMainMenu();
}

// Without a presenter the event is not queued and this call does nothing more with data.
void VantryMultiplayerSession::postUI(unsigned id, void* data)
{
    if (UIManager* ui = UIManager::getInstance())
        ui->enqueueEvent(id, data);
}

void VantryMultiplayerSession::postController(unsigned id, void* data)
{
    if (m_pController != nullptr)
        m_pController->enqueueEvent(id, data);
}

// A deferrable dialog with no presenter is stored as the single deferred dialog, replacing any
// earlier one; textSize is not kept for it. A dialog that is not deferrable is dropped when no
// presenter exists.
void VantryMultiplayerSession::queueDialog(int type, const char16_t* text, int acceptEvent,
    EventHandler* target, bool deferrable, short textSize)
{
    UIManager* ui = UIManager::getInstance();
    if (deferrable && !canShowDialogs()) {
        delete m_pDeferred;
        m_pDeferred = new DeferredDialog();
        m_pDeferred->type = type;
        // A null text is stored as an empty string.
        std::u16string copy(text != nullptr ? text : u"");
        // Text is cut to at most 255 units so that 256 units, terminator included, are copied: a
        // 300-unit text keeps its first 255 units.
        copy.resize(std::min<size_t>(copy.size(), 255));
        std::memcpy(m_pDeferred->text, copy.c_str(), (copy.size() + 1) * sizeof(char16_t));
        m_pDeferred->acceptEvent = acceptEvent;
        m_pDeferred->target = target;
        return;
    }
    if (ui == nullptr)
        return;
    DialogInit request;
    request.type = type;
    request.text = text;
    request.eventHandler = target;
    request.acceptExitEvent = acceptEvent;
    request.textSize = textSize;
    ui->queueDialog(request, 0, 19);
}

// The string is looked up into a 256-unit buffer, and the session itself handles the dialog's
// events.
void VantryMultiplayerSession::queueTextDialog(
    int type, uint32_t textId, int acceptEvent, bool deferrable)
{
    char16_t text[256];
    Utils::getString(textId, text, 256);
    queueDialog(type, text, acceptEvent, this, deferrable);
}

// The looked-up format takes exactly one argument, the given name.
void VantryMultiplayerSession::formatText(
    char16_t* out, int capacity, uint32_t formatId, const char16_t* name)
{
    char16_t format[256];
    Utils::getString(formatId, format, 256);
    FormatText(out, capacity, format, {TextArg(name)});
}

// Exactly 16 units are copied and no terminator is added, so the caller's buffer holds whatever
// the options name holds in those units.
void VantryMultiplayerSession::ownName(char16_t out[16]) const
{
    std::memcpy(out, GameController::s_options.playerName, 16 * sizeof(char16_t));
}

} // namespace Qorv::VantryDavivov
