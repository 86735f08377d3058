/*
 * Start-adventure dialog for the current profile, offering Continue when the profile has a habitat
 * it can resume, plus New adventure and Back. Each button records a start mode, a habitat and
 * whether to start. Begin then closes the dialog through the main menu and, unless going back,
 * resets progress for a new game and starts the session. When progress exists, New adventure first
 * opens a full-screen confirmation, which this dialog creates, adds to the manager and releases on
 * close, removal or destruction.
 */
#include "game/screens/SelectGameMenu.h"

#include "framework/app/common/Assert.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/model/GameOptions.h"
#include "game/model/HabitatRegistry.h"
#include "game/model/PlayerProfile.h"
#include "game/resources/Res.h"
#include "game/model/StringTable.h"
#include "game/screens/AreYouSureMenu.h"
#include "game/screens/DialogParts.h"
#include "game/screens/HabitatIndexHost.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MenuItem.h"
#include "game/screens/MenuServices.h"
#include "game/screens/ProfileHost.h"
#include "game/screens/ScreenNavigationHost.h"
#include "game/screens/TextStyleHost.h"

namespace {

const char* const kTitleKey = "LABEL_START_ADVENTURE";
const char* const kContinueKey = "BTN_CONTINUEADV";
const char* const kNewGameKey = "BTN_STARTNEWGAME";
const char* const kBackKey = "BTN_BACK";

using DialogParts::kScreenHeight;
using DialogParts::kScreenWidth;

} // namespace

SelectGameMenu::SelectGameMenu(ProfileHost* const profiles, ScreenNavigationHost* const navigation,
                               const TextStyleHost* const textStyle, const HabitatIndexHost* const habitats)
    : mProfiles(profiles), mNavigation(navigation), mTextStyle(textStyle), mHabitats(habitats)
{
}

SelectGameMenu::~SelectGameMenu()
{
    // A confirmation still open when the dialog is destroyed is released with it.
    if (mAreYouSure != nullptr)
        ReleaseWidget(mAreYouSure);
}

bool SelectGameMenu::CanContinue(const PlayerProfile& profile) const
{
    // Continue needs at least one started habitat, a habitat name other than the finished marker,
    // and a name the registry resolves; if any of these fails, the button is left out.
    return profile.mHabitatsStarted > 0 && profile.mHabitatName != kAdventureDoneHabitat &&
           mHabitats->GetHabitatIndexByName(profile.mHabitatName) != HabitatRegistry::NO_HABITAT;
}

void SelectGameMenu::AddedToManager(Zest::WidgetManager* const manager)
{
    Widget::AddedToManager(manager);
    const PlayerProfile* const profile = mProfiles->GetCurrentProfile();
    // The main menu offers Start adventure only while a profile is current.
    ZEST_ASSERT(profile != nullptr);
    // Decided once, on joining the manager; it fixes both the layout and whether New adventure
    // asks for confirmation.
    mHasProgress = CanContinue(*profile);
    CreateButtons();
}

MenuItem* SelectGameMenu::AddButton(const int32_t top, const char* const labelKey,
                                    void (SelectGameMenu::*const action)())
{
    // Centred horizontally within the dialog.
    const int32_t x = mX + (mWidth - IMAGE_GAME_BUTTON_LARGE->GetWidth()) / 2;
    MenuItem* const button = DialogParts::AddLargeButton(
        *this, x, top, GetGameString(labelKey), mTextStyle->GetTextColor(), mTextStyle->GetHighlightTextColor(),
        MenuItem::Action(this, action));
    // The buttons draw in their own overlay layer, apart from the dialog's.
    button->mOverlayPriority = kButtonPriority;
    return button;
}

void SelectGameMenu::CreateButtons()
{
    // Without a Continue button, New adventure takes its row.
    int32_t newGameTop = mY + kFirstRowTop;
    if (mHasProgress) {
        mContinueButton = AddButton(mY + kFirstRowTop, kContinueKey, &SelectGameMenu::OnContinue);
        // With Continue present, New adventure moves down to the second row.
        newGameTop = mY + kSecondRowTop;
    }
    mNewGameButton = AddButton(newGameTop, kNewGameKey, &SelectGameMenu::OnStartNewGame);
    // Back sits kBackFromBottom above the dialog's bottom in either layout.
    mBackButton = AddButton(mY + mHeight - kBackFromBottom, kBackKey, &SelectGameMenu::OnBack);
    // A horizontal scale of -1 flips the Back button's image.
    mBackButton->mScaleX = -1.0f;
}

