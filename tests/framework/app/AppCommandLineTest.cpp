// The command line: its text split into names and values, the program name skipped, the
// built-in parameters, and an unknown parameter ending the run.

#include "framework/app/common/FileHelpers.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "tests/framework/app/AppFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tests::AppTest;
using Tests::TestApp;

using AppCommandLineTest = AppTest;

// Records the parameters instead of acting on them.
class RecordingParamsApp : public TestApp {
public:
    // The parser hands each parsed name and value to this override; recording them in call order
    // lets a case compare the whole sequence, including repeats and empty values.
    void HandleCommandLineParam(const std::string& name, const std::string& value) override
    {
        mParams.emplace_back(name, value);
    }

    // A name given without "=" or with nothing after it pairs with an empty string, as the cases
    // "-a" and "-x=" show.
    std::vector<std::pair<std::string, std::string>> mParams;
};

using Params = std::vector<std::pair<std::string, std::string>>;

TEST_F(AppCommandLineTest, CommandLineTextSplitsIntoNamesAndValues)
{
    // The cases show the splitting rules: runs of spaces separate parameters, quotes that group a
    // value with spaces are dropped from it, and a token beginning with "=" (like "=stray" or a
    // quoted "=stray value") yields no parameter.
    const struct {
        const char* text;
        Params expected;
    } cases[] = {
        {"-a -b=1", {{"-a", ""}, {"-b", "1"}}},
        {"-a", {{"-a", ""}}},
        {"-a    -b=1   -c", {{"-a", ""}, {"-b", "1"}, {"-c", ""}}},
        {"   -a   ", {{"-a", ""}}},
        {"-changedir=\"C:\\my games\\x\"", {{"-changedir", "C:\\my games\\x"}}},
        {"-changedir=\"C:\\my games\\x\" -play", {{"-changedir", "C:\\my games\\x"}, {"-play", ""}}},
        {"\"-demofile=my demo.dmo\" -record", {{"-demofile", "my demo.dmo"}, {"-record", ""}}},
        {"-x=", {{"-x", ""}}},
        {"-x= -y=2", {{"-x", ""}, {"-y", "2"}}},
        {"=stray -a -b=1", {{"-a", ""}, {"-b", "1"}}},
        {"\"=stray value\" -a", {{"-a", ""}}},
        {"-name=value -other=12", {{"-name", "value"}, {"-other", "12"}}},
        {"", {}},
        {"     ", {}},
    };
    for (const auto& c : cases) {
        // A fresh app for each case, so parameters recorded from one text cannot carry over into
        // the next.
        RecordingParamsApp app;
        app.ParseCommandLineText(c.text);
        // The brackets around the text keep leading or trailing spaces visible when a case fails.
        EXPECT_EQ(app.mParams, c.expected) << "[" << c.text << "]";
    }
}

TEST_F(AppCommandLineTest, CommandLineSkipsTheProgramName)
{
    // The first argument is always skipped, even when it contains spaces or starts with "-" as in
    // the last case, where only "-real" counts.
    const struct {
        std::vector<std::string> argv;
        Params expected;
    } cases[] = {
        {{"/opt/game/run"}, {}},
        {{"/opt/my games/run"}, {}},
        {{"/opt/game/run", "-a", "-b=1"}, {{"-a", ""}, {"-b", "1"}}},
        {{"/opt/my games/run", "-a", "-b=1"}, {{"-a", ""}, {"-b", "1"}}},
        {{"/opt/my games/run", "-changedir=/srv/my saves"}, {{"-changedir", "/srv/my saves"}}},
        {{"-looks-like-a-param", "-real"}, {{"-real", ""}}},
    };
    for (const auto& c : cases) {
        // Pointers into the case's own strings; the const_cast only matches the char* parameter
        // type.
        std::vector<char*> argv;
        for (const std::string& argument : c.argv)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // Ends with a null pointer, like the argv a program's main receives; the count passed next
        // leaves it out.
        argv.push_back(nullptr);
        Win32::SetCommandLine(static_cast<int>(c.argv.size()), argv.data());
        RecordingParamsApp app;
        // Cleared first, so the check after parsing shows that ParseCommandLine itself set the
        // flag.
        app.mCommandLineParsed = false;
        app.ParseCommandLine();
        EXPECT_TRUE(app.mCommandLineParsed);
        EXPECT_EQ(app.mParams, c.expected) << "[" << Win32::GetCommandLineA() << "]";
    }
}

