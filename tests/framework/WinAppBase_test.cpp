// The application profile: where the file lives, which object AfxGetApp answers, the profile
// functions, and transactions that put several writes into one replacement of the file.
#include "ProfileFixture.h"

#include "WinAppBase.h"

#include <cstdlib>
#include <memory>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(WinAppBase, ProfilePathFollowsTheEnvironment) {
    CWinAppBase app;
    app.m_pszExeName = "vux";
    struct Row {
        const char* xdg;
        const char* home;
        const char* expected;
    } rows[] = {
        {"/cfg", "/home/u", "/cfg/vux/vux.ini"},
        {"/cfg/", "/home/u", "/cfg/vux/vux.ini"},
        {nullptr, "/home/u", "/home/u/.config/vux/vux.ini"},
        {"", "/home/u", "/home/u/.config/vux/vux.ini"},
        {"relative/cfg", "/home/u", "/home/u/.config/vux/vux.ini"}, // relative paths are ignored
    };
    for (const Row& row : rows) {
        ScopedEnv xdg("XDG_CONFIG_HOME", row.xdg);
        ScopedEnv home("HOME", row.home);
        EXPECT_EQ(app.GetProfilePath(), row.expected) << (row.xdg ? row.xdg : "(unset)");
    }
}

// An application that names no profile (the headless default too) has one named after the
// executable: this test binary.
TEST(WinAppBase, ProfileNamedAfterTheExecutableByDefault) {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(AfxGetApp()->GetProfilePath(), "/cfg/framework_tests/framework_tests.ini");
    CWinAppBase app;
    EXPECT_EQ(app.GetProfilePath(), "/cfg/framework_tests/framework_tests.ini");
    app.m_pszExeName = "other";
    EXPECT_EQ(app.GetProfilePath(), "/cfg/other/other.ini");
}

TEST(WinAppBase, AfxGetAppAnswersTheLiveApplication) {
    CWinAppBase* headless = AfxGetApp();
    ASSERT_NE(headless, nullptr);
    EXPECT_EQ(AfxGetApp(), headless); // the same default each time
    {
        CWinAppBase app;
        EXPECT_EQ(AfxGetApp(), &app);
        auto second = std::make_unique<CWinAppBase>();
        EXPECT_EQ(AfxGetApp(), second.get());
        second.reset();
        EXPECT_EQ(AfxGetApp(), &app);

        // Destroyed out of order: the newest live one still answers.
        auto older = std::make_unique<CWinAppBase>();
        CWinAppBase newest;
        older.reset();
        EXPECT_EQ(AfxGetApp(), &newest);
    }
    EXPECT_EQ(AfxGetApp(), headless);
}

TEST_F(ProfileTest, ProfileFunctionsReadAndWriteTheFile) {
    CWinAppBase* app = AfxGetApp();
    EXPECT_EQ(app->GetProfileInt("Option", "nData", 3), 3u); // no file yet
    EXPECT_EQ(app->GetProfileString("Option", "x", "def"), "def");
    EXPECT_EQ(app->GetProfileString("Option", "x"), "");
    EXPECT_FALSE(std::filesystem::exists(ProfileFolder()));

    EXPECT_TRUE(app->WriteProfileInt("Option", "nData", -1)); // makes the folder
    EXPECT_TRUE(app->WriteProfileString("Option", "name", "ＭＳ ゴシック"));
    EXPECT_EQ(ReadProfile(), "[Option]\nnData=-1\nname=ＭＳ ゴシック\n");
    EXPECT_EQ(static_cast<int>(app->GetProfileInt("option", "NDATA", 3)), -1);
    EXPECT_EQ(app->GetProfileString("OPTION", "Name", "def"), "ＭＳ ゴシック");

    EXPECT_TRUE(app->WriteProfileString("Option", "name", nullptr));
    EXPECT_EQ(app->GetProfileString("Option", "name", "gone"), "gone");
    EXPECT_TRUE(app->WriteProfileString("Option", nullptr, nullptr));
    EXPECT_EQ(ReadProfile(), "");
}

TEST_F(ProfileTest, ProfileWriteBelowARegularFileFails) {
    WriteText(Dir() + "/plain", "x");
    ScopedEnv xdg("XDG_CONFIG_HOME", (Dir() + "/plain").c_str());
    EXPECT_FALSE(AfxGetApp()->WriteProfileInt("Option", "nData", 1));
    EXPECT_EQ(AfxGetApp()->GetProfileInt("Option", "nData", 0), 0u);
    CProfileTransaction tx;
    AfxGetApp()->WriteProfileInt("Option", "nData", 1);
    EXPECT_FALSE(tx.Commit());
    EXPECT_EQ(ReadText(Dir() + "/plain"), "x");
}

TEST_F(ProfileTest, TransactionHoldsWritesUntilCommit) {
    WriteProfile("[Recent File List]\nFile1=/tmp/a.txt\n");
    CWinAppBase app;
    {
        CProfileTransaction tx;
        EXPECT_TRUE(app.WriteProfileInt("Option", "nData", 1));
        EXPECT_TRUE(app.WriteProfileString("Font", "DisplayFontFace", "FixedSys"));
        EXPECT_EQ(app.GetProfileInt("Option", "nData", 0), 1u); // reads see held writes
        {
            CProfileTransaction inner(&app); // joins the outer one
            app.WriteProfileInt("Option", "bPaste", 0);
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(ReadProfile(), "[Recent File List]\nFile1=/tmp/a.txt\n");
        EXPECT_TRUE(tx.Commit());
        EXPECT_EQ(ReadProfile(), "[Recent File List]\nFile1=/tmp/a.txt\n[Option]\nnData=1\nbPaste=0\n"
                                 "[Font]\nDisplayFontFace=FixedSys\n");
        // After Commit, writes go straight to the file again.
        EXPECT_TRUE(app.WriteProfileInt("Option", "nData", 0));
        EXPECT_EQ(app.GetProfileInt("Option", "nData", 5), 0u);
    }
    {
        CProfileTransaction dropped;
        app.WriteProfileInt("Option", "nData", 7);
    }
    EXPECT_EQ(app.GetProfileInt("Option", "nData", 5), 0u);
    {
        // A transaction belongs to its application: another one's writes are not held.
        CWinAppBase other;
        CProfileTransaction tx(&app);
        EXPECT_TRUE(other.WriteProfileInt("Option", "bReConv", 1));
        EXPECT_EQ(GetPrivateProfileInt("Option", "bReConv", 0, ProfilePath().c_str()), 1u);
    }
}
