// A display connection that ends under the running program: the X server ends, or the
// session is logged out. Xlib's own handler would call exit() from inside the event pump,
// running static destructors while the program's other threads still run. Here the
// program's handler stores what it must on the thread that pumps the windows' events, and
// the process then ends at once, without destructors, with the status a close gives.

#include "platform/win32/Window.h"

#include "platform/win32/WindowSystem.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace Win32 {
namespace {

// What a close ends the program with.
constexpr int kClosedStatus = 0;
// How long a thread other than the event pump's waits for that thread to meet the loss too
// and store; a pump that never comes ends the process without the store.
constexpr std::chrono::seconds kPumpWait{10};

std::atomic<DisplayLostHandler> gHandler{nullptr};
std::atomic<void*> gContext{nullptr};
std::atomic<bool> gStoring{false};

[[noreturn]] void EndProcess()
{
    std::fflush(nullptr);
    _exit(kClosedStatus);
}

// Xlib calls this on the thread whose call found the connection broken; it must not return.
int OnDisplayLost(Display*)
{
    if (!WindowSystem::IsVideoThread()) {
        std::this_thread::sleep_for(kPumpWait);
        std::fprintf(stderr, "The display connection was lost and the events were not pumped: nothing was stored.\n");
        EndProcess();
    }
    // A call to the display from the handler itself finds it broken again: what was stored
    // by then stays stored.
    if (gStoring.exchange(true))
        EndProcess();
    std::fprintf(stderr, "The display connection was lost: the running game is stored and the program ends.\n");
    if (const DisplayLostHandler handler = gHandler.load())
        handler(gContext.load());
    EndProcess();
}

} // namespace

void SetDisplayLostHandler(const DisplayLostHandler handler, void* const context)
{
    gContext = context;
    gHandler = handler;
}

namespace WindowSystem {

void WatchDisplayConnection()
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0)
        XSetIOErrorHandler(&OnDisplayLost);
}

} // namespace WindowSystem
} // namespace Win32
