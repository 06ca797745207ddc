/*
 * Keeps the running animation players and advances them each frame. Update counts how deep the
 * current walk is. While that count is above zero, RemovePlayer only nulls entries, so indices
 * stay fixed, and Compact drops the nulls once the outermost walk ends.
 */
#include "ui/ulvo/animation/UlvoAnimationManager.h"

#include "core/trace/TracePoint.h"
#include "ui/ulvo/animation/UlvoAnimationPlayer.h"

namespace Ulvo {

UlvoAnimationManager* UlvoAnimationManager::GetInstance()
{
    static UlvoAnimationManager* instance = new UlvoAnimationManager();
    return instance;
}

void UlvoAnimationManager::AddPlayer(UlvoAnimationPlayer* player)
{
    // A failed append leaves the player untracked; the failure is only logged.
    if (player && !m_players.Append(player))
        QORV_TRACE_ERROR("Ulvo", "animation player not added: out of memory");
}

void UlvoAnimationManager::RemovePlayer(UlvoAnimationPlayer* player)
{
    if (player == nullptr)
        return;
    if (m_walkDepth == 0) {
        m_players.RemoveAll(player);
        return;
    }
    for (UlvoAnimationPlayer*& entry : m_players) {
        if (entry == player) {
            entry = nullptr;
            m_hasHoles = true;
        }
    }
}

void UlvoAnimationManager::Update(float dt)
{
    ++m_walkDepth;
    // Size is read on every pass, so players appended by a handler during the walk are updated in
    // this same walk.
    for (size_t i = 0; i < m_players.Size(); ++i) {
        UlvoAnimationPlayer* player = m_players[i];
        if (player == nullptr)
            continue;
        player->Update(dt);
        // A handler that ran during the update may have removed it (and
        // destroyed it); then its entry no longer holds it.
        if (m_players[i] != player || player->GetState() != UlvoAnimationPlayer::kStopped
            || !player->GetFreeOnStop())
            continue;
        // The entry is cleared before the delete, so the list never holds the freed player.
        RemovePlayer(player);
        delete player;
    }
    if (--m_walkDepth == 0)
        Compact();
}

void UlvoAnimationManager::Compact()
{
    if (m_hasHoles)
        m_players.RemoveAll(nullptr);
    m_hasHoles = false;
}

size_t UlvoAnimationManager::GetPlayerCount() const
{
    size_t count = 0;
    for (const UlvoAnimationPlayer* player : m_players)
        count += player != nullptr;
    return count;
}

} // namespace Ulvo
