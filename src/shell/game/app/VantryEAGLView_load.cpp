// The staged loader: one step of the game's heavy start-up per frame, so
// that the loading screen keeps drawing and its bar keeps moving. Steps run
// from -4 to 58; 59 means loaded. From the second step on, each step tells
// the UI presenter the bar's position (step + 3) and lets it process its
// events.
#include "shell/game/app/VantryEAGLView.h"

#include "board/scene/BasePrograms.h"
#include "board/scene/SceneManager.h"
#include "core/trace/TracePoint.h"
#include "engine/tx2d/TXGraphics.h"
#include "engine/txcamera/TXAnimatedCamera.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscene/TXSceneGraph.h"
#include "files/localization/LocalizationManager.h"
#include "flow/BaseViewController.h"
#include "flow/GameController.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "net/vNetFuns.h"
#include "objects/runtime/dBundle.h"
#include "objects/runtime/dString.h"
#include "platform/os/Clock.h"
#include "shell/catalogue/ResourceManager.h"
#include "shell/content/ContentManager.h"
#include "shell/game/app/ShaderManager.h"

#include <cstdint>
#include <string>

using Qorv::VantryDavivov::ResourceManager;

namespace {

// Events of the loader.
constexpr unsigned kUiLoadingStarted = 10000;
constexpr unsigned kUiLoadingStageCount = 10002;
constexpr unsigned kUiLoadingStage = 10003;
constexpr unsigned kCtlStartUp = 10004;
// The board-elements set whose rule pack the loader loads, and the
// catalogue's category of board-elements sets.
const char* const kRuleSetName = "Devavor";
constexpr int kBoardElementsCategory = 2;

void PostUI(unsigned id, intptr_t value)
{
    if (UIManager* ui = UIManager::getInstance())
        ui->enqueueEvent(id, reinterpret_cast<void*>(value));
}

void ProcessUI()
{
    if (UIManager* ui = UIManager::getInstance())
        ui->processEvents();
}

// Starts the base shader programs, makes program 1 the renderer's default
// and lends the table to the board's materials, when the renderer runs
// programs.
void StartShaders()
{
    tarnex::TXRenderer* renderer = tarnex::TXRenderer::s_pInstance;
    if (renderer == nullptr || !renderer->hasProgrammableShaders())
        return;
    ShaderManager::startup();
    renderer->setCustomBaseProgram(ShaderManager::baseProgram(ShaderManager::kBasic3D));
    BasePrograms::install(&ShaderManager::baseProgram);
}

void LoadRuleSet(GameController* controller)
{
    ResourceManager* catalogue = ResourceManager::Get();
    if (catalogue->GetAssetDataSets(kBoardElementsCategory).empty())
        return;
    if (catalogue->GetAssetDataSet(kBoardElementsCategory, kRuleSetName) == nullptr)
        return;
    const std::string name = kRuleSetName;
    // A pack the rules refused leaves a board without squares: it is not
    // selected, so that no game starts on it.
    if (!controller->loadRuleSet(name)) {
        QORV_TRACE_ERROR(
            "Game", "the rule set \"%s\" could not be loaded; none is selected", name.c_str());
        return;
    }
    GameController::setSelectedRuleSet(name);
}

} // namespace

void VantryEAGLView::initialLoad()
{
    if (m_iLoadStep == kLoadedStep) {
        if (m_bUIManagerLoaded)
            ProcessUI();
        return;
    }
    const uint64_t start = Platform::Os::MonotonicNanoseconds();
    runLoadStep(m_iLoadStep);
    m_afLoadStepSeconds[m_iLoadStep - kFirstLoadStep]
        = float(Platform::Os::MonotonicNanoseconds() - start) * 1e-9f;
    if (m_iLoadStep == kLoadedStep - 1)
        reportLoadTimes();
    if (m_bUIManagerLoaded)
        PostUI(kUiLoadingStage, m_iLoadStep + 3);
    ++m_iLoadStep;
    if (m_bUIManagerLoaded)
        ProcessUI();
}

// The whole load and its three slowest steps, in the log.
void VantryEAGLView::reportLoadTimes() const
{
    int slowest[3] = {-1, -1, -1};
    float total = 0.0f;
    for (int i = 0; i < kLoadedStep - kFirstLoadStep; ++i) {
        total += m_afLoadStepSeconds[i];
        for (int k = 0; k < 3; ++k) {
            if (slowest[k] < 0 || m_afLoadStepSeconds[i] > m_afLoadStepSeconds[slowest[k]]) {
                for (int j = 2; j > k; --j)
                    slowest[j] = slowest[j - 1];
                slowest[k] = i;
                break;
            }
        }
    }
    QORV_TRACE("Game", 50, "loaded in %.3f s; slowest steps %d (%.3f s), %d (%.3f s), %d (%.3f s)",
        double(total), slowest[0] + kFirstLoadStep, double(m_afLoadStepSeconds[slowest[0]]),
        slowest[1] + kFirstLoadStep, double(m_afLoadStepSeconds[slowest[1]]),
        slowest[2] + kFirstLoadStep, double(m_afLoadStepSeconds[slowest[2]]));
}

void VantryEAGLView::runLoadStep(int step)
{
    switch (step) {
    case -3:
        StartShaders();
        m_pSceneGraph = new tarnex::TXSceneGraph();
        m_pSceneGraph->init();
        PostUI(kUiLoadingStageCount, kLoadingBarSteps);
        PostUI(kUiLoadingStarted, 0);
        if (m_pGameController != nullptr)
            m_pGameController->enqueueEvent(kCtlStartUp, nullptr);
        PostUI(kUiLoadingStage, 0);
        ProcessUI();
        m_bUIManagerLoaded = true;
        break;
    case -2:
        m_pSceneManager = new SceneManager(m_pSceneGraph);
        m_pSceneManager->setGameController(m_pGameController);
        m_pFreeLookCamera = new tarnex::TXFreeLookCamera();
        m_pFreeLookCamera->setConstraints(kFreeLookConstraints[0], kFreeLookConstraints[1],
            kFreeLookConstraints[2], kFreeLookConstraints[3], kFreeLookConstraints[4],
            kFreeLookConstraints[5], kFreeLookConstraints[6], kFreeLookConstraints[7]);
        break;
    case -1:
    case 54:
        setRenderingDefaults();
        break;
    case 1: {
        const std::string resources = _TOSTL(dCocoa::dBundle::mainBundle()->resourcePath());
        ContentManager::instantiate(resources.c_str(), resources.c_str());
        break;
    }
    case 3:
        if (m_pGameController != nullptr && m_pGameController->GetLocalizationManager() != nullptr)
            m_pGameController->GetLocalizationManager()->LoadStrings();
        break;
    case 4:
        if (auto* content = ContentManager::getInstance())
            content->initialize();
        break;
    case 6:
        if (UIManager* ui = UIManager::getInstance())
            ui->loadView(0);
        break;
    case 7:
        if (UIManager* ui = UIManager::getInstance(); ui != nullptr && ui->m_viewControllers)
            ui->m_viewControllers->unloadViews();
        break;
    case 46:
        if (m_pGameController != nullptr)
            LoadRuleSet(m_pGameController);
        break;
    case 50:
        vNetFuns::getMACAddressAsInt("en0");
        break;
    case 52:
        Utils::initParticleSystem(tarnex::TXGraphics::getInstance(), m_pSceneGraph);
        break;
    case 55:
        if (m_pGameController != nullptr)
            m_pGameController->init(m_pSceneManager);
        break;
    case 56:
        if (m_pGameController != nullptr)
            m_pGameController->setState(1);
        break;
    default:
        break;
    }
}
