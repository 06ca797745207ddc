#pragma once
// The game flow's side of the board's markers and cards, counting what the
// board asks of it.

#include "board/IBoardSquaresHost.h"

namespace BoardSceneTest {

class SquaresHost : public IBoardSquaresHost {
public:
    bool isBoardCallOverridden() const override { return overridden; }
    void noteHumanCompletedGroup() override { ++notices; }
    void playPropertyBoughtSound() override { ++sounds; }

    bool overridden = false;
    int notices = 0;
    int sounds = 0;
};

} // namespace BoardSceneTest