void SelectGameMenu::RemovedFromManager(Zest::WidgetManager* const manager)
{
    // The buttons are items, and go with them.
    BasicMenu::RemovedFromManager(manager);
    mContinueButton = nullptr;
    mNewGameButton = nullptr;
    mBackButton = nullptr;
    // Closing the confirmation here leaves the destructor nothing to release.
    if (mAreYouSure != nullptr)
        CloseAreYouSure();
}

void SelectGameMenu::Draw(Zest::Graphics*) { DeferOverlay(kOverlayPriority); }

void SelectGameMenu::DrawOverlay(Zest::Graphics* const g)
{
    DialogParts::ShadeScreen(g, *this);
    g->SetColor(Zest::Color::White);
    g->DrawImageAtFloat(IMAGE_GAME_SUBMENU, 0.0f, 0.0f);
    DialogParts::DrawTitle(g, GetGameString(kTitleKey), 0, DialogParts::kTitleBaseline, mWidth);
    // An open confirmation draws its own over everything.
    if (GameOptionsHolder::Instance().mScanLines && mAreYouSure == nullptr)
        DialogParts::DrawScanLines(g, *this);
}

void SelectGameMenu::OnContinue()
{
    mStartMode = START_CONTINUE;
    mStartGame = true;
    // The habitat is looked up again by its name, as CanContinue did.
    mHabitatIndex = mHabitats->GetHabitatIndexByName(mProfiles->GetCurrentProfile()->mHabitatName);
    // The button is offered only for a habitat the game knows.
    ZEST_ASSERT(mHabitatIndex != HabitatRegistry::NO_HABITAT);
    Begin();
}

void SelectGameMenu::OnStartNewGame()
{
    mStartMode = START_NEW;
    mHabitatIndex = mHabitats->GetFirstHabitatIndex();
    // Mode, habitat and start flag are already recorded when the confirmation opens.
    mStartGame = true;
    if (mHasProgress)
        OpenAreYouSure();
    else
        Begin();
}

void SelectGameMenu::OnBack()
{
    // Back only closes the dialog; Begin returns before starting anything.
    mStartGame = false;
    Begin();
}

void SelectGameMenu::Begin()
{
    ProfileHost* const profiles = mProfiles;
    ScreenNavigationHost* const navigation = mNavigation;
    // The fields are copied out because closing the dialog deletes it.
    const bool startGame = mStartGame;
    const int32_t startMode = mStartMode;
    const int32_t habitatIndex = mHabitatIndex;
    MainMenu* const menu = navigation->GetMainMenu();
    // The main menu opened this dialog and stays until the game starts.
    ZEST_ASSERT(menu != nullptr);
    // The dialog is deleted after this update, so nothing of it is touched past here.
    menu->CloseSelectGameMenu();
    if (!startGame)
        return;
    // Awards and the lifetime counters survive a new adventure.
    if (startMode == START_NEW)
        profiles->GetCurrentProfile()->ResetProgress(false);
    // A new game starts at the first habitat, a continued one at the profile's saved habitat.
    navigation->StartGameSession(startMode, habitatIndex);
}

void SelectGameMenu::OpenAreYouSure()
{
    // It covers the whole screen, so New adventure cannot be pressed again behind it.
    ZEST_ASSERT(mAreYouSure == nullptr);
    mAreYouSure = new AreYouSureMenu(this, mTextStyle);
    // Sized to the whole screen and added to the same manager as this dialog.
    mAreYouSure->Resize(0, 0, kScreenWidth, kScreenHeight);
    mWidgetManager->AddWidget(mAreYouSure);
}

void SelectGameMenu::CloseAreYouSure()
{
    ZEST_ASSERT(mAreYouSure != nullptr);
    ReleaseWidget(mAreYouSure);
    // Cleared so that the destructor and RemovedFromManager do not release it again, and so that
    // OpenAreYouSure's assert passes next time.
    mAreYouSure = nullptr;
}
