/*
 * Builds and drives the main menu. The constructor pairs each label key with an action by index.
 * AddedToManager turns every label with text into a centred column of large buttons and adds the
 * change-profile button. Update runs the profile check until a profile is current. Each screen
 * opened from here calls DisableItems first, and the way back calls EnableItems, so the buttons
 * stay hidden while something else is up. The high-score table and the game selection are held in
 * their own fields, and one release path each serves both leaving the manager and destruction.
 */
#include "game/screens/MainMenu.h"

#include "framework/app/common/Assert.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/model/GameOptions.h"
#include "game/model/PlayerProfile.h"
#include "game/resources/Res.h"
#include "game/screens/MenuServices.h"
#include "game/model/StringTable.h"
#include "game/screens/DialogParts.h"
#include "game/screens/HighScoresDisplayWidget.h"
#include "game/screens/ProfileHost.h"
#include "game/screens/RightsNotice.h"
#include "game/screens/ScreenNavigationHost.h"
#include "game/screens/SelectGameMenu.h"
#include "game/screens/TextStyleHost.h"

namespace {

// The index order sets both the button order down the screen and the action each button gets, so
// the index constants below must match it.
const char* const kLabelKeys[] = {
    "BTN_START_ADVENTURE", "BTN_VIEWMYAWARDS", "BTN_OPTIONS", "BTN_HOWTOPLAY", "BTN_SCORELIST", "BTN_QUITGAME",
};
constexpr size_t kStartAdventureIndex = 0;
constexpr size_t kViewAwardsIndex = 1;
constexpr size_t kOptionsIndex = 2;
constexpr size_t kHowToPlayIndex = 3;
constexpr size_t kScoreListIndex = 4;
constexpr size_t kQuitIndex = 5;
const char* const kChangeProfileKey = "BTN_CHANGE_PROFILE";
const char* const kWelcomeKey = "LABEL_WELCOME";

constexpr int32_t kLargeButtonLabelY = 23;
constexpr int32_t kChangeProfileLabelY = 15;
constexpr int32_t kChangeProfileLineSpacing = 12;

// The foot of the screen: the notice centred, the version right-aligned below it.
const Zest::Color kFootTextColor(216, 205, 144);
constexpr int32_t kNoticeX = 1;
constexpr int32_t kNoticeBaseline = 591;
constexpr int32_t kVersionBaseline = 595;

// The welcome panel on the left: "Welcome," and the name under it.
const Zest::Color kWelcomeColor(108, 102, 72);
constexpr int32_t kWelcomeX = 20;
constexpr int32_t kWelcomeWidth = 140;
constexpr int32_t kWelcomeBaseline = 280;
constexpr int32_t kNameBaseline = 300;

using DialogParts::kScreenHeight;
using DialogParts::kScreenWidth;

} // namespace

MainMenu::MainMenu(ProfileHost* const profiles, ScreenNavigationHost* const navigation,
                   const TextStyleHost* const textStyle, const HabitatIndexHost* const habitats)
    : mProfiles(profiles), mNavigation(navigation), mTextStyle(textStyle), mHabitats(habitats)
{
    // An empty label here means that row gets no button in CreateLargeButtons.
    for (const char* const key : kLabelKeys)
        mLabels.push_back(GetGameString(key));
    // Sized to the labels, so mActions[i] exists for every i that CreateLargeButtons visits.
    mActions.resize(mLabels.size());
    mActions[kStartAdventureIndex] = MenuItem::Action(this, &MainMenu::OnStartAdventure);
    mActions[kViewAwardsIndex] = MenuItem::Action(this, &MainMenu::OnViewAwards);
    mActions[kOptionsIndex] = MenuItem::Action(this, &MainMenu::OnOptions);
    mActions[kHowToPlayIndex] = MenuItem::Action(this, &MainMenu::OnHowToPlay);
    mActions[kScoreListIndex] = MenuItem::Action(this, &MainMenu::ShowHighScores);
    mActions[kQuitIndex] = MenuItem::Action(this, &MainMenu::OnQuitGame);
}

