// Reads the input as a 2-D particle effect file and, when it is accepted,
// plays it for a few steps under a control.
#include "boardart/particle2d/ParticleEffect2d.h"
#include "boardart/particle2d/ParticleEffectFactory.h"
#include "boardart/particle2d/ParticleEmitter.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txutility/TXUtil.h"
#include "platform/os/CallRecord.h"
#include "ui/ulvo/UlvoControl.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool once = [] {
        Platform::Os::CallRecord::SetEnabled(false);
        tarnex::TXUtil::seedForReplay(1, 1);
        tarnex::TXDeviceInfo::s_screenWidth = 1024;
        tarnex::TXDeviceInfo::s_screenHeight = 768;
        return true;
    }();
    (void)once;
    static ParticleEffectFactory factory;
    Ulvo::UlvoControl parent({}, {1024.0f, 768.0f}, 9);
    std::unique_ptr<ParticleEffect2d> effect(factory.readParticleEffect(data, size));
    if (effect == nullptr)
        return 0;
    for (auto* node = effect->getFirst(); node != nullptr; node = node->getNext())
        static_cast<ParticleEmitter*>(node)->m_pParentControl = &parent;
    effect->play();
    effect->update(0.2f);
    effect->stop();
    effect.reset(); // before the parent
    return 0;
}
