#pragma once
// Watches the current seat's token while it moves: first from the side of
// the board the token stands on, and once another token is followed from
// above the board's centre, looking out at the token.

#include "engine/txcamera/TXCameraController.h"

class BoardManager;
class Game;
class Token;

class TokenFollowCamera : public tarnex::TXCameraController {
public:
    enum FollowType : signed char { kSideView = 0, kCentreView = 2 };

    TokenFollowCamera();
    void setBoard(BoardManager* board, Game* game)
    {
        m_pBoard = board;
        m_pGame = game;
    }
    void setInitialView();
    // Follows the current seat's token; another token than the remembered
    // one switches to the centre view.
    void chooseFollowType();
    void update(float dt) override;
    // Ends a transition at its end and rests on the side view.
    void stop() override;

    FollowType getFollowType() const { return static_cast<FollowType>(m_cFollowType); }
    const CamData& getView() const { return m_view; }
    float getSideYaw() const { return m_fSideYaw; }

private:
    // Yaw offset of the board side under the current token; `moving` picks
    // the values used while it walks.
    float sideYaw(bool moving) const;
    void aimFromCentre(const tarnex::TXVector3& token, bool zeroCountsAsFar);

    BoardManager* m_pBoard = nullptr;
    Game* m_pGame = nullptr;
    Token* m_pFollowed = nullptr;
    float m_fSideYaw = 0.0f;
    signed char m_cFollowType = kSideView;
    CamData m_view;
};

// The follow camera of table-top mode: straight down on the token from
// height 25.
class TokenFollowCameraTT : public tarnex::TXCameraController {
public:
    TokenFollowCameraTT();
    void setBoard(BoardManager* board, Game* game)
    {
        m_pBoard = board;
        m_pGame = game;
    }
    void update(float dt) override;

private:
    BoardManager* m_pBoard = nullptr;
    Game* m_pGame = nullptr;
};
