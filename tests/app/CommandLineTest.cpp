// The executable's command line as a person meets it: a refused argument
// says what is wrong with it and shows the usage on standard error with exit
// code 2; folders that cannot serve are named with the reason; --help alone
// writes the usage on standard output.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// exitCode stays -1 when the pipes could not be made.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the executable with `args` and collects both of its outputs.
Outcome RunDavivov(const std::vector<std::string>& args)
{
    Outcome run;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        // The copies dup2 makes on 1 and 2 lack close-on-exec, so only they stay open across
        // execv; the original pipe ends close.
        dup2(out[1], 1);
        dup2(err[1], 2);
        std::vector<char*> argv {const_cast<char*>(DAVIVOV_EXECUTABLE)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(DAVIVOV_EXECUTABLE, argv.data());
        // Reached only when execv fails. _exit skips the atexit handlers and the stdio buffers
        // copied from the test process.
        _exit(127);
    }
    // The parent drops its write ends; otherwise reads would never see end of file, since a writer
    // would stay open.
    close(out[1]);
    close(err[1]);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    // Both pipes are drained through poll until each reaches end of file. A child that fills one
    // pipe then cannot stall while the test waits on the other.
    for (int open = 2; open > 0;) {
        if (poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            // Closed entries carry fd -1, which poll ignores.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, size_t(n));
                continue;
            }
            // End of file (0) or a read error closes that pipe and counts it as done.
            close(fds[i].fd);
            fds[i].fd = -1;
            --open;
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal reports 128 plus the signal number, as a shell does.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scratch folder under DAVIVOV_TEST_OUTPUT_DIR is recreated empty for each test.
        m_Scratch = std::filesystem::path(DAVIVOV_TEST_OUTPUT_DIR) / "command-line-test";
        std::filesystem::remove_all(m_Scratch);
        std::filesystem::create_directories(m_Scratch);
        // An empty plain file, given where the executable expects a folder.
        std::FILE* file = std::fopen(plainFile().c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    std::string plainFile() const { return (m_Scratch / "a-file").string(); }
    // Never created, so it always names a path that does not exist.
    std::string missing() const { return (m_Scratch / "missing").string(); }

    std::filesystem::path m_Scratch;
};

TEST_F(CommandLineTest, RefusedArgumentsSayWhatIsWrongAndShowTheUsageOnStandardError)
{
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--seats", "7"}, "--seats wants a whole number from 2 to 4, not '7'"},
        {{"--seats", "3x"}, "--seats wants a whole number from 2 to 4, not '3x'"},
        {{"--seats"}, "--seats wants a value"},
        {{"--seed", "99999999999999999999"}, "--seed wants a whole number from 0 to 2147483647"},
        {{"--turns", "0"}, "--turns wants a whole number from 1 to 1000000, not '0'"},
        {{"--frame-every", "-5"}, "--frame-every wants a whole number from 1"},
        {{"--guests", "4", "--host"}, "--guests wants a whole number from 1 to 3, not '4'"},
        {{"--strengths", "easy,mega"},
            "--strengths wants 2 to 4 of easy, normal or hard, separated by commas, not "
            "'easy,mega'"},
        {{"--strengths", "hard"}, "--strengths wants 2 to 4 of easy"},
        {{"--join", "host.example"}, "--join wants an IPv4 address"},
        {{"--data", ""}, "--data wants a value, not an empty text"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--host", "--join", "127.0.0.1"}, "--host and --join go one at a time"},
        {{"--host", "--rules-only"}, "a LAN game needs the application"},
    };
    for (const Case& c : cases) {
        // Failures are labelled by the first argument. Cases that share it, such as the three
        // --seats ones, are told apart by the printed standard error.
        SCOPED_TRACE(c.args.front());
        const Outcome run = RunDavivov(c.args);
        EXPECT_EQ(run.exitCode, 2);
        // A substring match, so an expected text may be only the start of the message, as in the
        // --frame-every and --join cases.
        EXPECT_NE(run.err.find(std::string("davivov: ") + c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: davivov"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CommandLineTest, FoldersThatCannotServeAreNamedWithTheReason)
{
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // The frame count ends a run at once that would otherwise start.
    const Case cases[] = {
        {{"--bundle", missing(), "--rules-only"}, "--bundle '" + missing() + "': no such folder"},
        {{"--bundle", plainFile(), "--headless", "--frame-count", "1"},
            "--bundle '" + plainFile() + "': not a folder"},
        {{"--data", plainFile(), "--headless", "--frame-count", "1"},
            "cannot save in the data folder '" + plainFile() + "': not a folder"},
        {{"--data", plainFile() + "/below", "--headless", "--frame-count", "1"},
            "cannot save in the data folder '" + plainFile() + "/below': not a folder"},
        // Nobody, root included, makes folders in /proc.
        {{"--data", "/proc/davivov-data", "--headless", "--frame-count", "1"},
            "cannot save in the data folder '/proc/davivov-data': "},
        {{"--frames", plainFile(), "--headless", "--frame-count", "1"},
            "--frames cannot write into '" + plainFile() + "': not a folder"},
        {{"--frames", "/proc/davivov-frames", "--headless", "--frame-count", "1"},
            "--frames cannot write into '/proc/davivov-frames': "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const Outcome run = RunDavivov(c.args);
        EXPECT_EQ(run.exitCode, 2);
        // The /proc cases end at the colon and space, so the reason the system gives is not
        // checked.
        EXPECT_NE(run.err.find("davivov: " + c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CommandLineTest, HelpGoesToStandardOutputAndTellsTheWindowResizes)
{
    const Outcome run = RunDavivov({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // rfind from position 0 returns 0 only when the output begins with the usage line.
    EXPECT_EQ(run.out.rfind("usage: davivov", 0), 0u);
    // Only the word "resized" is looked for in the help text.
    EXPECT_NE(run.out.find("resized"), std::string::npos) << run.out;
}

} // namespace
