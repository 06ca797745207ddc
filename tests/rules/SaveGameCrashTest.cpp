// Saved games against a process killed, or a file call failing, at every
// step of a run of saves: afterwards each slot and the autosave hold their
// previous save or their new one, whole (blob, record and log of the same
// save), and the stored state is one the run passed through.
#include "SaveGameFixture.h"

#include "platform/os/PosixFile.h"
#include "rules/RecordReader.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Platform::Os::PosixFile;

// One step of the run; `reports` is false for a step that has no way to
// report a failed write (deleting answers only whether the game was listed).
struct Step {
    const char* what;
    std::function<void(SaveGameMgr&, bool& ok)> run;
    bool reports = true;
};

const std::vector<Step>& steps()
{
    static const std::vector<Step> all = {
        {"new slot", [](SaveGameMgr& m, bool& ok) { m.save(-1, ok); }},
        {"slot save", [](SaveGameMgr& m, bool& ok) { m.save(0, ok); }},
        {"autosave", [](SaveGameMgr& m, bool& ok) { m.autoSave(ok); }},
        {"new slot, list full after", [](SaveGameMgr& m, bool& ok) { m.save(-1, ok); }},
        {"least recent slot reused", [](SaveGameMgr& m, bool& ok) { m.save(-1, ok); }},
        {"slot deleted", [](SaveGameMgr& m, bool& ok) { ok = m.erase(1, true) == -1; }, false},
    };
    return all;
}

// Counts file calls; kills the process, or fails the call, at call `at`.
struct Trap {
    enum Mode { kCount, kKill, kFail } mode = kCount;
    int at = 0;
    int calls = 0;

    static int hook(PosixFile::Call, void* context)
    {
        Trap& trap = *static_cast<Trap*>(context);
        if (++trap.calls != trap.at) {
            return 0;
        }
        if (trap.mode == kKill) {
            std::raise(SIGKILL);
        }
        return trap.mode == kFail ? -EIO : 0;
    }
    void arm() { PosixFile::SetFaultHook(&Trap::hook, this); }
    static void disarm() { PosixFile::SetFaultHook(nullptr, nullptr); }
};

class SaveGameCrashTest : public SaveGameTest {
protected:
    void SetUp() override
    {
        SaveGameTest::SetUp();
        {
            SaveGameMgr mgr(game.get(), &host);
            bool ok = false;
            for (int generation = 1; generation <= 2; ++generation) {
                prepare(generation);
                ASSERT_EQ(mgr.save(-1, ok), generation - 1);
                ASSERT_TRUE(ok);
            }
        }
        m_Baseline = readPrefsFile();
        ASSERT_FALSE(m_Baseline.empty());
    }

    void TearDown() override
    {
        Trap::disarm();
        SaveGameTest::TearDown();
    }

    // The game, times and log that tell the saves of `generation` apart.
    void prepare(int generation)
    {
        mark(1000 + generation);
        host.gameTime = generation;
        host.log = "gen " + std::to_string(generation);
    }

    // Runs the steps from the baseline; returns how many reported success
    // (it stops at the first failure). m_AfterRun is the file as the steps
    // left it, before the manager's own last write.
    int runSteps(Trap* trap)
    {
        restart();
        writePrefsFile(m_Baseline);
        SaveGameMgr mgr(game.get(), &host);
        if (trap != nullptr) {
            trap->arm();
        }
        int done = 0;
        for (const Step& step : steps()) {
            prepare(3 + done);
            bool ok = false;
            step.run(mgr, ok);
            if (!ok) {
                break;
            }
            ++done;
        }
        Trap::disarm();
        m_AfterRun = readPrefsFile();
        return done;
    }

