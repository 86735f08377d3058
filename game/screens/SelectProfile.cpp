/*
 * A modal dialog for choosing, deleting or creating a player profile, drawn over a shaded screen
 * on the submenu panel. When it is added to a widget manager it builds a centred list with a
 * scrollbar, fills the list from the ProfileHost, and adds three large buttons. The list and
 * scrollbar are released when the dialog leaves the manager and again in the destructor. Done
 * stores the selected row as the current profile and closes through the navigation host. Delete
 * removes the selected profile and refills the list.
 */
#include "game/screens/SelectProfile.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/MenuServices.h"
#include "game/resources/Res.h"
#include "game/model/StringTable.h"
#include "game/screens/DialogParts.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ProfileHost.h"
#include "game/screens/ScreenNavigationHost.h"
#include "game/screens/TextStyleHost.h"

namespace {

// String-table keys, resolved through GetGameString each time a label is drawn or built.
const char* const kTitleKey = "LABEL_SELECTPROFILE";
const char* const kDoneKey = "BTN_DONE";
const char* const kDeleteKey = "BTN_DELETE";
const char* const kCreateKey = "BTN_CREATENEWPROFILE";

// The list's colours, in the list's colour order: background, outline, a row's text, the
// text under the pointer, the selected row's bar and its text.
const int32_t kListColors[][3] = {
    {105, 80, 10}, {255, 155, 0}, {0, 0, 0}, {255, 155, 0}, {60, 18, 0}, {255, 155, 0},
};
// Assigned to the list's mLineAlign so that each row's text is centred.
constexpr int32_t kListCentred = 1;
// The list's size in pixels; its top lies kListTop below the dialog's top.
constexpr int32_t kListWidth = 200;
constexpr int32_t kListHeight = 140;
constexpr int32_t kListTop = 160;
// The scrollbar takes this width and stands flush against the list's right edge.
constexpr int32_t kScrollbarWidth = 15;

// The buttons' tops: Create new under the title, Delete and Done up from the panel's bottom.
constexpr int32_t kCreateTop = 95;
// Delete stands 50 pixels above Done (130 against 80), both measured up from the dialog's bottom
// edge.
constexpr int32_t kDeleteFromBottom = 130;
constexpr int32_t kDoneFromBottom = 80;

} // namespace

SelectProfile::SelectProfile(ProfileHost* const profiles, ScreenNavigationHost* const navigation,
                             const TextStyleHost* const textStyle)
    : mProfiles(profiles), mNavigation(navigation), mTextStyle(textStyle)
{
}

// Frees the list and scrollbar if the dialog is destroyed while still holding them.
SelectProfile::~SelectProfile() { ReleaseList(); }

// The base handling runs first; the list and buttons are then placed from mX, mY, mWidth and
// mHeight, so the dialog must already have its position and size.
void SelectProfile::AddedToManager(Zest::WidgetManager* const manager)
{
    Widget::AddedToManager(manager);
    CreateList();
    CreateButtons();
}

void SelectProfile::CreateList()
{
    // Releasing any earlier pair first means a repeated add does not leave a second list and
    // scrollbar in the manager.
    ReleaseList();
    mProfileList = new Zest::ListWidget(kListId, FONT_IN_GAME_LABELS, this);
    mProfileList->mLineAlign = kListCentred;
    mProfileList->mDrawOutline = true;
    mProfileList->mSelectBarOnHilite = true;
    // The count passed is the number of colour rows, six.
    mProfileList->SetColors(kListColors, static_cast<int>(std::size(kListColors)));
    // The scrollbar is built around the list, and the list is pointed back at it through
    // mScrollbar.
    mProfileScrollbar = new Zest::ScrollbarWidget(0, mProfileList);
    mProfileList->mScrollbar = mProfileScrollbar;

    // Centres the list horizontally; with mWidth 600, x is mX + (600 - 200) / 2 = mX + 200.
    mProfileList->Resize(mX + (mWidth - kListWidth) / 2, mY + kListTop, kListWidth, kListHeight);
    mProfileScrollbar->ResizeScrollbar(mProfileList->mX + mProfileList->mWidth, mProfileList->mY, kScrollbarWidth,
                                       mProfileList->mHeight);
    // Keeps the scrollbar shown even when every row fits.
    mProfileScrollbar->SetInvisIfNoScroll(false);
    mWidgetManager->AddWidget(mProfileList);
    mWidgetManager->AddWidget(mProfileScrollbar);
    RefreshList();
}

