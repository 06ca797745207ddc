// The seats' tokens on the board: making them when the board loads (the
// speed board's base and level-2 pieces), their lanes and squares, showing
// and hiding them, and the states the game flow sets. The requests of the
// game flow are recorded (Platform::Os::CallRecord).
#include "board/BoardManager.h"
#include "board/ITokenHost.h"
#include "board/scene/SceneManager.h"
#include "board/scene/Token.h"
#include "board/scene/TokenLanes.h"
#include "core/trace/TracePoint.h"
#include "engine/txcamera/TXCameraController.h"
#include "platform/os/CallRecord.h"
#include "rules/Game.h"
#include "rules/Player.h"
#include "shell/content/ContentManager.h"

#include <memory>

using Platform::Os::CallRecord;

namespace {

// Tutorial ids passed to the token host. The level tutorial is shown only if neither it nor the
// choice tutorial has been shown before.
constexpr int kLevelTutorial = 33;
constexpr int kLevelChoiceTutorial = 32;

// Chooses the highlight colour row from the player's colour index. An index outside 0..3, such as
// -1 or 4, falls back to row 0, so a stray index never reads past the four rows.
const float* seatColour(const Player& player)
{
    const short colour = player.getColourIndex();
    return BoardManager::m_aTokenHiliColors[colour >= 0 && colour < 4 ? colour : 0];
}

} // namespace

// Loads the named token pack of the seat's player and builds a Token under `parent`. It returns
// null when there is no content manager, game or player, or the player has no token name. It also
// returns null when the load gives no data or a negative size, or when the token reports it did
// not load. The unique_ptr frees the pack buffer when this method returns, whichever path it
// takes.
Token* BoardManager::makeToken(int kind, int category, short seat, tarnex::TXGraphObject* parent)
{
    ContentManager* content = ContentManager::getInstance();
    Player* player = m_pGame != nullptr ? m_pGame->getPlayer(seat) : nullptr;
    if (content == nullptr || player == nullptr || player->getTokenName().empty())
        return nullptr;
    const std::string& name = player->getTokenName();
    uint16_t version = 0;
    uint32_t offset = 0;
    int32_t size = 0;
    std::unique_ptr<uint8_t[]> pack(
        content->loadContent(kind, name.c_str(), version, offset, &size));
    // loadContent signals failure either by a null buffer or by a negative size; both are treated
    // alike.
    if (pack == nullptr || size < 0) {
        QORV_TRACE_ERROR("Board", "seat %d: no token pack %s", seat, name.c_str());
        return nullptr;
    }
    auto* token = new Token(name.c_str(), seat, version, pack.get(), size_t(size), offset, parent,
        this, m_pScene, category);
    // A token that failed to load is deleted here, so callers only ever see a loaded token or
    // null.
    if (!token->isLoaded()) {
        delete token;
        return nullptr;
    }
    return token;
}

// Game type 3 is the speed board. It switches to the rush content kinds and categories and adds a
// level-2 piece for each seat.
void BoardManager::makeTokens(tarnex::TXGraphObject* parent)
{
    const bool rush = gameType() == 3;
    // The game pointer is checked on every pass, and seats stop at 4 because the token arrays hold
    // four entries.
    for (short seat = 0; m_pGame != nullptr && seat < m_pGame->getNumPlayers() && seat < 4;
         ++seat) {
        Player* player = m_pGame->getPlayer(seat);
        if (player == nullptr)
            continue;
        Token* base = makeToken(rush ? ContentManager::kDlcRushTokens : ContentManager::kDlcTokens,
            rush ? Token::kCategoryRushTokens : Token::kCategoryTokens, seat, parent);
        // The base piece is both base and current until the level-2 choice below. A null base
        // leaves both entries null.
        m_apBaseTokens[seat] = m_apCurrentTokens[seat] = base;
        if (rush) {
            Token* level2 = makeToken(
                ContentManager::kDlcRushTokensLevel2, Token::kCategoryRushLevel2, seat, parent);
            m_apLevel2Tokens[seat] = level2;
            if (level2 != nullptr) {
                level2->setHiliColor(seatColour(*player));
                level2->SetDiffuseColor(mRushTokenColourData[0]);
                level2->SetSpecularColor(mRushTokenColourData[1]);
                // The piece that does not match the upgrade level is eliminated. At the maximum
                // level the base is hidden and level2 becomes current; otherwise level2 is hidden
                // and the base stays current.
                Token* hidden = player->isAtMaxUpgradeLevel() ? base : level2;
                if (hidden == base)
                    m_apCurrentTokens[seat] = level2;
                if (hidden != nullptr)
                    hidden->eliminate();
            }
        }
        // The player is given the current token even when it is null. Highlight and placement
        // happen only for a real token.
        player->setToken(m_apCurrentTokens[seat]);
        if (Token* current = m_apCurrentTokens[seat]) {
            current->setHiliColor(seatColour(*player));
            placeToken(seat, player->getSquare());
        }
    }
}

