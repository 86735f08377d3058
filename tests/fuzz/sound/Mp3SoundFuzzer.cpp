// MP3 effects on any bytes, loaded by the sound manager as the program loads them: decoded
// by the second music library (loaded by name) into a buffer of the DirectSound stand-in.
// The bytes are served as "in.mp3"; a name of two characters is never cached, so nothing is
// written. The manager tries "in.wav" before the MP3 and "in.ogg" and "in.au" after one that
// fails: they are served empty, so that no lookup reaches the working folder.

#include "framework/sound/DSoundManager.h"
#include "platform/dsound/StandInControls.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/Library.h"
#include "tests/fuzz/support/ServedFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

Zest::DSoundManager* gManager = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win32::SetDebugOutputSink(nullptr);
    // No audio device: the stand-in makes its DirectSound object all the same.
    setenv("SDL_AUDIODRIVER", "none-such", 1);
    const Win32::HMODULE dsound = Win32::LoadLibraryA("dsound.dll");
    const auto controls =
        dsound == nullptr
            ? nullptr
            : reinterpret_cast<DSound::StandInControlsFunc>(Win32::GetProcAddress(dsound, "DSoundStandInControls"));
    if (controls == nullptr)
        std::abort();
    controls()->createWithoutDevice = true;
    // The manager hands the window only to DirectSound: any handle will do.
    static char window;
    gManager = new Zest::DSoundManager(reinterpret_cast<Win32::HWND>(&window), true);
    if (!gManager->Initialized())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::ServeFiles({{"in.wav", nullptr, 0}, {"in.mp3", data, size}, {"in.ogg", nullptr, 0}, {"in.au", nullptr, 0}});
    gManager->LoadSound(1, "in");
    gManager->ReleaseSound(1);
    return 0;
}
