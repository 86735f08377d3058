#pragma once
// The pages of the report run's window (CrashReportWindow.h), each a plain panel in the
// system's button face colour with its header drawn on it and the framework's widgets in
// front: the report with "Close Now" (and "Send Report" when reports can be sent), the
// details page that asks for the user's words, and the upload's progress. Positions and
// sizes are the window's client pixels; each page covers the whole client area.

#include "framework/graphics/Geometry.h"
#include "framework/widgets/Widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Zest {

class ButtonListener;
class ButtonWidget;
class EditWidget;
class Font;
class ListWidget;
class ScrollbarWidget;

constexpr const char* kReportPageTitle = "Fatal Error!";
constexpr const char* kReportPageHeader = "An unexpected error has occured!";
constexpr const char* kSendReportLabel = "Send Report";
constexpr const char* kCloseNowLabel = "Close Now";
constexpr const char* kDetailsPageTitle = "Error Details";
constexpr const char* kDetailsPageHeader =
    "Please help out by providing as much information as you can about this crash.";
constexpr const char* kProgressPageTitle = "Submitting Report";
constexpr const char* kProgressText = "Please Wait";

// What the report window shows, as text: its title, header, report and buttons, for a run
// without a display.
std::string ReportPageAsText(const std::string& report, bool offerSend);

class CrashReportPage : public Widget {
public:
    enum class Kind { Report, Details, Progress };
    // The buttons' ids, as the listener hears them.
    enum ButtonId {
        kSendReportButton = 1,
        kCloseNowButton,
        kContinueButton,
        kAbortDetailsButton,
        kAbortUploadButton,
    };
    // The most the user may type: the description is sent whole, within 8 KiB.
    static constexpr int kMaxUserTextChars = 8191;

    static std::unique_ptr<CrashReportPage> MakeReportPage(ButtonListener* listener, const std::string& report,
                                                           bool offerSend);
    static std::unique_ptr<CrashReportPage> MakeDetailsPage(ButtonListener* listener);
    static std::unique_ptr<CrashReportPage> MakeProgressPage(ButtonListener* listener);
    ~CrashReportPage() override;
    CrashReportPage(const CrashReportPage&) = delete;
    CrashReportPage& operator=(const CrashReportPage&) = delete;

    Kind GetKind() const { return mKind; }
    const std::string& GetTitle() const { return mTitle; }
    // Where the window's top-left corner goes on the desktop.
    Point GetWindowPosition() const { return mWindowPosition; }
    // The button of that id, or null when the page has none.
    ButtonWidget* FindButton(int id) const;
    // The details page's box for the user's words, which takes the focus; null elsewhere.
    EditWidget* GetEntry() const { return mEntry.get(); }
    std::string GetUserText() const;
    // The report page's lines and their scroll bar; null elsewhere.
    ListWidget* GetReportList() const { return mReportList.get(); }
    ScrollbarWidget* GetReportScrollbar() const { return mReportScrollbar.get(); }
    // The progress page's text: "Please Wait" and one " ." for each second of the ten
    // that the count has reached since its last multiple of ten.
    void SetSecondsWaited(uint32_t seconds);
    const std::string& GetProgressText() const { return mProgressText; }

    void Draw(Graphics* g) override;

private:
    CrashReportPage(Kind kind, const std::string& title, Point windowPosition, int width, int height);
    ButtonWidget* AddButton(ButtonListener* listener, int id, const std::string& label, const Rect& rect);
    void AddReportBox(const std::string& report);

    const Kind mKind;
    const std::string mTitle;
    const Point mWindowPosition;
    std::string mHeader;
    std::string mProgressText;
    std::unique_ptr<Font> mHeaderFont;
    std::unique_ptr<Font> mTextFont;
    std::unique_ptr<ButtonWidget> mButtons[2];
    std::unique_ptr<ListWidget> mReportList;
    std::unique_ptr<ScrollbarWidget> mReportScrollbar;
    std::unique_ptr<EditWidget> mEntry;
};

} // namespace Zest