MainMenu::~MainMenu()
{
    // After RemovedFromManager these fields are already null, so both calls return at once and
    // nothing is released twice.
    ReleaseHighScores();
    ReleaseSelectGameMenu();
}

void MainMenu::AddedToManager(Zest::WidgetManager* const manager)
{
    // The base joins first; the buttons are then made and added to mWidgetManager as widgets of
    // their own.
    BasicMenu::AddedToManager(manager);
    CreateLargeButtons();
    CreateChangeProfileButton();
    // Hidden at once, so nothing can be clicked before Update's profile check has found someone to
    // play as.
    if (mProfiles->GetCurrentProfile() == nullptr)
        DisableItems();
}

void MainMenu::RemovedFromManager(Zest::WidgetManager* const manager)
{
    // The base takes the buttons out along with mItems; the table and the selection are separate
    // widgets and need their own release.
    BasicMenu::RemovedFromManager(manager);
    ReleaseHighScores();
    ReleaseSelectGameMenu();
}

void MainMenu::ReleaseHighScores()
{
    if (mHighScores == nullptr)
        return;
    ReleaseWidget(mHighScores);
    // Nulling the field lets ShowHighScores open a new table later and keeps a later release from
    // touching this one again.
    mHighScores = nullptr;
}

void MainMenu::ReleaseSelectGameMenu()
{
    if (mSelectGameMenu == nullptr)
        return;
    ReleaseWidget(mSelectGameMenu);
    mSelectGameMenu = nullptr;
}

void MainMenu::SetUpButton(MenuItem& button, const std::string& label, const int32_t labelY) const
{
    button.mFont = FONT_IN_GAME_LABELS;
    button.mLabel = label;
    // 0 centres the label, as on every button of this menu.
    button.mLabelJustification = 0;
    button.SetLabelY(labelY);
    button.SetLabelColor(mTextStyle->GetTextColor());
    button.SetLabelOverColor(mTextStyle->GetHighlightTextColor());
    // Sounds come with the first EnableItems.
    button.mAlpha = 0.0f;
    button.mFadeState = FADE_IN;
}

void MainMenu::AddButton(MenuItem* const button)
{
    // DisableItems and EnableItems walk mItems, so a button is hidden and shown with the others
    // only if it was added here.
    mItems.push_back(button);
    mWidgetManager->AddWidget(button);
}

void MainMenu::CreateLargeButtons()
{
    const int32_t width = IMAGE_GAME_BUTTON_LARGE->GetWidth();
    const int32_t height = IMAGE_GAME_BUTTON_LARGE->GetHeight();
    int32_t row = 0;
    for (size_t i = 0; i < mLabels.size(); ++i) {
        // A label without text gets no button, and the rows below close up.
        if (mLabels[i].empty())
            continue;
        auto* const button = new MenuItem();
        button->Resize(0, 0, width, height);
        // The buttons are centred across the screen, and the row number, not i, sets the height.
        // With the second label empty, the third button takes the second row, at kFirstRowY plus
        // one button height.
        button->Move((kScreenWidth - width) / 2, kFirstRowY + row * height);
        SetUpButton(*button, mLabels[i], kLargeButtonLabelY);
        button->SetImage(IMAGE_GAME_BUTTON_LARGE);
        button->SetOverImage(IMAGE_GAME_BUTTON_LARGE_OVER);
        // Every label that gets a button needs an action; the constructor sets all six.
        ZEST_ASSERT(mActions[i]);
        button->mAction = mActions[i];
        // The last button leaves the game: its picture points the other way.
        if (i == mLabels.size() - 1)
            button->mScaleX = -1.0f;
        AddButton(button);
        // The row grows only when a button is made, so skipped labels leave no gap.
        ++row;
    }
}