// Writes 0,0 for a square outside 0..m_iSquareCount-1. Otherwise it takes the tile's centre, for
// example x=2 and width=1 give 2.5, and offsets it into the seat's lane for that board side and
// player count. The player count is 4 when there is no game.
void BoardManager::getLaneCoords(short seat, short square, float& x, float& z) const
{
    x = z = 0.0f;
    if (square < 0 || square >= m_iSquareCount)
        return;
    const tarnex::TXRectF& r = m_aTileRects[square];
    const int seats = m_pGame != nullptr ? m_pGame->getNumPlayers() : 4;
    TokenLanePoint(BoardSideOfSquare(square, m_bRushBoard), r.x + r.width / 2, r.y + r.height / 2,
        seats, seat, x, z);
}

// Only x and z come from the lane; y keeps TXVector3's default.
tarnex::TXVector3 BoardManager::getLaneCoords(short seat, short square) const
{
    tarnex::TXVector3 p;
    getLaneCoords(seat, square, p.x, p.z);
    return p;
}

short BoardManager::getTileOfPlayer(short seat) const
{
    const Token* token = getToken(seat);
    if (token == nullptr)
        return -1;
    const tarnex::TXVector3 p = token->getPosition();
    for (short s = 0; s < m_iSquareCount; ++s) {
        if (m_aTileRects[s].containsWithin(p.x, p.z, 0.2f))
            return s;
    }
    return -1;
}

// Keeps the moving token's current height and sets x,z to its lane point on the destination
// square. `out` is left untouched when the moving seat has no token.
bool BoardManager::getAnimatingPlayerDestInter(tarnex::TXVector3& out) const
{
    const Token* token = getToken(m_sMovingSeat);
    if (token == nullptr)
        return false;
    out.y = token->getPosition().y;
    getLaneCoords(m_sMovingSeat, m_sMoveDestination, out.x, out.z);
    return true;
}

// Only kShowAll starts with show=true, so any unrecognised mode hides every token. Without a game
// the current id is -1, so kShowOnlyCurrent hides everyone. kShowAllButBankrupt shows a seat whose
// player is null.
void BoardManager::hidePlayers(int mode)
{
    CallRecord::Add("BoardManager::hidePlayers", {mode});
    const short current = m_pGame != nullptr ? m_pGame->getCurrentPlayerID() : -1;
    for (short seat = 0; seat < 4; ++seat) {
        Token* token = m_apCurrentTokens[seat];
        if (token == nullptr)
            continue;
        const Player* player = m_pGame != nullptr ? m_pGame->getPlayer(seat) : nullptr;
        bool show = mode == kShowAll;
        if (mode == kShowAllButBankrupt)
            show = player == nullptr || !player->isBankrupt();
        else if (mode == kShowOnlyCurrent)
            show = seat == current;
        if (show)
            token->show();
        else
            token->eliminate();
    }
}

void BoardManager::hideToken(short seat)
{
    CallRecord::Add("BoardManager::hideToken", {seat});
    if (Token* token = getToken(seat))
        token->eliminate();
}

// The request is recorded even when the seat has no token. The int is cast to TokenState without a
// range check.
void BoardManager::setTokenState(short seat, int state)
{
    CallRecord::Add("BoardManager::setTokenState", {seat, state});
    if (Token* token = getToken(seat))
        token->setState(static_cast<Token::TokenState>(state));
}

// What the board shows: a state asked for shows once the board's frame has
// stepped the token in it.
int BoardManager::getTokenState(short seat) const
{
    // A seat with no token reads as idle.
    const Token* token = getToken(seat);
    return token != nullptr ? token->getShownState() : Token::kStateIdle;
}

void BoardManager::startWinAnimForPlayerID(short seat)
{
    CallRecord::Add("BoardManager::startWinAnimForPlayerID", {seat});
    if (Token* token = getToken(seat))
        token->setState(Token::kStateWin);
}

void BoardManager::startLoseAnimForPlayerID(short seat)
{
    CallRecord::Add("BoardManager::startLoseAnimForPlayerID", {seat});
    if (Token* token = getToken(seat))
        token->setState(Token::kStateLose);
}

// True only when the scene's active camera controller is one of the six board cameras. A null
// scene or controller gives false.
bool BoardManager::shouldShowTokenHighlights() const
{
    const tarnex::TXCameraController* current
        = m_pScene != nullptr ? m_pScene->getCameraController() : nullptr;
    for (int slot = 0; current != nullptr && slot < 6; ++slot) {
        if (m_apBoardCameras[slot] == current)
            return true;
    }
    return false;
}

void BoardManager::showLevelChangeTutorial(short seat)
{
    const Player* player = m_pGame != nullptr ? m_pGame->getPlayer(seat) : nullptr;
    if (m_pTokenHost == nullptr || player == nullptr || gameType() != 3 || !player->isHuman()
        || m_pTokenHost->isTutorialShown(kLevelChoiceTutorial)
        || m_pTokenHost->isTutorialShown(kLevelTutorial))
        return;
    m_pTokenHost->showDockedTutorial(kLevelTutorial);
}
