// The token's sounds, loaded through the game's audio manager from the
// token set's sounds folder. The manager numbers run-time sounds by their
// place in its list, and unloading one moves the later ones down: every live
// token follows those moves, so any token may go first.
#include "audio/game/AudioManager.h"
#include "board/scene/Token.h"
#include "core/trace/TracePoint.h"
#include "engine/txfile/TXFileManager.h"
#include "shell/catalogue/ResourceData.h"

#include <algorithm>
#include <vector>

using Qorv::VantryDavivov::AudioManager;

namespace {

// Tokens holding sound indices.
std::vector<Token*>& soundHolders()
{
    static std::vector<Token*> holders;
    return holders;
}

AudioManager* audio()
{
    return AudioManager::GetInstance(nullptr);
}

} // namespace

void Token::loadSounds(const Qorv::VantryDavivov::ResourceData* set)
{
    AudioManager* manager = audio();
    tarnex::TXFileManager* files = tarnex::TXFileManager::getInstance();
    const std::string folder = set != nullptr ? set->GetData("SoundsDir") : std::string();
    for (size_t i = 0; i < m_Definition.sounds.size() && i < size_t(kSoundCount); ++i) {
        const std::string& name = m_Definition.sounds[i];
        if (name.empty() || manager == nullptr || files == nullptr)
            continue;
        // The name is found below the set's folder, the token's search location.
        const std::string relative = folder + name + ".snr";
        if (files->findLocationForFile(relative.c_str()) == nullptr) {
            QORV_TRACE_ERROR("Board", "token %s: no sound %s", m_Name.c_str(), relative.c_str());
            continue;
        }
        m_aiSounds[i] = manager->LoadSound(files->getLastPath(), true);
    }
    soundHolders().push_back(this);
}

void Token::releaseSounds()
{
    auto& holders = soundHolders();
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
    AudioManager* manager = audio();
    // From the highest index down, so that the token's own lower ones stay put.
    for (;;) {
        int* highest = std::max_element(std::begin(m_aiSounds), std::end(m_aiSounds));
        if (*highest < 0)
            break;
        const int index = *highest;
        *highest = -1;
        if (manager == nullptr)
            continue;
        manager->Stop(index);
        manager->UnloadSound(index);
        for (Token* other : holders) {
            for (int& sound : other->m_aiSounds)
                sound -= sound > index ? 1 : 0;
        }
    }
}

void Token::playSound(int sound)
{
    if (AudioManager* manager = audio(); manager != nullptr && m_aiSounds[sound] >= 0)
        manager->Play(m_aiSounds[sound]);
}

void Token::stopSound(int sound)
{
    if (AudioManager* manager = audio(); manager != nullptr && m_aiSounds[sound] >= 0)
        manager->Stop(m_aiSounds[sound]);
}

bool Token::isSoundPlaying(int sound) const
{
    AudioManager* manager = audio();
    return manager != nullptr && m_aiSounds[sound] >= 0 && manager->IsPlaying(m_aiSounds[sound]);
}

void Token::MuteMovingSoundToggle()
{
    if (m_eState != kStateMoving)
        return;
    if (isSoundPlaying(kSoundMovingLoop))
        stopSound(kSoundMovingLoop);
    else
        playSound(kSoundMovingLoop);
}
