/*
 * Queues synthetic SDL events in a multimap keyed by the update at which each is due. Every
 * gesture builds its events and passes them to Schedule, which stamps them with mNextEventAt and
 * then advances it by kGap. The events of a script therefore go out two updates apart, in call
 * order. Begin sets the first update and resolves the target window's ID, so it must come before
 * the gestures. SendDue then pushes everything whose update has arrived.
 */
#include "tools/ScriptedInput.h"

#include "framework/widgets/Widget.h"
#include "platform/win32/WindowSystem.h"

void ScriptedInput::Begin(const int32_t update, const Win32::HWND window)
{
    mNextEventAt = update;
    const Win32::Window* const found = Win32::WindowSystem::Find(window);
    // 0 when the handle is unknown or the window has no SDL window.
    mWindowId = found != nullptr && found->sdlWindow != nullptr ? SDL_GetWindowID(found->sdlWindow) : 0;
}

void ScriptedInput::Schedule(SDL_Event event)
{
    // A multimap keeps events with equal keys in insertion order, so two acts begun at the same
    // update still interleave predictably.
    mPending.emplace(mNextEventAt, event);
    // For example, Begin(100) then ClickOn schedules moves at 100 and 102, the press at 104 and
    // the release at 106; End() then gives 108.
    mNextEventAt += kGap;
}

bool ScriptedInput::SendDue(const int32_t update)
{
    while (!mPending.empty() && mPending.begin()->first <= update) {
        // SDL copies the pushed event, so the entry can be erased straight after.
        SDL_PushEvent(&mPending.begin()->second);
        mPending.erase(mPending.begin());
    }
    return !mPending.empty();
}

void ScriptedInput::MoveTo(const int x, const int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = mWindowId;
    event.motion.x = x;
    event.motion.y = y;
    Schedule(event);
}

void ScriptedInput::Button(const bool down, const int x, const int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = mWindowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    Schedule(event);
}

void ScriptedInput::ClickOn(const Zest::Widget& widget)
{
    const Zest::Point at = widget.GetAbsPos();
    // A widget 41 wide at x 10 gives a centre of 10 + 20 = 30.
    const int x = at.mX + widget.mWidth / 2;
    const int y = at.mY + widget.mHeight / 2;
    MoveTo(x - 3, y - 2);
    MoveTo(x, y);
    Button(true, x, y);
    Button(false, x, y);
}

void ScriptedInput::Drag(const std::vector<Zest::Point>& points)
{
    MoveTo(points.front().mX, points.front().mY);
    Button(true, points.front().mX, points.front().mY);
    for (size_t index = 1; index < points.size(); ++index)
        MoveTo(points[index].mX, points[index].mY);
    Button(false, points.back().mX, points.back().mY);
}

void ScriptedInput::Key(const SDL_Keycode key)
{
    // The press and the release are separate events, one gap apart.
    for (const bool down : {true, false}) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = mWindowId;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        Schedule(event);
    }
}

void ScriptedInput::Type(const std::string& text)
{
    for (const char c : text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = mWindowId;
        // Each character goes as its own event; the zeroed rest of the buffer terminates it.
        event.text.text[0] = c;
        Schedule(event);
    }
}

void ScriptedInput::CloseWindow()
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = mWindowId;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    Schedule(event);
}