TEST_F(AppCommandLineTest, BuiltInParametersSetTheirFields)
{
    // The trailing "/" makes a relative demo name below become appData + name, so "run.dmo" turns
    // into the appdata folder's "run.dmo".
    const std::string appData = (mFolder.Path() / "appdata").string() + "/";
    Zest::SetAppDataFolder(appData);
    ASSERT_EQ(Zest::GetAppDataFolder(), appData);

    const std::string noDemoFile = "zestapp.dmo";
    // Without -changedir the start folder stays the one the application starts with.
    const std::string start = TestApp().mStartFolder;
    // Order matters: -record clears an earlier -play, but -play keeps an earlier -record, while
    // -playnum and -recnum each clear the other mode; a -demofile path starting with "/" or a
    // drive letter is kept, and any other is put under appData.
    const struct {
        const char* text;
        bool screenSaver;
        bool recording;
        bool playing;
        std::string startFolder;
        std::string demoFile;
    } cases[] = {
        {"-screensaver", true, false, false, start, noDemoFile},
        {"-changedir=D:\\games", false, false, false, "D:\\games", noDemoFile},
        {"-changedir=\"C:\\my games\\x\"", false, false, false, "C:\\my games\\x", noDemoFile},
        {"-record", false, true, false, start, noDemoFile},
        {"-play", false, false, true, start, noDemoFile},
        {"-play -record", false, true, false, start, noDemoFile},
        {"-record -play", false, true, true, start, noDemoFile},
        // Without numbered demos, the newest to play is number 0 and the next to record 1.
        {"-record -playnum", false, false, true, start, appData + "zestapp0.dmo"},
        {"-play -recnum", false, true, false, start, appData + "zestapp1.dmo"},
        {"-demofile=/tmp/x.dmo", false, false, false, start, "/tmp/x.dmo"},
        {"-demofile=run.dmo", false, false, false, start, appData + "run.dmo"},
        {"-demofile=demos\\run.dmo", false, false, false, start, appData + "demos\\run.dmo"},
        {"-demofile=C:\\x.dmo", false, false, false, start, "C:\\x.dmo"},
        {"-demofile=\"C:\\my demos\\x.dmo\"", false, false, false, start, "C:\\my demos\\x.dmo"},
        {"-screensaver -changedir=E:\\ -demofile=a.dmo -record", true, true, false, "E:\\", appData + "a.dmo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh app for each case, so flags set by one text start unset in the next.
        TestApp app;
        app.ParseCommandLineText(c.text);
        EXPECT_EQ(app.mScreenSaverMode, c.screenSaver);
        EXPECT_EQ(app.mRecordingDemo.load(), c.recording);
        EXPECT_EQ(app.mPlayingDemo.load(), c.playing);
        EXPECT_EQ(app.mStartFolder, c.startFolder);
        EXPECT_EQ(app.mDemoFileName, c.demoFile);
    }
    // None of these parameters may bring up a box, not even -screensaver.
    EXPECT_TRUE(mBoxes.empty());
}

// Runs that end the process.
using AppCommandLineDeathTest = Tests::AppDeathTest<AppTest>;

TEST_F(AppCommandLineDeathTest, UnknownParameterShowsAnErrorAndEndsWithStatusOne)
{
    // The expected output is a regex, so its brackets are escaped; it matches the box that
    // PrintBoxes makes the child report. If parsing returned instead of exiting, the block would
    // end normally and the death test would fail, with the stderr line showing that parsing went
    // on.
    EXPECT_EXIT(
        {
            PrintBoxes();
            TestApp app;
            app.ParseCommandLineText("-record -bogus -play");
            std::fprintf(stderr, "parsing went on\n");
        },
        testing::ExitedWithCode(1), "box caption=\\[FATAL ERROR\\] text=\\[Invalid command line parameter: -bogus\\]");
}

} // namespace
