#pragma once
// The process-wide list of running animation players, advanced once per
// frame. Players may be added, stopped, replaced or destroyed by the stop
// handlers that run during Update: additions are updated in the same pass,
// and removals never make the walk skip or repeat another player. Players
// that stop with free-on-stop set are destroyed right after their update.
// Main thread only.

#include "ui/ulvo/UlvoAllocated.h"
#include "ui/ulvo/UlvoList.h"

namespace Ulvo {

class UlvoAnimationPlayer;

class UlvoAnimationManager : public UlvoAllocated {
public:
    // Made on first use and never destroyed.
    static UlvoAnimationManager* GetInstance();

    // Appends `player` (not owned until it stops with free-on-stop set).
    void AddPlayer(UlvoAnimationPlayer* player);
    // Takes every entry of `player` out of the list without destroying it.
    void RemovePlayer(UlvoAnimationPlayer* player);
    void Update(float dt);
    // The players in the list.
    size_t GetPlayerCount() const;

private:
    UlvoAnimationManager() = default;
    void Compact();

    // Entries removed during a walk are set to null and dropped after it.
    UlvoList<UlvoAnimationPlayer*> m_players;
    int m_walkDepth = 0;
    bool m_hasHoles = false;
};

} // namespace Ulvo
