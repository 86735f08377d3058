// The command line: demo recording and playback, the demo file, screen-saver mode, the
// working folder and a crash test. Parameters are "-name" or "-name=value"; a value in
// double quotes keeps its blanks. A derived class adds options by overriding
// HandleCommandLineParam and passing the others on.

#include "framework/app/ZestAppBase.h"

#include "framework/app/common/Assert.h"
#include "framework/app/common/FileHelpers.h"
#include "platform/win32/Process.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Zest {
namespace {

// How many numbered demos -recnum keeps when its count is missing or not positive.
constexpr int32_t kDefaultDemosKept = 5;

std::string NumberedDemoName(const std::string& prefix, const int32_t number)
{
    return prefix + std::to_string(number) + ".dmo";
}

// A crash on purpose, to see the crash report: a store into a page mapped without access,
// which the sanitizers' checks let through to a real fault. Not inlined, so that the report
// names it.
[[gnu::noinline]] void CrashOnPurpose()
{
    void* const page = mmap(nullptr, static_cast<size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ZEST_ASSERT(page != MAP_FAILED);
    *static_cast<volatile int*>(page) = 1;
}

} // namespace

void ZestAppBase::ParseCommandLine()
{
    mCommandLineParsed = true;
    const char* line = Win32::GetCommandLineA();
    // Skips the program name, quoted when it holds blanks.
    if (*line == '"') {
        line = std::strchr(line + 1, '"');
        if (line == nullptr)
            return;
        ++line;
    }
    const char* blank = std::strchr(line, ' ');
    if (blank == nullptr)
        return;
    ParseCommandLineText(blank + 1);
}

void ZestAppBase::ParseCommandLineText(const std::string& text)
{
    std::string name;
    std::string value;
    bool inQuotes = false;
    bool inValue = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        bool ended = false;
        if (c == '"') {
            inQuotes = !inQuotes;
            ended = !inQuotes;
        } else if (c == ' ' && !inQuotes) {
            ended = true;
        } else if (c == '=') {
            inValue = true;
        } else if (inValue) {
            value += c;
        } else {
            name += c;
        }
        // A value without a name ("=x") is dropped with its token, and does not run on
        // into the parameters after it.
        if (ended || i + 1 == text.size()) {
            if (!name.empty())
                HandleCommandLineParam(name, value);
            name.clear();
            value.clear();
            inValue = false;
        }
    }
}

void ZestAppBase::HandleCommandLineParam(const std::string& name, const std::string& value)
{
    if (name == "-play") {
        mPlayingDemo = true;
    } else if (name == "-recnum") {
        int32_t kept = std::atoi(value.c_str());
        if (kept <= 0)
            kept = kDefaultDemosKept;
        mDemoFileName = InAppDataFolder(NumberedDemoName(mDemoPrefix, DemoFileNumbers(mDemoPrefix, kept, true) + 1));
        mRecordingDemo = true;
        mPlayingDemo = false;
    } else if (name == "-playnum") {
        // 1 is the newest demo, 2 the one before it; counted in 64 bits, so that the lowest
        // number a value can give does not overflow.
        const auto back = static_cast<int32_t>(std::max<int64_t>(int64_t{std::atoi(value.c_str())} - 1, 0));
        mDemoFileName = InAppDataFolder(NumberedDemoName(mDemoPrefix, DemoFileNumbers(mDemoPrefix, back, false) - back));
        mRecordingDemo = false;
        mPlayingDemo = true;
    } else if (name == "-record") {
        mRecordingDemo = true;
        mPlayingDemo = false;
    } else if (name == "-demofile") {
        mDemoFileName = InAppDataFolder(value);
    } else if (name == "-crash") {
        // With what the command line has set so far, such as a demo being recorded.
        KeepCrashInfoReady();
        CrashOnPurpose();
    } else if (name == "-screensaver") {
        mScreenSaverMode = true;
    } else if (name == "-changedir") {
        mStartFolder = value;
    } else {
        ShowErrorPopup(GetString("INVALID_COMMANDLINE_PARAM", "Invalid command line parameter: ") + name);
        // A command line the program cannot follow is a failed start.
        TerminateApp(1);
    }
}

} // namespace Zest
