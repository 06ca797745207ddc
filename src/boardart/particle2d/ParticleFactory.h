#pragma once
// The process-wide store of 2-D particles and of the images they show.
// Particles are made in pages of 20, each with its image control, and are
// recycled, never freed: handing one out or taking it back moves a node
// between intrusive lists, so a running effect allocates nothing once the
// pool holds enough. Images are fetched by sprite-frame name from the
// particle sheet ("particles", sheet 11 of the 2-D front end) on the first
// request and kept for the run. Main thread only.
//
// The game uses the single instance; tests may make pools of their own,
// which free their pages when they go.

#include "boardart/particle2d/Particle.h"
#include "engine/txutility/TXLinkedList.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class ParticleFactory {
public:
    using Image = Particle::Image;
    static constexpr int32_t kParticlesPerPage = 20;
    static constexpr unsigned short kSpriteSheet = 11;

    // Pages of particles, made together and kept.
    class Page : public tarnex::TXLinkedList::Node {
    public:
        explicit Page(int32_t count);
        ~Page() override;
        Page(const Page&) = delete;
        Page& operator=(const Page&) = delete;

        Particle* m_pParticles;
    };

    // Made on the first call and kept to the end of the run (its pages are
    // never torn down; its images are released at exit).
    static ParticleFactory* getInstance();

    ParticleFactory() = default;
    ~ParticleFactory();
    ParticleFactory(const ParticleFactory&) = delete;
    ParticleFactory& operator=(const ParticleFactory&) = delete;

    // The most recently given-back particle, set up from the request; null
    // when the free list is empty and no page can be made.
    Particle* getParticle(const Particle::Init& init);
    // Takes back a particle that is in no list: it leaves its parent control
    // and is reset.
    void freeParticle(Particle* particle);
    // The image of a sprite-frame name, loaded on the first request (empty
    // when the front end gives none).
    Image getImageByName(const char* name);
    // One page more on the free list; false at the page limit.
    bool allocatePage();
    Image loadImage(const char* name);
    // The frame of a name in the particle sheet; 12 for an unknown name.
    static uint16_t GetSpriteId(const char* name);

    uint32_t getFreeCount() const { return m_FreeParticles.getCount(); }
    uint32_t getPageCount() const { return m_Pages.getCount(); }
    // Drops every cached image (the end of the run).
    void releaseImages() { m_Images.clear(); }

    int32_t m_iParticlesPerPage = kParticlesPerPage;
    int32_t m_iMaxPages = 0; // 0: no limit

private:
    std::unordered_map<std::string, Image> m_Images;
    tarnex::TXLinkedList m_Pages;
    tarnex::TXLinkedList m_FreeParticles;
};
