// The log component: threshold, levels, line length, the kept early lines
// and the log file's size guard.
#include "SdkFixture.h"

#include "sdk/KorrinLogImpl.h"
#include "sdk/KorrinLogSource.h"

#include <gmock/gmock.h>

#include <sstream>
#include <vector>

namespace {

using Korrin::Foundation::Value;

// Counts how often the log asked for its title.
class CountingSource : public KorrinLogSource {
public:
    // The getter is const, so mAsked is mutable to let it count calls.
    std::string getLogSourceTitle() const override
    {
        ++mAsked;
        return "Counted";
    }
    mutable int mAsked = 0;
};

class LogTest : public SdkTest::Fixture {
protected:
    // The core comes before the test's log configuration, which the SDK's
    // own log would otherwise read as well (and write to the same file).
    void SetUp() override
    {
        Fixture::SetUp();
        KorrinBaseCore::getInstance();
    }
    // A log of the test's own, connected to the core.
    std::shared_ptr<KorrinLogImpl> ConnectedLog()
    {
        auto log = std::make_shared<KorrinLogImpl>();
        log->connectToCore(KorrinBaseCore::getInstance());
        return log;
    }
    // The file's lines without their date prefix ("[date] ").
    std::vector<std::string> FileLines(const std::string& name)
    {
        // Each line is cut after its first "] ", and a line without one is kept whole.
        std::istringstream text(SdkTest::ReadText(DocumentsPath() / name));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) {
            const size_t date = line.find("] ");
            lines.push_back(date == std::string::npos ? line : line.substr(date + 2));
        }
        return lines;
    }
};

// At threshold 300 a debug line is dropped before its source's title is asked for (mAsked stays
// 0), while an info line is kept and asks once. An empty format and a null format write nothing,
// even at error level.
TEST_F(LogTest, LinesBelowTheThresholdAreDroppedBeforeTheyAreFormatted)
{
    const std::shared_ptr<KorrinLogImpl> log = ConnectedLog();
    log->setThresholdLevel(300);
    CountingSource source;
    testing::internal::CaptureStdout();
    log->write(KorrinLog::kLevelDebug, &source, "dropped %s", "text");
    EXPECT_EQ(source.mAsked, 0);
    log->write(KorrinLog::kLevelInfo, &source, "kept %d", 7);
    const char* empty = "";
    log->write(KorrinLog::kLevelError, empty);
    log->write(KorrinLog::kLevelError, static_cast<const char*>(nullptr));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(source.mAsked, 1);
    // A titled line reads: the level tag, ">", the title, "> ", then the message.
    EXPECT_THAT(output, ::testing::HasSubstr("KRN_INFO>Counted> kept 7"));
    EXPECT_EQ(output.find("dropped"), std::string::npos);
    EXPECT_EQ(output.find("KRN_ERROR"), std::string::npos) << "an empty format writes nothing";
}

// parseLevel takes level names in any case and integers as they are. An unknown name or no value
// falls back to the configuration's default, which is 400 for "live" and 100 for "stage" and for
// "int" in this table.
TEST_F(LogTest, TheLevelComesFromItsNameOrNumberOrTheConfigurationsDefault)
{
    struct Case {
        const char* configuration;
        Value level;
        int threshold;
    };
    const Case cases[] = {
        {"live", Value("WARN"), 400},
        {"live", Value("verbose"), 100},
        {"live", Value("Silent"), 700},
        {"live", Value::integer(250), 250},
        {"live", Value("loud"), 400},
        {"live", Value(), 400},
        {"stage", Value(), 100},
        {"int", Value("loud"), 100},
        {"stage", Value("error"), 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.configuration) + " " + c.level.description());
        // Each case starts from a revived core with its own Info configuration.
        KorrinBaseCore::revive();
        WriteBundleFile(
            "Info", std::string(R"({"KorrinConfiguration": ")") + c.configuration + "\"}");
        EXPECT_EQ(ConnectedLog()->parseLevel(c.level), c.threshold);
    }
    // Named levels print as KRN_ plus the name. Other numbers, 700 included, print as KRN(number).
    EXPECT_EQ(KorrinLogImpl::levelTag(700), "KRN(700)");
    EXPECT_EQ(KorrinLogImpl::levelTag(250), "KRN(250)");
    EXPECT_EQ(KorrinLogImpl::levelTag(600), "KRN_FATAL");
}

// With no KorrinLog file, the threshold is 100 under "stage" and 400 under "live".
TEST_F(LogTest, WithoutAConfigurationFileStageLogsEverythingAndLiveFromWarnings)
{
    for (const char* configuration : {"stage", "live"}) {
        KorrinBaseCore::revive();
        WriteBundleFile(
            "Info", std::string(R"({"KorrinConfiguration": ")") + configuration + "\"}");
        EXPECT_EQ(
            ConnectedLog()->thresholdLevel(), std::string(configuration) == "stage" ? 100 : 400);
    }
}