void MainMenu::CreateChangeProfileButton()
{
    auto* const button = new MenuItem();
    // Narrower than IMAGE_MENU_NEW_PLAYER by kChangeProfileNarrowing, and IsLargeButton relies on
    // that width. This button gets no picture.
    button->Resize(0, 0, IMAGE_MENU_NEW_PLAYER->GetWidth() - kChangeProfileNarrowing,
                   IMAGE_MENU_NEW_PLAYER->GetHeight());
    button->Move(kChangeProfileX, kChangeProfileY);
    SetUpButton(*button, GetGameString(kChangeProfileKey), kChangeProfileLabelY);
    // Set after SetUpButton, so it overrides the shared font; this small button also gets its own
    // line spacing.
    button->mFont = FONT_LEGALS;
    button->mLabelLineSpacing = kChangeProfileLineSpacing;
    button->mAction = MenuItem::Action(this, &MainMenu::OnChangeProfile);
    AddButton(button);
}

bool MainMenu::IsLargeButton(const MenuItem& item)
{
    // A button counts as large when its width equals the large picture's, and only if that width
    // differs from the new-player picture's.
    return item.mWidth == IMAGE_GAME_BUTTON_LARGE->GetWidth() && item.mWidth != IMAGE_MENU_NEW_PLAYER->GetWidth();
}

void MainMenu::DisableItems()
{
    for (MenuItem* const item : mItems) {
        if (item == nullptr)
            continue;
        // Taking away the pictures and sounds as well as hiding the button keeps it from being
        // drawn or heard. EnableItems restores them.
        item->SetImage(nullptr);
        item->SetOverImage(nullptr);
        item->mVisible = false;
        item->mClickSound = -1;
        item->mHoverSound = -1;
    }
}

void MainMenu::EnableItems()
{
    for (MenuItem* const item : mItems) {
        if (item == nullptr)
            continue;
        // Only large buttons get pictures back, because the change-profile button never had any.
        if (IsLargeButton(*item)) {
            item->SetImage(IMAGE_GAME_BUTTON_LARGE);
            item->SetOverImage(IMAGE_GAME_BUTTON_LARGE_OVER);
        }
        item->mVisible = true;
        // Every show fades in from transparent, even for a button that was already visible.
        item->mAlpha = 0.0f;
        item->mFadeState = FADE_IN;
        item->mClickSound = SOUND_BUTTON_ACTION;
        item->mHoverSound = SOUND_BUTTON_ROLLOVER;
    }
}

void MainMenu::Reactivate() { EnableItems(); }

void MainMenu::Update()
{
    // The check runs only while the menu is shown, no profile is current, the fade-in has reached
    // full alpha (mAlpha truncated to 255) and the name entry is not yet open.
    if (mMenuState != MENU_SHOWN || mProfiles->GetCurrentProfile() != nullptr || static_cast<int32_t>(mAlpha) != 255 ||
        mNavigation->IsPlayerNameEntryOpen())
        return;
    // The file is read once per run. Without one, or when it leaves no profile current (it
    // holds none), there is nobody to play as: a name comes first.
    if (mProfiles->LoadProfiles() && mProfiles->GetCurrentProfile() != nullptr) {
        EnableItems();
        return;
    }
    // The buttons are hidden before the name entry opens. Once it is open, the early return above
    // stops further checks.
    DisableItems();
    mNavigation->ShowPlayerNameEntry();
}

