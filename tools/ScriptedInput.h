#pragma once
// A person's mouse and keyboard as desktop events for the game's window, pushed into SDL's
// event queue at the fixed updates they are due, so that they take the application's whole
// input path. A script (the soak host's player, the demo test's player) begins an act at an
// update, adds its gestures, which go out two updates apart, and sends what is due once per
// update.

#include "framework/graphics/Geometry.h"
#include "platform/win32/Window.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Zest {
class Widget;
}

class ScriptedInput {
public:
    // The gestures that follow go to the window, the first at the update given.
    void Begin(int32_t update, Win32::HWND window);
    // The pointer comes from a little aside onto the widget's centre, as a hand does, so that
    // the widget sees it arrive; a press and a release there.
    void ClickOn(const Zest::Widget& widget);
    // A press on the first point, a move onto each of the others in turn and the release on
    // the last: the pressed widget sees a drag at every point.
    void Drag(const std::vector<Zest::Point>& points);
    // The key pressed and released.
    void Key(SDL_Keycode key);
    void Type(const std::string& text);
    void CloseWindow();

    // Pushes every event due by the update; true while events wait for a later one.
    bool SendDue(int32_t update);
    // The update after the last event scheduled.
    int32_t End() const { return mNextEventAt; }
    void Clear() { mPending.clear(); }

private:
    static constexpr int32_t kGap = 2;

    void MoveTo(int x, int y);
    void Button(bool down, int x, int y);
    void Schedule(SDL_Event event);

    std::multimap<int32_t, SDL_Event> mPending;
    int32_t mNextEventAt = 0;
    uint32_t mWindowId = 0;
};
