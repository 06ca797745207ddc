/*
 * Pools particles and caches their images. getParticle takes the last node of the free list,
 * making a new page of particles when the list is empty (within the page limit). freeParticle
 * detaches the particle's control, resets it and puts it back. Particles live inside the arrays of
 * their pages, so the free list only links them. Images are cached by name in a map, loaded on a
 * miss, and the cache is cleared by a static releaser when the run ends.
 */
#include "boardart/particle2d/ParticleFactory.h"

#include "core/allocator/ICoreAllocator.h"
#include "core/trace/TracePoint.h"
#include "ui/Lumora2D.h"
#include "ui/ulvo/UlvoImageControl.h"

#include <algorithm>
#include <cstring>

namespace {

// Releases the single pool's images at the end of the run; its pages stay
// (their controls may still hang under screens that are already gone).
struct ImageRelease {
    // Set once the single pool exists; stays null if getInstance never ran.
    ParticleFactory* pool = nullptr;
    ~ImageRelease()
    {
        if (pool != nullptr)
            pool->releaseImages();
    }
};

} // namespace

ParticleFactory::Page::Page(int32_t count)
    : m_pParticles(new Particle[size_t(count)])
{
}

ParticleFactory::Page::~Page()
{
    delete[] m_pParticles;
}

ParticleFactory* ParticleFactory::getInstance()
{
    // The images are freed to the default allocator at exit: it is made
    // before the release, so that it is torn down after it.
    static Qorv::Allocator::ICoreAllocator* const allocator
        = Qorv::Allocator::ICoreAllocator::GetDefaultAllocator();
    (void)allocator;
    // Declared before the pool is created, so its destructor runs at exit while the pool is still
    // alive.
    static ImageRelease release;
    // The pool itself is never deleted; only its images are released at exit.
    static ParticleFactory* instance = [] {
        auto* pool = new ParticleFactory();
        release.pool = pool;
        return pool;
    }();
    return instance;
}

ParticleFactory::~ParticleFactory()
{
    // The free-list nodes sit inside the pages' arrays. They are unlinked first, before the page
    // list deletes the pages and with them every particle.
    m_FreeParticles.clear(false);
    m_Pages.clear(true);
}

Particle* ParticleFactory::getParticle(const Particle::Init& init)
{
    if (m_FreeParticles.getCount() == 0 && !allocatePage())
        return nullptr;
    // The tail is the particle given back most recently.
    auto* particle = static_cast<Particle*>(m_FreeParticles.removeLast());
    particle->m_Position = init.position;
    particle->m_fRotation = init.rotation;
    particle->m_fScale = init.scale;
    particle->m_uFrameTime = init.frameTime;
    // A null image array gives no images. Otherwise the count is clamped to [0,
    // Particle::kMaxImages].
    const int32_t count
        = init.images == nullptr ? 0 : std::clamp(init.imageCount, 0, Particle::kMaxImages);
    for (int32_t i = 0; i < count; ++i) {
        Image& slot = particle->m_Images[i];
        // With byName set, images holds names, which are looked up through the cache.
        if (init.byName != 0)
            slot = getImageByName(static_cast<const char* const*>(init.images)[i]);
        else if (const Image& image = static_cast<const Image*>(init.images)[i];
                 slot.get() != image.get())
            slot = image;
    }
    particle->m_iImageCount = count;
    return particle;
}

void ParticleFactory::freeParticle(Particle* particle)
{
    if (particle == nullptr)
        return;
    // The image control leaves its parent before reset, so no screen keeps showing a pooled
    // particle.
    if (Ulvo::UlvoImageControl* control = particle->getImageControl())
        control->RemoveFromParent();
    particle->reset();
    // Added at the tail, so getParticle hands this particle out next.
    m_FreeParticles.insertLast(particle);
}

bool ParticleFactory::allocatePage()
{
    // A page limit of 0 means the number of pages is not checked.
    if (m_iMaxPages != 0 && int32_t(m_Pages.getCount()) >= m_iMaxPages)
        return false;
    if (m_iParticlesPerPage <= 0)
        return false;
    auto* page = new Page(m_iParticlesPerPage);
    for (int32_t i = 0; i < m_iParticlesPerPage; ++i) {
        // Each particle is reset before it joins the free list.
        page->m_pParticles[i].reset();
        m_FreeParticles.insertLast(&page->m_pParticles[i]);
    }
    m_Pages.insertLast(page);
    return true;
}

ParticleFactory::Image ParticleFactory::getImageByName(const char* name)
{
    // A null name is looked up as the empty name.
    const std::string key = name != nullptr ? name : "";
    const auto found = m_Images.find(key);
    return found != m_Images.end() ? found->second : loadImage(key.c_str());
}

ParticleFactory::Image ParticleFactory::loadImage(const char* name)
{
    Qorv::VantryDavivov::Lumora2D* frontEnd = Qorv::VantryDavivov::Lumora2D::GetInstance();
    Image image
        = Image::Adopt(frontEnd->LoadUlvoImage(kSpriteSheet, GetSpriteId(name), 1.0f, 1.0f));
    if (!image)
        QORV_TRACE_ERROR("Particle2D", "no image for sprite frame %s", name);
    // The result is cached even when empty, so a missing frame is traced once and never loaded
    // again.
    m_Images[name] = image;
    return image;
}

// The table index of a name is its frame id. The search is linear, and null or unlisted names give
// 12.
uint16_t ParticleFactory::GetSpriteId(const char* name)
{
    static const char* const kNames[]
        = {"vantry_symbols_000", "vantry_symbols_001", "vantry_symbols_002", "vantry_symbols_003",
            "vantry_symbols_004", "vantry_symbols_005", "vantry_symbols_006", "vantry_symbols_007",
            "vantry_symbols_008", "vantry_symbols_009", "vantry_symbols_010", "sparkle",
            "policeman", "vantrollar", "title-deed", "title-deed_2x", "title-deed_rr_2x",
            "title-deed_rr_3x", "title-deed_rr_4x", "title-deed_utility_10x", "improvement_000",
            "improvement_001", "improvement_002", "improvement_003", "improvement_004"};
    constexpr uint16_t kUnknown = 12;
    if (name == nullptr)
        return kUnknown;
    for (uint16_t id = 0; id < sizeof kNames / sizeof kNames[0]; ++id) {
        if (std::strcmp(name, kNames[id]) == 0)
            return id;
    }
    return kUnknown;
}
