/*
 * Builds the demo tools' two windows, a marker list and a jump-to-time entry, and holds the
 * arithmetic behind them. Each window is a Dialog frame inside its own WidgetManager, which this
 * object feeds keys, updates and drawing. The window listens to its own dialog, close box and
 * list, and turns their clicks and keys into mOutcome, which starts as Open. Free functions turn
 * markers into lines showing the time left before the demo's end, parse an "h:m:s" entry into
 * seconds, and turn those seconds back into an update number.
 */
#include "framework/app/DemoToolWindow.h"

#include "framework/app/ZestAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/Messages.h"

#include <algorithm>
#include <cstdio>

namespace Zest {
namespace {

// The window's layout, in pixels: the content sits this far inside the window's edges (the
// frame is drawn 12 inside them), with gaps between the title, the content and the buttons.
constexpr int kMargin = 20;
constexpr int kGap = 8;
constexpr int kWindowWidth = 300;
constexpr int kMarkerListHeight = 330;
// How far a window stays inside the game's area on each side.
constexpr int kScreenMargin = 8;
constexpr int kScrollbarWidth = 16;
// ListWidget draws its lines this far inside its edges.
constexpr int kListInset = 4;

constexpr int kButtonHeight = 24;
// The settings store keeps the jump entry with its terminating zero in 500 bytes.
constexpr int kMaxJumpEntryChars = 499;
constexpr int kCloseBoxId = 1;

std::unique_ptr<Font> MakeToolFont(AppInterface* const app) { return std::make_unique<SysFont>(app, "Tahoma", 8); }

// On a narrow game area the window shrinks so that kScreenMargin stays free on both sides: an area
// 200 pixels wide gives a 184-pixel window.
int WindowWidth(const Rect& dest) { return std::min(kWindowWidth, dest.mWidth - 2 * kScreenMargin); }

// The list window's height is limited the same way, by the area's height.
int MarkerListHeight(const Rect& dest) { return std::min(kMarkerListHeight, dest.mHeight - 2 * kScreenMargin); }

// Where the window's content starts below its top edge: under the title line.
int ContentTop(const Font& font) { return kMargin + font.GetHeight() + kGap; }

// The window centred in the game's area.
Point WindowPosition(const Rect& dest, const int width, const int height)
{
    return {dest.mX + (dest.mWidth - width) / 2, dest.mY + (dest.mHeight - height) / 2};
}

// The list inside the marker list window.
Rect MarkerListRect(const Font& font, const int windowWidth, const int windowHeight)
{
    const int top = ContentTop(font);
    // The list fills the content below the title, kMargin in from the left, right and bottom. With
    // a 13-pixel font, top is 20 + 13 + 8 = 41, so a 300 × 330 window gives a 260 × 269 list.
    return Rect(kMargin, top, windowWidth - 2 * kMargin, windowHeight - top - kMargin);
}

int64_t ClampSeconds(const int64_t seconds) { return std::clamp(seconds, -kMaxJumpSeconds, kMaxJumpSeconds); }

// A field's number: its leading digits after optional spaces and a sign, as a C
// conversion reads them, held within the clamp.
int64_t ReadJumpField(const std::string& text, size_t begin, const size_t end)
{
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    int64_t value = 0;
    // Parsing stops at the first non-digit, so "12abc" reads 12 and a blank field reads 0. Capping
    // the value at every step keeps it from overflowing however many digits follow.
    for (; begin < end && text[begin] >= '0' && text[begin] <= '9'; ++begin)
        value = std::min(value * 10 + (text[begin] - '0'), kMaxJumpSeconds);
    return negative ? -value : value;
}

} // namespace

std::string MarkerListLine(const DemoMarker& marker, const int32_t demoLength, const int32_t frameTimeMs)
{
    const int64_t updatesBeforeEnd = static_cast<int64_t>(demoLength) - marker.mUpdate;
    // Markers at or past the demo's end show zero rather than a negative time. Example: length
    // 6000, a marker at 3000 and 20 ms frames give 60 s, shown as " (00:01:00)".
    const int64_t seconds = std::max<int64_t>(0, updatesBeforeEnd * frameTimeMs / 1000);
    char times[64];
    std::snprintf(times, sizeof(times), " (%02lld:%02lld:%02lld)", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return marker.mName + times;
}

int64_t ParseJumpSeconds(const std::string& text)
{
    int64_t total = 0;
    size_t begin = 0;
    // Each colon multiplies the total so far by sixty before the next field is added. So "1:02:03"
    // gives (1·60 + 2)·60 + 3 = 3723, "90" alone gives 90, and any number of fields is accepted.
    for (;;) {
        const size_t colon = text.find(':', begin);
        const size_t end = colon == std::string::npos ? text.size() : colon;
        // Both terms are within the clamp, so the sum stays far from the type's limits.
        total = ClampSeconds(total * 60 + ReadJumpField(text, begin, end));
        if (colon == std::string::npos)
            return total;
        begin = colon + 1;
    }
}

int32_t JumpTargetUpdate(const int64_t seconds, const int32_t demoLength, const int32_t frameTimeMs)
{
    // A zero frame time cannot divide; one millisecond per update is the shortest there is.
    const int64_t frameTime = std::max(frameTimeMs, 1);
    // The target lies that many seconds, plus one, before the demo's end. Example: length 6000, 20
    // ms frames and 60 s give 6000 − 61000/20 = 2950. Large times give negative targets, which the
    // clamp below keeps within int32.
    const int64_t target = demoLength - (ClampSeconds(seconds) + 1) * 1000 / frameTime;
    return static_cast<int32_t>(std::clamp<int64_t>(target, INT32_MIN, INT32_MAX));
}

DemoToolWindow::DemoToolWindow(AppInterface* const app, const Rect& dest, const Rect& source,
                               const std::string& title, const int buttonMode, const int height)
    : mFont(MakeToolFont(app)), mManager(std::make_unique<WidgetManager>(app)),
      mFrame(std::make_unique<Dialog>(0, true, title, "", "", buttonMode)),
      mCloseBox(std::make_unique<ButtonWidget>(kCloseBoxId, this))
{
    mManager->SetMouseRects(dest, source);
    // The dialog would report to the application, which must never hear of the tool.
    mFrame->mDialogListener = this;
    mFrame->SetHeaderFont(mFont.get());
    mFrame->SetButtonFont(mFont.get());
    mFrame->mContentInsets = {kMargin, kMargin, kMargin, kMargin};
    mFrame->mButtonHeight = kButtonHeight;
    const int width = WindowWidth(dest);
    const Point position = WindowPosition(dest, width, height);
    mFrame->Resize(position.mX, position.mY, width, height);

    // The close box is a square slightly taller than the font. It sits at the right end of the
    // title line, inside the content margin.
    const int closeSize = mFont->GetHeight() + 2;
    mCloseBox->mLabel = "x";
    mCloseBox->SetFont(mFont.get());
    mCloseBox->Resize(width - kMargin - closeSize, kMargin - 2, closeSize, closeSize);
    mFrame->AddWidget(mCloseBox.get());
    mManager->AddWidget(mFrame.get());
}

// The manager is emptied here, before the unique_ptr members that own the widgets are destroyed
// after this body.
DemoToolWindow::~DemoToolWindow() { mManager->RemoveAllWidgets(false, true); }

std::unique_ptr<DemoToolWindow> DemoToolWindow::MakeMarkerList(AppInterface* const app, const Rect& dest,
                                                               const Rect& source,
                                                               const std::vector<MarkerLine>& lines)
{
    std::unique_ptr<DemoToolWindow> window(
        new DemoToolWindow(app, dest, source, "Marker List", Dialog::BUTTONS_NONE, MarkerListHeight(dest)));
    const Rect listRect = MarkerListRect(*window->mFont, window->mFrame->mWidth, window->mFrame->mHeight);
    window->mList = std::make_unique<ListWidget>(0, window->mFont.get(), window.get());
    // The list and the scrollbar are linked in both directions: the scrollbar is built on the
    // list, and the list keeps the scrollbar.
    window->mScrollbar = std::make_unique<ScrollbarWidget>(0, window->mList.get());
    window->mList->mScrollbar = window->mScrollbar.get();
    // The list gives up its right-hand kScrollbarWidth pixels, and the scrollbar fills exactly
    // that strip.
    window->mList->Resize(listRect.mX, listRect.mY, listRect.mWidth - kScrollbarWidth, listRect.mHeight);
    window->mScrollbar->ResizeScrollbar(listRect.mX + listRect.mWidth - kScrollbarWidth, listRect.mY,
                                        kScrollbarWidth, listRect.mHeight);
    window->mFrame->AddWidget(window->mList.get());
    window->mFrame->AddWidget(window->mScrollbar.get());
    for (const MarkerLine& line : lines) {
        window->mList->AddLine(line.mText, false);
        // mLineUpdates runs parallel to the list's lines, so an index clicked in ListClicked maps
        // straight to its update.
        window->mLineUpdates.push_back(line.mUpdate);
    }
    return window;
}

std::unique_ptr<DemoToolWindow> DemoToolWindow::MakeJumpDialog(AppInterface* const app, const Rect& dest,
                                                               const Rect& source, const std::string& text)
{
    // This separate font, with the same face and size as the window's own, sizes the window before
    // the constructor builds that font.
    std::unique_ptr<Font> font = MakeToolFont(app);
    const int entryHeight = font->GetHeight() + 2 * EditWidget::kTextInset;
    // The height stacks the title area, the entry, a gap, the button row and the bottom margin.
    const int height = ContentTop(*font) + entryHeight + kGap + kButtonHeight + kMargin;
    std::unique_ptr<DemoToolWindow> window(
        new DemoToolWindow(app, dest, source, "Jump To Time", Dialog::BUTTONS_OK_CANCEL, height));
    window->mFrame->mYesButton->mLabel = "Ok";
    window->mFrame->mNoButton->mLabel = "Cancel";
    // The entry reports to no listener; its text is read through GetEnteredText.
    window->mEntry = std::make_unique<EditWidget>(0, nullptr);
    window->mEntry->SetFont(window->mFont.get());
    window->mEntry->mMaxChars = kMaxJumpEntryChars;
    window->mEntry->Resize(kMargin, ContentTop(*font), window->mFrame->mWidth - 2 * kMargin, entryHeight);
    window->mFrame->AddWidget(window->mEntry.get());
    // Text longer than the entry allows is cut to the same limit before it is shown.
    window->mEntry->SetText(text.substr(0, kMaxJumpEntryChars));
    // Focus lets typed keys, passed on by KeyDown, go straight into the entry.
    window->mManager->SetFocus(window->mEntry.get());
    return window;
}

// Repeats the marker list's layout without building a window, giving the screen point at the
// middle of a line's text. The index counts from the list's top, with no scrolling taken into
// account.
Point DemoToolWindow::MarkerLineCenter(AppInterface* const app, const Rect& dest, const int index)
{
    const std::unique_ptr<Font> font = MakeToolFont(app);
    const int width = WindowWidth(dest);
    const int height = MarkerListHeight(dest);
    const Point window = WindowPosition(dest, width, height);
    const Rect list = MarkerListRect(*font, width, height);
    const int lineHeight = font->GetHeight();
    return {window.mX + list.mX + (list.mWidth - kScrollbarWidth) / 2,
            window.mY + list.mY + kListInset + index * lineHeight + lineHeight / 2};
}

void DemoToolWindow::KeyDown(const int keyCode)
{
    // Escape cancels either window, and Return accepts only in the jump dialog, the window that
    // has an entry. Every other key goes to the manager.
    if (keyCode == Win32::VK_ESCAPE)
        Cancel();
    else if (keyCode == Win32::VK_RETURN && mEntry != nullptr)
        mOutcome = Outcome::Accepted;
    else
        mManager->KeyDown(keyCode);
}

void DemoToolWindow::Update() { mManager->UpdateFrame(); }

void DemoToolWindow::Draw(Image* const screen)
{
    mManager->mScreenImage = screen;
    // The background under the window was put back, so all of the window is drawn again.
    mManager->MarkAllDirty();
    mManager->DrawScreen();
}

void DemoToolWindow::Cancel()
{
    // An outcome that is already decided stays as it is.
    if (mOutcome == Outcome::Open)
        mOutcome = Outcome::Cancelled;
}

// The marker list has no entry, so it gives an empty string.
std::string DemoToolWindow::GetEnteredText() const { return mEntry != nullptr ? mEntry->mString : ""; }

void DemoToolWindow::ButtonClick(const int id)
{
    if (id == kCloseBoxId)
        Cancel();
}

void DemoToolWindow::DialogButtonClick(const int dialogId, const int buttonId)
{
    // Once an outcome is set, later button clicks cannot change it. Any button other than yes
    // counts as cancel.
    if (mOutcome != Outcome::Open)
        return;
    mOutcome = buttonId == Dialog::kYesButtonId ? Outcome::Accepted : Outcome::Cancelled;
}

void DemoToolWindow::ListClicked(const int listId, const int index, const int clickCount)
{
    // Clicks outside the lines, such as below the last one, are ignored.
    if (index < 0 || index >= static_cast<int>(mLineUpdates.size()))
        return;
    mList->SetSelect(index);
    // A single click only selects a line. A double click takes that marker's update and accepts.
    if (clickCount == 2 && mOutcome == Outcome::Open) {
        mChosenUpdate = mLineUpdates[static_cast<size_t>(index)];
        mOutcome = Outcome::Accepted;
    }
}

} // namespace Zest
