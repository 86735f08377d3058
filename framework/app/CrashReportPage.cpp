/*
 * Builds the crash reporter's three windows as widget containers: the report page, with the report
 * in a scrolling list and one or two buttons; the details page, with a one-line entry; and the
 * progress page, with an animated waiting text. Each factory sets the fonts before adding widgets,
 * since AddButton and AddReportBox read mHeaderFont and mTextFont. The page owns its widgets
 * through unique_ptr members and registers them with AddWidget by raw pointer. Buttons report to
 * the caller's listener by id, and FindButton retrieves them by the same id. ReportPageAsText
 * gives the report page as plain text.
 */
#include "framework/app/CrashReportPage.h"

#include "framework/app/common/Assert.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"

#include <algorithm>
#include <iterator>

namespace Zest {
namespace {

// The system's dialog look: the button face, and the dark edge around a box.
const Color kFaceColor(212, 212, 212);
const Color kBoxEdge(128, 128, 128);
const Color kBoxInside(255, 255, 255);
const Color kText(0, 0, 0);

// The report and details windows.
constexpr int kPageWidth = 400;
constexpr int kPageHeight = 300;
// With 8-pixel margins on a 400x300 window: a header at y 8-92, the box at 92-260 and buttons at
// 268-292. The two half buttons span 8-196 and 204-392, leaving an 8-pixel gap.
const Rect kHeaderRect(8, 8, 384, 84);
const Rect kBoxRect(8, 92, 384, 168);
const Rect kLeftButtonRect(8, 268, 188, 24);
const Rect kRightButtonRect(204, 268, 188, 24);
const Rect kWholeRowButtonRect(8, 268, 384, 24);
// The progress window.
constexpr int kProgressWidth = 240;
constexpr int kProgressHeight = 64;
const Rect kProgressTextRect(24, 10, 224, 24);
const Rect kProgressAbortRect(72, 36, 96, 22);

const Point kReportWindowPosition{64, 64};
const Point kDetailsWindowPosition{80, 80};
const Point kProgressWindowPosition{64, 64};

constexpr int kScrollbarWidth = 16;
// The progress text gains one " ." per second and restarts after 10.
constexpr int kDotsPerRound = 10;

// DejaVu faces, which the system has, at the sizes of a system dialog's fonts: bold for the
// headers and buttons, a fixed-width face for the report, whose columns line up.
constexpr const char* kFontFace = "DejaVu Sans";
constexpr const char* kFixedFace = "DejaVu Sans Mono";
constexpr int kHeaderPoints = 9;
constexpr int kTextPoints = 8;
constexpr int kProgressPoints = 10;

// The box's inside, within its one-pixel edge.
Rect BoxInside() { return Rect(kBoxRect.mX + 1, kBoxRect.mY + 1, kBoxRect.mWidth - 2, kBoxRect.mHeight - 2); }

} // namespace

std::string ReportPageAsText(const std::string& report, const bool offerSend)
{
    // CRs are dropped so that only LF ends lines. The report is followed by a blank line and the
    // bracketed button labels, with the send label only when sending is offered.
    std::string text = std::string(kReportPageTitle) + "\n" + kReportPageHeader + "\n\n";
    for (const char c : report) {
        if (c != '\r')
            text += c;
    }
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    text += "\n";
    if (offerSend)
        text += std::string("[") + kSendReportLabel + "] ";
    return text + "[" + kCloseNowLabel + "]\n";
}

CrashReportPage::CrashReportPage(const Kind kind, const std::string& title, const Point windowPosition,
                                 const int width, const int height)
    : mKind(kind), mTitle(title), mWindowPosition(windowPosition)
{
    Resize(0, 0, width, height);
}

// The destructor body runs before the member widgets are destroyed, so the page removes its
// widgets while they still exist.
CrashReportPage::~CrashReportPage() { RemoveAllWidgets(); }

std::unique_ptr<CrashReportPage> CrashReportPage::MakeReportPage(ButtonListener* const listener,
                                                                 const std::string& report, const bool offerSend)
{
    std::unique_ptr<CrashReportPage> page(
        new CrashReportPage(Kind::Report, kReportPageTitle, kReportWindowPosition, kPageWidth, kPageHeight));
    page->mHeader = kReportPageHeader;
    // The fonts must exist before AddReportBox and AddButton, which read them.
    page->mHeaderFont = std::make_unique<SysFont>(kFontFace, kHeaderPoints, true);
    page->mTextFont = std::make_unique<SysFont>(kFixedFace, kTextPoints);
    page->AddReportBox(report);
    if (offerSend) {
        page->AddButton(listener, kSendReportButton, kSendReportLabel, kLeftButtonRect);
        page->AddButton(listener, kCloseNowButton, kCloseNowLabel, kRightButtonRect);
    } else {
        page->AddButton(listener, kCloseNowButton, kCloseNowLabel, kWholeRowButtonRect);
    }
    return page;
}

std::unique_ptr<CrashReportPage> CrashReportPage::MakeDetailsPage(ButtonListener* const listener)
{
    std::unique_ptr<CrashReportPage> page(
        new CrashReportPage(Kind::Details, kDetailsPageTitle, kDetailsWindowPosition, kPageWidth, kPageHeight));
    page->mHeader = kDetailsPageHeader;
    page->mHeaderFont = std::make_unique<SysFont>(kFontFace, kHeaderPoints, true);
    page->mTextFont = std::make_unique<SysFont>(kFontFace, kTextPoints);

    // One line to type on, along the top of the white box; its own edge is hidden, so that
    // the box looks like one field.
    const Rect inside = BoxInside();
    page->mEntry = std::make_unique<EditWidget>(0, nullptr);
    page->mEntry->SetFont(page->mTextFont.get());
    page->mEntry->mMaxChars = kMaxUserTextChars;
    page->mEntry->SetColor(EditWidget::COLOR_OUTLINE, kBoxInside);
    // Example: the entry sits at the box's inner top-left, 382 wide, with a height of the font's
    // height plus the edit inset on each side.
    page->mEntry->Resize(inside.mX, inside.mY, inside.mWidth,
                         page->mTextFont->GetHeight() + 2 * EditWidget::kTextInset);
    page->AddWidget(page->mEntry.get());

    page->AddButton(listener, kContinueButton, "Continue", kLeftButtonRect);
    page->AddButton(listener, kAbortDetailsButton, "Abort", kRightButtonRect);
    return page;
}

std::unique_ptr<CrashReportPage> CrashReportPage::MakeProgressPage(ButtonListener* const listener)
{
    std::unique_ptr<CrashReportPage> page(new CrashReportPage(Kind::Progress, kProgressPageTitle,
                                                              kProgressWindowPosition, kProgressWidth,
                                                              kProgressHeight));
    page->mHeaderFont = std::make_unique<SysFont>(kFontFace, kProgressPoints, true);
    page->mTextFont = std::make_unique<SysFont>(kFontFace, kTextPoints);
    page->mProgressText = kProgressText;
    ButtonWidget* const abort = page->AddButton(listener, kAbortUploadButton, "Abort", kProgressAbortRect);
    abort->SetFont(page->mTextFont.get());
    return page;
}

ButtonWidget* CrashReportPage::AddButton(ButtonListener* const listener, const int id, const std::string& label,
                                         const Rect& rect)
{
    // Buttons fill the first empty slot of the fixed array; one more button than the array has
    // slots trips the assert.
    const auto free = std::find(std::begin(mButtons), std::end(mButtons), nullptr);
    ZEST_ASSERT(free != std::end(mButtons));
    *free = std::make_unique<ButtonWidget>(id, listener);
    ButtonWidget& button = **free;
    button.mLabel = label;
    // Buttons use the bold header font, except the progress page's Abort, which switches to the
    // text font afterwards.
    button.SetFont(mHeaderFont.get());
    button.SetColor(ButtonWidget::COLOR_BKG, kFaceColor);
    button.ResizeToRect(rect);
    AddWidget(&button);
    return &button;
}

void CrashReportPage::AddReportBox(const std::string& report)
{
    const Rect inside = BoxInside();
    mReportList = std::make_unique<ListWidget>(0, mTextFont.get(), nullptr);
    mReportScrollbar = std::make_unique<ScrollbarWidget>(0, mReportList.get());
    mReportList->mScrollbar = mReportScrollbar.get();
    // A text to read, not a list to choose from: no outline of its own (the box has one),
    // no hilite under the mouse and no hand cursor.
    mReportList->mDrawOutline = false;
    mReportList->mHandCursorOnHilite = false;
    mReportList->SetColor(ListWidget::COLOR_HILITE, kText);
    // The inside is 382x166 at (9, 93). The list takes the left 366 pixels, and the scrollbar
    // takes the 16 pixels at x 375.
    mReportList->Resize(inside.mX, inside.mY, inside.mWidth - kScrollbarWidth, inside.mHeight);
    mReportScrollbar->ResizeScrollbar(inside.mX + inside.mWidth - kScrollbarWidth, inside.mY, kScrollbarWidth,
                                      inside.mHeight);
    AddWidget(mReportList.get());
    AddWidget(mReportScrollbar.get());

    // The report is split at each CR LF; a trailing CR LF adds no empty last line. Example:
    // "a\r\nb\r\n" gives the lines "a" and "b", and text without a final line end keeps its last
    // piece.
    for (size_t start = 0; start < report.size();) {
        const size_t end = report.find("\r\n", start);
        if (end == std::string::npos) {
            mReportList->AddLine(report.substr(start), false);
            break;
        }
        mReportList->AddLine(report.substr(start, end - start), false);
        start = end + 2;
    }
}

ButtonWidget* CrashReportPage::FindButton(const int id) const
{
    for (const std::unique_ptr<ButtonWidget>& button : mButtons) {
        // Empty slots are skipped; the first button with the id is returned.
        if (button != nullptr && button->mId == id)
            return button.get();
    }
    return nullptr;
}

// Empty on pages without an entry field.
std::string CrashReportPage::GetUserText() const { return mEntry != nullptr ? mEntry->mString : std::string(); }

void CrashReportPage::SetSecondsWaited(const uint32_t seconds)
{
    ZEST_ASSERT(mKind == Kind::Progress);
    std::string text = kProgressText;
    // Example: 13 seconds gives 3 dots, and 20 gives none.
    for (uint32_t dot = 0; dot < seconds % kDotsPerRound; ++dot)
        text += " .";
    // MarkDirty runs only when the dots change, so an unchanged second causes no redraw.
    if (text == mProgressText)
        return;
    mProgressText = text;
    MarkDirty();
}

void CrashReportPage::Draw(Graphics* const g)
{
    g->SetColor(kFaceColor);
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(kText);
    g->SetFont(mHeaderFont.get());
    // The progress page has only its text to draw, with no header or box.
    if (mKind == Kind::Progress) {
        g->WriteWordWrapped(kProgressTextRect, mProgressText);
        return;
    }
    g->WriteWordWrapped(kHeaderRect, mHeader);
    g->SetColor(kBoxInside);
    g->FillRect(kBoxRect.mX, kBoxRect.mY, kBoxRect.mWidth, kBoxRect.mHeight);
    g->SetColor(kBoxEdge);
    // The edge is drawn one pixel in from the box's right and bottom, around the inside that
    // BoxInside gives the widgets.
    g->DrawRect(kBoxRect.mX, kBoxRect.mY, kBoxRect.mWidth - 1, kBoxRect.mHeight - 1);
}

} // namespace Zest