// The limit is 1000 when the file names none. 10 characters of prefix plus 990 fill it exactly, so
// a 991-character message is one over: its first 990 are kept and the count of the one cut
// character follows.
TEST_F(LogTest, ALineLongerThanTheLimitIsCutWithTheCountOfWhatWasCut)
{
    WriteBundleFile("KorrinLog", R"({"Level": "warn", "File": "limit.log"})");
    const std::shared_ptr<KorrinLogImpl> log = ConnectedLog();
    EXPECT_EQ(log->messageLengthLimit(), 1000u);
    // "KRN_WARN>" and the blank of an untitled line take 10 characters.
    const std::string fits(990, 'a');
    const std::string over(991, 'b');
    log->write(KorrinLog::kLevelWarn, "%s", fits.c_str());
    log->write(KorrinLog::kLevelWarn, "%s", over.c_str());
    const std::vector<std::string> lines = FileLines("limit.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "KRN_WARN> " + fits);
    EXPECT_EQ(lines[1], "KRN_WARN> " + over.substr(0, 990) + "... and 1 chars more");
}

// Level 100 turns the limit off (0) even though the file asks for 12, so the 300-character line is
// written whole.
TEST_F(LogTest, AtThresholdOneHundredNoLineIsCut)
{
    WriteBundleFile(
        "KorrinLog", R"({"Level": 100, "MessageLengthLimit": 12, "File": "verbose.log"})");
    const std::shared_ptr<KorrinLogImpl> log = ConnectedLog();
    EXPECT_EQ(log->messageLengthLimit(), 0u);
    const std::string text(300, 'v');
    log->write(KorrinLog::kLevelVerbose, "%s", text.c_str());
    EXPECT_EQ(FileLines("verbose.log").back(), "KRN_VERBOSE> " + text);
}

// Lines written before connecting are kept whatever their level, and no file exists yet.
TEST_F(LogTest, LinesWrittenBeforeTheCoreConnectsReachTheFileInOrderWhateverTheirLevel)
{
    WriteBundleFile("KorrinLog", R"({"Level": "error", "File": "early.log"})");
    auto log = std::make_shared<KorrinLogImpl>();
    log->writeWithTitle(KorrinLog::kLevelInfo, "KORRIN", "first");
    log->write(KorrinLog::kLevelVerbose, "second");
    log->write(KorrinLog::kLevelFatal, "third");
    EXPECT_FALSE(std::filesystem::exists(DocumentsPath() / "early.log"));
    // Connecting writes the kept lines in their order, and from then on the error threshold drops
    // the warning.
    log->connectToCore(KorrinBaseCore::getInstance());
    log->write(KorrinLog::kLevelWarn, "below the threshold now");
    log->write(KorrinLog::kLevelError, "fourth");
    EXPECT_EQ(FileLines("early.log"),
        (std::vector<std::string> {"KRN_INFO>KORRIN> first", "KRN_VERBOSE> second",
            "KRN_FATAL> third", "KRN_ERROR> fourth"}));
    // The path is reported in full, under the documents folder.
    EXPECT_EQ(log->getLogFilePath(), (DocumentsPath() / "early.log").string());
}

// Eight 200-character lines put the file past 1024 bytes. With FileCheckInterval 10, the size is
// checked only at 10 seconds, and there the file is emptied.
TEST_F(LogTest, AFileGrownPastItsLimitIsEmptiedAtTheNextCheckNotBefore)
{
    WriteBundleFile("KorrinLog",
        R"({"Level": "info", "File": "guard.log", "MaxFileSize": 1, "FileCheckInterval": 10})");
    const std::shared_ptr<KorrinLogImpl> log = ConnectedLog();
    const std::filesystem::path file = DocumentsPath() / "guard.log";
    const std::string text(200, 'g');
    for (int i = 0; i < 8; ++i)
        log->write(KorrinLog::kLevelInfo, "%s", text.c_str());
    EXPECT_GT(std::filesystem::file_size(file), 1024u);
    RunUntil(9.9);
    EXPECT_GT(std::filesystem::file_size(file), 1024u) << "emptied before the check";
    RunUntil(10);
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    // Writing goes on into the emptied file.
    log->write(KorrinLog::kLevelInfo, "again");
    EXPECT_EQ(FileLines("guard.log"), (std::vector<std::string> {"KRN_INFO> again"}));
    // While suspended, the check does not run, so the file grows unchecked even by 30 seconds.
    log->suspend();
    for (int i = 0; i < 8; ++i)
        log->write(KorrinLog::kLevelInfo, "%s", text.c_str());
    RunUntil(30);
    EXPECT_GT(std::filesystem::file_size(file), 1024u) << "no check while suspended";
}

TEST_F(LogTest, AFileThatCannotBeCreatedInTheDocumentsLeavesTheConsoleOnly)
{
    // A name in a missing folder or one that leaves the documents folder gives no log file. The
    // log prints why, still prints to the console, and reports an empty path.
    for (const char* name : {"no-such-folder/x.log", "../outside.log", "a/../../outside.log"}) {
        SCOPED_TRACE(name);
        WriteBundleFile("KorrinLog", std::string(R"({"Level": "warn", "File": ")") + name + "\"}");
        testing::internal::CaptureStdout();
        const std::shared_ptr<KorrinLogImpl> log = ConnectedLog();
        log->write(KorrinLog::kLevelWarn, "still printed");
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_THAT(output, ::testing::HasSubstr("KRN LOG> Cannot create a log file at path"));
        EXPECT_THAT(output, ::testing::HasSubstr("KRN_WARN> still printed"));
        EXPECT_EQ(log->getLogFilePath(), "");
    }
    // Nothing was written outside the documents folder by the "../" names.
    EXPECT_FALSE(std::filesystem::exists(DataPath() / "outside.log"));
}

} // namespace
