#pragma once
// Control trees for tests and benchmarks of the control package.
//
// DrawUlvoTree draws a tree in plain child order (what a screen draws,
// without its batching of controls that do not overlap): each visible
// control renders under its world matrix, and a control that clips its
// children pushes the clip (0, 0, width, height) around them. `flush` runs
// before every clip change, since the batch renderer applies its clip when
// it flushes. Update the tree's metrics first.
//
// MakeBusyTree builds a screen-sized tree of `count` controls (the root
// included): panels with backgrounds, rows of buttons that pulse with their
// press animation every frame, one panel that clips, one turned a little,
// one that follows the pointer, and one with a looping alpha animation.

#include "ui/ulvo/UlvoButton.h"
#include "ui/ulvo/animation/UlvoToAnimation.h"

#include <functional>
#include <memory>

namespace TestSupport {

void DrawUlvoTree(Ulvo::IUlvoGraphics& graphics, Ulvo::UlvoControl& root,
    const std::function<void()>& flush = {});

struct BusyTree {
    // Declared first, so the tree (and the player of the fade) goes first.
    std::unique_ptr<Ulvo::UlvoToAnimation<float>> fade; // played by one panel
    std::unique_ptr<Ulvo::UlvoControl> root;
    Ulvo::UlvoControl* follower = nullptr; // follows the pointer
    int presses = 0;
    int releases = 0;
    int clicks = 0;

    void OnPress(Ulvo::UlvoButton*) { ++presses; }
    void OnRelease(Ulvo::UlvoButton*) { ++releases; }
    void OnClick(Ulvo::UlvoButton*) { ++clicks; }
};

// Screen 1024 x 768. The fade starts playing (in the animation manager) at once.
std::unique_ptr<BusyTree> MakeBusyTree(int count);

} // namespace TestSupport
