#pragma once
// The playback tools' windows and the arithmetic behind them: the list of the demo's
// markers that still lie ahead, and the jump to a time before the demo's end. A window is
// built from the framework's widgets inside a widget manager of its own, never in the
// replayed game's tree, so that opening, using and closing it cannot change the replay.
// The application runs the window's modal loop (ZestAppDemoTools.cpp) and feeds it the
// live input.
//
// Times in the tools count down: a time t stands for the position t before the end of the
// demo.

#include "framework/graphics/Geometry.h"
#include "framework/widgets/Listeners.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zest {

class AppInterface;
class ButtonWidget;
class Dialog;
class EditWidget;
class Font;
class Image;
class ListWidget;
class ScrollbarWidget;
class WidgetManager;
struct DemoMarker;

// A jump entry's seconds are held within this, so that no later arithmetic overflows.
constexpr int64_t kMaxJumpSeconds = INT32_MAX;

// "name (hh:mm:ss)": the marker's name and how long before the demo's end it stands.
std::string MarkerListLine(const DemoMarker& marker, int32_t demoLength, int32_t frameTimeMs);
// The seconds of an entry such as "1:30": split at ':', each field read as a number (its
// leading digits, after an optional sign; none reads as 0) and added to the total so far
// times 60. Fields and total are clamped to +-kMaxJumpSeconds.
int64_t ParseJumpSeconds(const std::string& text);
// The update that many seconds before the demo's end, within the range of an update number.
int32_t JumpTargetUpdate(int64_t seconds, int32_t demoLength, int32_t frameTimeMs);

class DemoToolWindow : public ButtonListener, public DialogListener, public ListListener {
public:
    enum class Outcome { Open, Cancelled, Accepted };

    // One line of the marker list and the update a double click on it jumps to.
    struct MarkerLine {
        std::string mText;
        int32_t mUpdate = 0;
    };

    // The tool's manager maps the mouse as the game's does (the same rectangles), so that
    // positions mapped for the game land on the tool's widgets.
    static std::unique_ptr<DemoToolWindow> MakeMarkerList(AppInterface* app, const Rect& dest, const Rect& source,
                                                          const std::vector<MarkerLine>& lines);
    // The entry starts with that text, selected.
    static std::unique_ptr<DemoToolWindow> MakeJumpDialog(AppInterface* app, const Rect& dest, const Rect& source,
                                                          const std::string& text);
    ~DemoToolWindow() override;
    DemoToolWindow(const DemoToolWindow&) = delete;
    DemoToolWindow& operator=(const DemoToolWindow&) = delete;

    // Where the middle of a marker list line lies in the manager's coordinates.
    static Point MarkerLineCenter(AppInterface* app, const Rect& dest, int index);

    WidgetManager& Manager() { return *mManager; }
    // Escape cancels and Enter accepts the jump dialog; every other key reaches the widgets.
    void KeyDown(int keyCode);
    // One fixed tick of the tool's own widgets (the entry's blinking cursor).
    void Update();
    // Draws the whole window onto the screen image over what it holds.
    void Draw(Image* screen);
    void Cancel();

    Outcome GetOutcome() const { return mOutcome; }
    // Accepted marker list: the update of the line double-clicked.
    int32_t GetChosenUpdate() const { return mChosenUpdate; }
    // Accepted jump dialog: the text entered.
    std::string GetEnteredText() const;

    void ButtonClick(int id) override;
    void DialogButtonClick(int dialogId, int buttonId) override;
    void ListClicked(int listId, int index, int clickCount) override;

private:
    DemoToolWindow(AppInterface* app, const Rect& dest, const Rect& source, const std::string& title, int buttonMode,
                   int height);

    std::unique_ptr<Font> mFont;
    std::unique_ptr<WidgetManager> mManager;
    std::unique_ptr<Dialog> mFrame;
    std::unique_ptr<ButtonWidget> mCloseBox;
    std::unique_ptr<ListWidget> mList;
    std::unique_ptr<ScrollbarWidget> mScrollbar;
    std::unique_ptr<EditWidget> mEntry;
    std::vector<int32_t> mLineUpdates;
    Outcome mOutcome = Outcome::Open;
    int32_t mChosenUpdate = 0;
};

} // namespace Zest
