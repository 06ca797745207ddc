/*
 * Keeps one shared manager that maps sprite names to loaded sprites and their use counts.
 * LoadSprite fills a name's record, and GetSprite counts one user more. ReleaseSprite counts one
 * user less and deletes the sprite when the count falls from 1.
 */
#include "gfx/lumora/cDravoManager.h"

#include "gfx/lumora/cDravo.h"

#include <new>

namespace Lumora {

cDravoManager* cDravoManager::s_pInstance = nullptr;

cDravoManager* cDravoManager::CreateInstance()
{
    if (s_pInstance == nullptr)
        s_pInstance = new (std::nothrow) cDravoManager();
    return s_pInstance;
}

void cDravoManager::DeleteInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

cDravoManager::~cDravoManager()
{
    for (auto& entry : m_sprites)
        delete entry.second.sprite;
}

void cDravoManager::LoadSprite(const char* name, const char* folder)
{
    if (name == nullptr)
        return;
    // operator[] creates an empty record for a new name, so even a failed load leaves the name
    // known.
    Record& record = m_sprites[name];
    if (record.sprite != nullptr)
        return;
    const std::string base = name;
    record.sprite = cDravo::LoadSprite((base + ".spr").c_str(), (base + ".png").c_str(), folder);
    // A reload after the last release starts counting from zero again.
    record.uses = 0;
}

cDravo* cDravoManager::GetSprite(const char* name)
{
    auto found = name ? m_sprites.find(name) : m_sprites.end();
    if (found == m_sprites.end())
        return nullptr;
    ++found->second.uses;
    return found->second.sprite;
}

void cDravoManager::ReleaseSprite(const char* name)
{
    auto found = name ? m_sprites.find(name) : m_sprites.end();
    if (found == m_sprites.end())
        return;
    // Deletes only on the step from 1 to 0.
    if (found->second.uses-- == 1) {
        delete found->second.sprite;
        found->second.sprite = nullptr;
    }
}

} // namespace Lumora
