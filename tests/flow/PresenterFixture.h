#pragma once
// The UI event presenter over a running two-seat game, with a recording
// handler in place of the game flow controller as the target of what it posts
// (the controller itself still answers the presenter's questions). An
// application module that records what the presenter asks of it exists for
// the test's length.

#include "FlowFixture.h"

#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "net/VantryMultiplayerManager.h"
#include "platform/os/CallRecord.h"
#include "shell/game/GameApplication.h"
#include "ui/ScreenManager.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

// The application module without its start: records the calls the
// presenter makes of it.
class RecordingApplication final : public Qorv::VantryDavivov::GameApplication {
public:
    RecordingApplication()
        : GameApplication(nullptr)
    {
    }
    void forceOrientation(int engineOrientation, bool fromDevice) override
    {
        Platform::Os::CallRecord::Add(
            "GameApplication::forceOrientation", {engineOrientation, fromDevice});
    }
    void placeViews(float x, float y, float width, float height, float radians) override
    {
        Platform::Os::CallRecord::Add("GameApplication::placeViews",
            {(long long)x, (long long)y, (long long)width, (long long)height,
                (long long)(radians * 1000.0f)});
    }
    void Exit(int code) override { Platform::Os::CallRecord::Add("GameApplication::Exit", {code}); }
};

// Keeps the events posted to it; frees their data as the controller would.
class PostRecorder final : public EventHandler {
public:
    ~PostRecorder() { discardQueuedEvents(); }

    int handleEvent(unsigned id, void* data) override
    {
        ids.push_back(id);
        values.push_back(reinterpret_cast<intptr_t>(data));
        GameController::freeEventData(id, data);
        return 1;
    }
    // What arrived since the last call, in order.
    std::vector<unsigned> take()
    {
        processEvents();
        std::vector<unsigned> out;
        out.swap(ids);
        values.clear();
        return out;
    }

    std::vector<unsigned> ids;
    std::vector<intptr_t> values;

protected:
    void releaseEventData(unsigned id, void* data) override
    {
        GameController::freeEventData(id, data);
    }
};

class PresenterTest : public FlowTest {
public:
    using FlowTest::controller;
    using FlowTest::ui;

protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        GameController::s_options.tutorialMode = OptionsData::kTutorialsOff;
        controller->m_iAge = 30;
        startGame(2, 0, 0);
        UIManager::destroy();
        ui = UIManager::instantiate(nullptr, &posts);
        ui->loadView(0);
        Platform::Os::CallRecord::Clear();
    }

    void TearDown() override
    {
        for (auto& release : senderOwned)
            release();
        senderOwned.clear();
        FlowTest::TearDown();
        Qorv::VantryDavivov::VantryMultiplayerManager::Destroy();
    }

public:
    static Qorv::VantryDavivov::ScreenController* screen(short id)
    {
        return Qorv::VantryDavivov::ScreenManager::GetInstance()->GetScreenById(id);
    }
    static bool isUp(short id)
    {
        return Qorv::VantryDavivov::ScreenManager::GetInstance()->IsScreenPushedOrBeingPushed(id);
    }
    static void showAll(const char* ids)
    {
        std::istringstream in(ids != nullptr ? ids : "");
        for (int id; in >> id;)
            screen(short(id))->show();
    }
    template <typename T> static T* screenOf() { return static_cast<T*>(screen(T::kId)); }

    // A block the test keeps (and frees at the end): the presenter must not.
    template <typename T> T* senderKeeps(T* block)
    {
        senderOwned.push_back([block] { delete block; });
        return block;
    }
    static char16_t* text(const std::u16string& s)
    {
        auto* out = new char16_t[s.size() + 1];
        std::copy(s.begin(), s.end(), out);
        out[s.size()] = 0;
        return out;
    }
    static void* value(intptr_t v) { return reinterpret_cast<void*>(v); }

    // Ids the presenter has queued for itself.
    std::vector<unsigned> selfPosts() const { return uiEvents(); }
    std::vector<unsigned> multiplayerPosts()
    {
        auto* manager = Qorv::VantryDavivov::VantryMultiplayerManager::Get();
        std::vector<unsigned> out;
        for (size_t i = 0; i < manager->queuedEventCount(); ++i)
            out.push_back(manager->queuedEvent(i).id);
        manager->processEvents();
        return out;
    }

    RecordingApplication application;
    PostRecorder posts;
    std::vector<std::function<void()>> senderOwned;
};