    // Generation of one stored game as "record/log/blob"; a mixed save shows
    // different numbers, a missing or refused part shows "x".
    std::string stored(
        const std::string& meta, const std::string& log, const std::string& data, int recordOffset)
    {
        std::ostringstream out;
        unsigned char record[SaveGameMgr::kAutoMetaSize] = {};
        SaveGameMgr::MetaData facts;
        const int recordSize = SaveGameMgr::kMetaSize + recordOffset;
        const bool haveRecord = VantryPreferences::load(meta.c_str(), record, recordSize) == 1
            && SaveGameMgr::readMetaRecord(record + recordOffset, facts);
        out << (haveRecord ? std::to_string(static_cast<int>(facts.m_dGameTime)) : "x") << "/";
        unsigned char* bytes = nullptr;
        int length = 0;
        if (VantryPreferences::load(log.c_str(), &bytes, &length) == 1) {
            out << std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(length));
            delete[] bytes;
        } else {
            out << "x";
        }
        out << "/";
        if (VantryPreferences::load(data.c_str(), &bytes, &length) == 1) {
            const int read = game->loadGame(reinterpret_cast<char*>(bytes),
                static_cast<unsigned>(length), facts.m_uVersion, false);
            out << (read == length && haveRecord && facts.m_iDataLength == length
                    ? std::to_string(marked() - 1000)
                    : "x");
            delete[] bytes;
        } else {
            out << "x";
        }
        return out.str();
    }

    // The saved games as the preference store holds them now.
    std::string storedGames()
    {
        std::ostringstream out;
        for (int id : storedIndex()) {
            const std::string n = std::to_string(id);
            out << id << "["
                << stored("savegame.meta" + n, "savegame.log" + n, "savegame.data" + n, 0) << "] ";
        }
        if (VantryPreferences::exists("savegame.autometa") == 1) {
            unsigned char record[SaveGameMgr::kAutoMetaSize] = {};
            VantryPreferences::load("savegame.autometa", record, SaveGameMgr::kAutoMetaSize);
            out << "auto of " << RecordReader(record, 4).i32() << "["
                << stored("savegame.autometa", "savegame.autolog", "savegame.autodata", 4) << "]";
        }
        return out.str();
    }

    // The stored state after each step of an undisturbed run (0: baseline).
    std::vector<std::string> statesOfTheRun(int& calls)
    {
        std::vector<std::string> states;
        restart();
        writePrefsFile(m_Baseline);
        states.push_back(storedGames());
        SaveGameMgr mgr(game.get(), &host);
        Trap counter;
        for (size_t i = 0; i < steps().size(); ++i) {
            prepare(3 + static_cast<int>(i));
            bool ok = false;
            counter.arm();
            steps()[i].run(mgr, ok);
            Trap::disarm();
            EXPECT_TRUE(ok) << steps()[i].what;
            states.push_back(storedGames());
        }
        calls = counter.calls;
        return states;
    }

    // What a new process finds: the state, whose position in the run must
    // not be before `earliest`; checks the games a fresh manager offers.
    int checkAfterRestart(
        const std::vector<std::string>& states, size_t earliest, const std::string& context)
    {
        restart();
        SaveGameMgr mgr(game.get(), &host);
        EXPECT_FALSE(std::filesystem::exists(prefsPath() + ".tmp")) << context;
        const std::string now = storedGames();
        const auto found = std::find(states.begin(), states.end(), now);
        EXPECT_NE(found, states.end()) << context << ": " << now;
        const int position = static_cast<int>(found - states.begin());
        EXPECT_GE(position, static_cast<int>(earliest)) << context << ": went back to " << now;
        for (int id : listedIds(mgr)) {
            EXPECT_EQ(mgr.canLoad(id), 0) << context << ": slot " << id;
        }
        if (VantryPreferences::exists("savegame.autodata") == 1) {
            EXPECT_EQ(mgr.canResume(), 0) << context;
        }
        return position;
    }

    std::vector<unsigned char> m_Baseline;
    std::vector<unsigned char> m_AfterRun;
};

