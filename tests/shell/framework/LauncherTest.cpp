/*
 * Tests of URI encoding and the email and web-browser launcher modules. UriLauncher's recorder
 * captures each URI the launchers would open and answers with mAccept, so tests can make the host
 * accept or refuse. The fixture registers both modules inside the system's init hook, fetches them
 * from the module manager, and releases them when the test ends.
 */
#include "FrameworkFixture.h"
#include "platform/os/UriLauncher.h"
#include "shell/framework/launcher/Launchers.h"
#include "shell/framework/module/ModuleManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::StartedSystem;

// Letters, digits and ~_-!.'()* are kept. Every other byte becomes %XX in upper-case hex, so a
// two-byte UTF-8 character becomes two escapes. The keep argument adds characters that are left as
// they are, such as "/".
TEST(Uri, EncodeKeepsSafeBytesOnly)
{
    struct Case {
        const char* text;
        const char* keep;
        const char* encoded;
    };
    const Case cases[] = {
        {"a b", "", "a%20b"},
        {"~_-!.'()*09AZaz", "", "~_-!.'()*09AZaz"},
        {"\xC3\xA9", "", "%C3%A9"},
        {"x@y&z=w/?#%+:", "", "x%40y%26z%3Dw%2F%3F%23%25%2B%3A"},
        {"a/b", "/", "a/b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Uri::Encode(c.text, c.keep), c.encoded) << c.text;
}

class Launchers : public ::testing::Test {
protected:
    Launchers()
        : mSystem([] {
            RegisterWebBrowserLauncherModule();
            RegisterEmailLauncherModule();
        })
    {
        Platform::Os::UriLauncher::SetRecorder([this](const std::string& uri) {
            mOpened.push_back(uri);
            return mAccept;
        });
        mEmail = static_cast<IEmailLauncher*>(mSystem->GetModuleManager()->GetModule(1800, 0));
        mWeb = static_cast<IWebBrowserLauncher*>(mSystem->GetModuleManager()->GetModule(1700, 0));
    }
    ~Launchers() override
    {
        mSystem->GetModuleManager()->ReleaseModule(mEmail);
        mSystem->GetModuleManager()->ReleaseModule(mWeb);
        Platform::Os::UriLauncher::SetRecorder(nullptr);
    }

    StartedSystem mSystem;
    IEmailLauncher* mEmail = nullptr;
    IWebBrowserLauncher* mWeb = nullptr;
    std::vector<std::string> mOpened;
    bool mAccept = true;
};

// Tracing the launches: the first encodes the address ('@' becomes %40) and lists body before
// subject. The second has an unencoded address, the last subject wins, and the empty body is left
// out. The third drops the empty subject and the '?'. Reset clears everything, including the cc
// and bcc just set. With mAccept false, Launch returns 1, but "mailto:" is still recorded.
TEST_F(Launchers, MailtoWithEncodedFieldsInNameOrder)
{
    mEmail->SetTo("ada@example.invalid", true);
    mEmail->SetSubject("Board night", true);
    mEmail->SetBody("Tea & dice", true);
    EXPECT_EQ(mEmail->Launch(), 0);
    mEmail->SetTo("ada@example.invalid", false);
    mEmail->SetSubject("first", true);
    mEmail->SetSubject("second", true);
    mEmail->SetBody("", true);
    EXPECT_EQ(mEmail->Launch(), 0);
    mEmail->SetSubject("", true);
    EXPECT_EQ(mEmail->Launch(), 0);
    mEmail->SetCc("c", false);
    mEmail->SetBcc("b", false);
    mEmail->Reset();
    mAccept = false;
    EXPECT_EQ(mEmail->Launch(), 1);
    EXPECT_EQ(mOpened,
        (std::vector<std::string> {
            "mailto:ada%40example.invalid?body=Tea%20%26%20dice&subject=Board%20night",
            "mailto:ada@example.invalid?subject=second", "mailto:ada@example.invalid", "mailto:"}));
}

TEST_F(Launchers, WebLauncherKeepsItsUri)
{
    // Launch with an argument also stores it, so the bare Launch() that follows opens the same URI
    // again.
    EXPECT_EQ(mWeb->Launch("https://example.invalid/rate"), 0);
    EXPECT_EQ(mWeb->Launch(), 0);
    mWeb->SetUri("not a uri");
    EXPECT_EQ(mWeb->Launch(), 1); // refused before it reaches the host
    EXPECT_EQ(mOpened,
        (std::vector<std::string> {
            "https://example.invalid/rate", "https://example.invalid/rate"}));
}

} // namespace
