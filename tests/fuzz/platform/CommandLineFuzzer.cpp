// The command line on any bytes: split at NUL bytes into the arguments main gets (the first
// the program's name) for Win32::SetCommandLine, then read back by the application's
// ParseCommandLine; and the whole input as the text ParseCommandLineText splits.

#include "framework/app/ZestAppBase.h"
#include "framework/app/common/FileHelpers.h"
#include "platform/win32/Process.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The parameters reach the application's own handling only where it sets the application's
// state; the others act on the process (a crash on purpose, the end of the run with a
// message, numbered demos deleted) and are left alone.
class CommandLineApp : public Zest::ZestAppBase {
public:
    CommandLineApp() { mCommandLineParsed = true; }

    void HandleCommandLineParam(const std::string& name, const std::string& value) override
    {
        if (name == "-play" || name == "-record" || name == "-demofile" || name == "-playnum" ||
            name == "-screensaver" || name == "-changedir")
            ZestAppBase::HandleCommandLineParam(name, value);
    }

    // The state the last input's parameters set, forgotten.
    void Forget()
    {
        mPlayingDemo = false;
        mRecordingDemo = false;
        mScreenSaverMode = false;
        mDemoFileName.clear();
        mStartFolder.clear();
    }
};

CommandLineApp* gApp = nullptr;

std::vector<std::string> SplitAtNul(const uint8_t* data, const size_t size)
{
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\0')
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // -playnum looks for numbered demos in the application-data folder: one that is not
    // there holds none.
    Zest::SetAppDataFolder("/nonexistent/greenatlas-fuzz/");
    // Made once and kept for the process: the application object is process-wide.
    gApp = new CommandLineApp;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments = SplitAtNul(data, size);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    Win32::SetCommandLine(static_cast<int>(arguments.size()), argv.data());

    gApp->Forget();
    gApp->ParseCommandLine();
    gApp->Forget();
    gApp->ParseCommandLineText(std::string(reinterpret_cast<const char*>(data), size));
    gApp->Forget();
    // SetCommandLine keeps every line for the life of the process, as main sets only one.
    Win32::ForgetCommandLines();
    return 0;
}