TEST_F(SaveGameCrashTest, KilledAtAnyFileCallLeavesEachGameWhole)
{
    int calls = 0;
    const std::vector<std::string> states = statesOfTheRun(calls);
    ASSERT_GT(calls, static_cast<int>(steps().size()));
    ASSERT_EQ(states.size(), steps().size() + 1);
    size_t reached = 0;
    for (int at = 1; at <= calls + 1; ++at) {
        restart();
        writePrefsFile(m_Baseline);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Trap trap;
            trap.mode = Trap::kKill;
            trap.at = at;
            runSteps(&trap);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string context = "killed at file call " + std::to_string(at);
        if (at <= calls) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << context;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        // Later kills never find an earlier state: each step was on disk
        // before the next one began.
        reached = static_cast<size_t>(checkAfterRestart(states, reached, context));
    }
    EXPECT_EQ(reached, states.size() - 1);
}

TEST_F(SaveGameCrashTest, FailedFileCallIsReportedAndLeavesThePreviousSave)
{
    int calls = 0;
    const std::vector<std::string> states = statesOfTheRun(calls);
    for (int at = 1; at <= calls; ++at) {
        Trap trap;
        trap.mode = Trap::kFail;
        trap.at = at;
        const int done = runSteps(&trap);
        writePrefsFile(m_AfterRun);
        const std::string context
            = "failed file call " + std::to_string(at) + " during step " + std::to_string(done + 1);
        EXPECT_FALSE(std::filesystem::exists(prefsPath() + ".tmp")) << context;
        // Success was reported only for what the file holds: exactly the
        // steps that answered ok (a step that cannot report may have failed).
        const bool unreported = done > 0 && !steps()[static_cast<size_t>(done - 1)].reports;
        const int earliest = unreported ? done - 1 : done;
        const int position = checkAfterRestart(states, static_cast<size_t>(earliest), context);
        EXPECT_LE(position, done) << context;
    }
}

TEST_F(SaveGameCrashTest, LeftoverTemporaryFileGoesAtStartUp)
{
    std::ofstream(prefsPath() + ".tmp") << "half a file";
    restart();
    SaveGameMgr mgr(game.get(), &host);
    EXPECT_FALSE(std::filesystem::exists(prefsPath() + ".tmp"));
    EXPECT_EQ(listedIds(mgr), (std::vector<int> {1, 0}));
}

TEST_F(SaveGameCrashTest, RecordOfAnotherSaveMakesTheSlotUnloadable)
{
    // A record and a blob of different saves, as files of older builds
    // could be left: the slot stays listed but is not offered.
    SaveGameMgr mgr(game.get(), &host);
    unsigned char record[SaveGameMgr::kMetaSize];
    ASSERT_EQ(VantryPreferences::load("savegame.meta1", record, SaveGameMgr::kMetaSize), 1);
    SaveGameMgr::MetaData facts;
    ASSERT_TRUE(SaveGameMgr::readMetaRecord(record, facts));
    facts.m_iDataLength += 4;
    SaveGameMgr::writeMetaRecord(facts, record);
    ASSERT_EQ(VantryPreferences::save("savegame.meta1", record, SaveGameMgr::kMetaSize), 1);
    restart();
    SaveGameMgr again(game.get(), &host);
    EXPECT_EQ(again.canLoad(1), 2);
    EXPECT_EQ(again.canLoad(0), 0);
    EXPECT_EQ(again.load(1), 0);

    unsigned char autoRecord[SaveGameMgr::kAutoMetaSize];
    ASSERT_EQ(
        VantryPreferences::load("savegame.autometa", autoRecord, SaveGameMgr::kAutoMetaSize), 1);
    ASSERT_TRUE(SaveGameMgr::readMetaRecord(autoRecord + 4, facts));
    facts.m_iDataLength -= 1;
    SaveGameMgr::writeMetaRecord(facts, autoRecord + 4);
    ASSERT_EQ(
        VantryPreferences::save("savegame.autometa", autoRecord, SaveGameMgr::kAutoMetaSize), 1);
    restart();
    SaveGameMgr third(game.get(), &host);
    EXPECT_EQ(third.canResume(), 2);
    EXPECT_EQ(third.resume(), 0);
}

} // namespace
