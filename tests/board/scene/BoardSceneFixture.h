#pragma once
// A board scene over the sample bundle: the catalogue and content manager on
// the built bundle, a headless renderer, a scene graph with its scene layer,
// a four-seat game with the bundle's rule pack, and the board wired to them.

#include "board/BoardManager.h"
#include "board/scene/BasePrograms.h"
#include "board/scene/SceneManager.h"
#include "engine/EngineGl.h"
#include "engine/txbuffer/TXBufferAllocator.h"
#include "engine/txbuffer/TXBufferObject.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txrender/TXShaderProgram.h"
#include "engine/txscene/TXSceneGraph.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "files/localization/ILanguageSource.h"
#include "files/localization/LocalizationManager.h"
#include "platform/os/StoragePaths.h"
#include "rules/NetGame.h"
#include "rules/Player.h"
#include "rules/RulePackHeader.h"
#include "shell/catalogue/ResourceManager.h"
#include "shell/content/ContentManager.h"

#include <memory>

namespace BoardSceneTest {

class English : public Qorv::Localization::ILanguageSource {
public:
    const char* GetLanguage() override { return "en"; }
};

// Programs standing in for the application's table of base programs while
// it lives, so that the board makes the materials that name them. They are
// never compiled: a test that installs them draws nothing.
class ProgramTable {
public:
    explicit ProgramTable(tarnex::TXRenderer& renderer)
    {
        for (auto& program : s_programs)
            program = renderer.createShaderProgram();
        BasePrograms::install(&lookup);
    }
    ~ProgramTable()
    {
        BasePrograms::install(nullptr);
        for (auto& program : s_programs)
            program = nullptr;
    }
    ProgramTable(const ProgramTable&) = delete;
    ProgramTable& operator=(const ProgramTable&) = delete;
    static tarnex::TXShaderProgram* lookup(int slot)
    {
        return slot >= 0 && slot < kSlots ? s_programs[slot].get() : nullptr;
    }

private:
    static constexpr int kSlots = 11;
    static inline TXSmartPointer<tarnex::TXShaderProgram> s_programs[kSlots];
};

class BoardSceneFixture : public EngineTest::HeadlessRendererTest {
protected:
    explicit BoardSceneFixture(unsigned width = 64, unsigned height = 64,
        Platform::Gl::SurfaceKind kind = Platform::Gl::SurfaceKind::kHeadless)
        : HeadlessRendererTest(width, height, kind)
    {
    }
    void SetUp() override
    {
        HeadlessRendererTest::SetUp();
        if (IsSkipped())
            return;
        Platform::Os::StoragePaths::SetBundleDirectory(DAVIVOV_BUNDLE_DIR);
        Qorv::VantryDavivov::ResourceManager::Get()->Refresh();
        static English english;
        Qorv::Localization::LocalizationManager::GetInstance(&english, nullptr, nullptr, nullptr);
        m_content = ContentManager::instantiate(DAVIVOV_BUNDLE_DIR, DAVIVOV_BUNDLE_DIR);
        tarnex::TXResourceManager::instantiate();
        tarnex::TXBufferAllocator::init(
            400000, 1300000, 1200000, tarnex::TXBufferObject::kGLBuffers, 1);
        tarnex::TXDeviceInfo::s_nativeScreenHeight = 640;
        m_graph.init();
        m_scene = std::make_unique<SceneManager>(&m_graph);
        m_game.setBoardManager(m_board.get());
        uint16_t version = 0;
        uint32_t offset = 0;
        int32_t size = 0;
        std::unique_ptr<uint8_t[]> pack(m_content->loadContent(
            ContentManager::kDlcRulePack, "Devavor", version, offset, &size));
        RulePackHeader header;
        m_packLoaded = pack != nullptr
            && loadRulePack(
                reinterpret_cast<const char*>(pack.get()), size_t(size), header, *m_board, m_game);
        m_game.setNumPlayers(4);
        m_game.init();
        for (short seat = 0; seat < 4; ++seat)
            m_game.getPlayer(seat)->setTokenName(kTokenNames[seat]);
        m_game.m_RuleSetName = "Devavor";
        m_game.m_EnvironmentName = "Kitchen";
        m_board->init(nullptr, &m_game, m_scene.get(), nullptr);
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            m_board.reset(); // its materials and textures go before the renderer
            m_graph.reset();
            m_scene.reset();
            // Cached mesh data gives its segments back before the buffers go.
            tarnex::TXResourceManager::destroy();
            tarnex::TXBufferAllocator::shutdown();
            tarnex::TXFileManager::shutdown();
            Qorv::VantryDavivov::ResourceManager::Get()->ClearResources();
            Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        }
        HeadlessRendererTest::TearDown();
    }

    // Runs the loader from startGame; the number of updateLoading calls it took.
    int load(int gameType, bool tableTop)
    {
        m_game.setGameType(gameType);
        m_game.m_bTableTopMode = tableTop;
        m_board->startGame();
        int calls = 0;
        while (m_board->getLoadingPhase() != BoardManager::kLoadingReady && calls < 20) {
            m_board->updateLoading(1.0f / 30);
            ++calls;
        }
        return calls;
    }

    static constexpr const char* kTokenNames[4] = {"Hat", "Car", "Dog", "Cat"};

    tarnex::TXSceneGraph m_graph;
    std::unique_ptr<SceneManager> m_scene;
    NetGame m_game; // outlives the board, as in the game flow controller
    std::unique_ptr<BoardManager> m_board = std::make_unique<BoardManager>();
    ContentManager* m_content = nullptr;
    bool m_packLoaded = false;
};

} // namespace BoardSceneTest