void MainMenu::Draw(Zest::Graphics* const g)
{
    // The truncated alpha is applied to the background, the foot text and the welcome text, so the
    // whole screen fades together.
    const auto alpha = static_cast<int32_t>(mAlpha);
    g->SetColorizeImages(true);
    g->SetColor(Zest::Color(255, 255, 255, alpha));
    g->DrawImage(IMAGE_MENU_BACKGROUND, 0, 0);

    g->SetFont(FONT_LEGALS);
    g->SetColor(kFootTextColor.WithAlpha(alpha));
    // The last argument sets the alignment: 0 centres the notice across the screen width, and 1
    // right-aligns the version.
    g->WriteString(kRightsNotice, kNoticeX, kNoticeBaseline, kScreenWidth, 0);
    g->WriteString(mTextStyle->GetVersionText(), 0, kVersionBaseline, kScreenWidth, 1);

    // The welcome line and the name appear only while a profile is current.
    if (const PlayerProfile* const profile = mProfiles->GetCurrentProfile()) {
        g->SetFont(FONT_IN_GAME_LABELS);
        g->SetColor(kWelcomeColor.WithAlpha(alpha));
        g->WriteString(GetGameString(kWelcomeKey), kWelcomeX, kWelcomeBaseline, kWelcomeWidth, 0);
        g->WriteString(profile->mName, kWelcomeX, kNameBaseline, kWelcomeWidth, 0);
    }
    // The scan lines are deferred to the overlay pass at kScanLinePriority, so they land over the
    // menu's widgets.
    DeferOverlay(kScanLinePriority);
}

void MainMenu::DrawOverlay(Zest::Graphics* const g)
{
    if (!GameOptionsHolder::Instance().mScanLines || mNavigation->IsPlayerNameEntryOpen() ||
        mSelectGameMenu != nullptr)
        return;
    DialogParts::DrawScanLines(g, *this);
}

void MainMenu::ShowHighScores()
{
    // A second press while the table is open does nothing, so there is only ever one table.
    if (mHighScores != nullptr)
        return;
    DisableItems();
    mHighScores = new HighScoresDisplayWidget(this);
    const int32_t width = IMAGE_GAME_SUBMENU->GetWidth();
    const int32_t height = IMAGE_GAME_SUBMENU->GetHeight();
    // Centred, with half the spare width and height on each side of the submenu picture.
    mHighScores->Resize((kScreenWidth - width) / 2, (kScreenHeight - height) / 2, width, height);
    mHighScores->mAlpha = 0.0f;
    mHighScores->mFadeState = FADE_IN;
    // Added as its own top-level widget, not as a child of the menu. The pointer is kept for
    // CloseHighScores and the releases.
    mWidgetManager->AddWidget(mHighScores);
}

void MainMenu::CloseHighScores()
{
    // Once the menu has left the manager the table has already been released, so a late close does
    // nothing.
    if (mWidgetManager == nullptr || mHighScores == nullptr)
        return;
    EnableItems();
    ReleaseHighScores();
}

void MainMenu::OnChangeProfile()
{
    DisableItems();
    mNavigation->ShowSelectProfile();
}

void MainMenu::OpenSelectGameMenu()
{
    if (mSelectGameMenu != nullptr)
        return;
    DisableItems();
    // The selection gets the same hosts as the menu. Unlike the table, it is not set to fade in
    // here.
    mSelectGameMenu = new SelectGameMenu(mProfiles, mNavigation, mTextStyle, mHabitats);
    const int32_t width = IMAGE_GAME_SUBMENU->GetWidth();
    const int32_t height = IMAGE_GAME_SUBMENU->GetHeight();
    mSelectGameMenu->Resize((kScreenWidth - width) / 2, (kScreenHeight - height) / 2, width, height);
    mWidgetManager->AddWidget(mSelectGameMenu);
}

void MainMenu::CloseSelectGameMenu()
{
    if (mSelectGameMenu == nullptr)
        return;
    EnableItems();
    ReleaseSelectGameMenu();
}

void MainMenu::OnStartAdventure() { OpenSelectGameMenu(); }

// The awards screen lies over the menu, whose buttons stay as they are.
void MainMenu::OnViewAwards() { mNavigation->ShowAwardsScreen(-1); }

void MainMenu::OnOptions()
{
    DisableItems();
    mNavigation->ShowOptionsMenu();
}

void MainMenu::OnHowToPlay()
{
    DisableItems();
    mNavigation->ShowHowToPlay();
}

// Nothing is hidden or released here; the navigation host does the leaving.
void MainMenu::OnQuitGame() { mNavigation->QuitGame(); }