void SelectProfile::CreateButtons()
{
    // A single x centres the large button image across the dialog, and all three buttons share it.
    const int32_t x = mX + (mWidth - IMAGE_GAME_BUTTON_LARGE->GetWidth()) / 2;
    const Zest::Color text = mTextStyle->GetTextColor();
    const Zest::Color highlight = mTextStyle->GetHighlightTextColor();
    DialogParts::AddLargeButton(*this, x, mY + mHeight - kDoneFromBottom, GetGameString(kDoneKey), text, highlight,
                                MenuItem::Action(this, &SelectProfile::OnDone));
    MenuItem* const remove =
        DialogParts::AddLargeButton(*this, x, mY + mHeight - kDeleteFromBottom, GetGameString(kDeleteKey), text,
                                    highlight, MenuItem::Action(this, &SelectProfile::OnDelete));
    // Of the three buttons, only Delete gets an mScaleX of -1.
    remove->mScaleX = -1.0f;
    DialogParts::AddLargeButton(*this, x, mY + kCreateTop, GetGameString(kCreateKey), text, highlight,
                                MenuItem::Action(this, &SelectProfile::OnCreateNewProfile));
}

void SelectProfile::RemovedFromManager(Zest::WidgetManager* const manager)
{
    BasicMenu::RemovedFromManager(manager);
    // Runs after the base handling so the pair is released once the dialog is out of the manager.
    ReleaseList();
}

void SelectProfile::ReleaseList()
{
    // Each widget is released only if it exists; nulling both afterwards makes repeated calls
    // harmless.
    if (mProfileList != nullptr)
        ReleaseWidget(mProfileList);
    if (mProfileScrollbar != nullptr)
        ReleaseWidget(mProfileScrollbar);
    mProfileList = nullptr;
    mProfileScrollbar = nullptr;
}

void SelectProfile::Draw(Zest::Graphics* const g)
{
    // Shading comes first, then the panel image at (0, 0), then the title centred across the
    // dialog's width.
    DialogParts::ShadeScreen(g, *this);
    g->SetColor(Zest::Color::White);
    g->DrawImageAtFloat(IMAGE_GAME_SUBMENU, 0.0f, 0.0f);
    DialogParts::DrawTitle(g, GetGameString(kTitleKey), 0, DialogParts::kTitleBaseline, mWidth);
}

// Clicks on any other list are ignored, and the third argument is unused.
void SelectProfile::ListClicked(const int listId, const int index, int)
{
    if (listId == kListId && mProfileList != nullptr)
        mProfileList->SetSelect(index);
}

void SelectProfile::RefreshList()
{
    // Does nothing before CreateList has built the list.
    if (mProfileList == nullptr)
        return;
    mProfileList->RemoveAll();
    mProfiles->FillProfileList(mProfileList);
    // The first row is selected after every refill, including one that follows a deletion.
    mProfileList->SetSelect(0);
}

// The row's index is stored as the current profile, and the main menu's items are re-enabled only
// when a main menu exists.
void SelectProfile::OnDone()
{
    ScreenNavigationHost* const navigation = mNavigation;
    if (mProfileList != nullptr)
        mProfiles->SetCurrentProfileIndex(mProfileList->mSelectIndex);
    if (MainMenu* const menu = navigation->GetMainMenu())
        menu->EnableItems();
    // The dialog is deleted after this update, so nothing of it is touched past here.
    navigation->CloseSelectProfile();
}

void SelectProfile::OnDelete()
{
    if (mProfileList == nullptr)
        return;
    // The profile at the selected index is deleted, then RefreshList rebuilds the rows and moves
    // the selection back to row 0.
    mProfiles->DeleteProfile(mProfileList->mSelectIndex);
    RefreshList();
}

// Only opens the name entry screen; this dialog's list is not refreshed here.
void SelectProfile::OnCreateNewProfile() { mNavigation->ShowPlayerNameEntry(); }
