// Property animations of a control: at most one player at a time, made here
// and handed to the animation manager, which frees it once it has stopped.

#include "core/trace/TracePoint.h"
#include "ui/ulvo/MemberFunctor.h"
#include "ui/ulvo/UlvoControl.h"
#include "ui/ulvo/animation/IUlvoAnimationBinding.h"
#include "ui/ulvo/animation/UlvoAnimatable.h"
#include "ui/ulvo/animation/UlvoAnimationManager.h"
#include "ui/ulvo/animation/UlvoAnimationPlayer.h"

#include <utility>

namespace Ulvo {

void UlvoControl::PlayAnimation(
    int kind, UlvoAnimationBase* animation, const AnimationHandler& finished, float delay)
{
    if (m_player)
        m_player->Stop();
    if (UlvoAnimationPlayer* started = m_player) {
        // The finished handler started another animation: it is replaced
        // too, without a second round of handlers.
        m_player = nullptr;
        started->SetStopHandler({});
        started->Stop();
    }
    IUlvoAnimationBinding* binding = UlvoAnimatable::MakeBinding(this, kind, animation);
    if (binding == nullptr) {
        QORV_TRACE_ERROR("Ulvo", "control %d: no animation of kind %d", m_id, kind);
        return;
    }
    auto* player = new UlvoAnimationPlayer(binding);
    if (player == nullptr) {
        delete binding;
        return;
    }
    player->SetFreeOnStop(true);
    m_player = player;
    m_onAnimationFinished = finished;
    player->SetStopHandler(AnimationHandler(
        MemberFunctor1<UlvoControl, UlvoAnimationPlayer*>(this, &UlvoControl::OnAnimationStop)));
    UlvoAnimationManager::GetInstance()->AddPlayer(player);
    player->Start();
    player->SetDelay(delay);
}

void UlvoControl::StopAnimation()
{
    if (m_player)
        m_player->Stop();
}

void UlvoControl::OnAnimationStop(UlvoAnimationPlayer* player)
{
    if (player == nullptr || player != m_player)
        return; // a player this control has already let go of
    m_player = nullptr;
    // Taken out first: the handler may start the next animation, which
    // installs its own handler.
    AnimationHandler finished = std::move(m_onAnimationFinished);
    finished(player);
}

} // namespace Ulvo
