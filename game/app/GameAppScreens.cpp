// The application's screen switching and the services every screen uses.

#include "game/app/GameApp.h"

#include "framework/app/common/Assert.h"
#include "framework/graphics/Image.h"
#include "framework/resources/manager/ResourceManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/resources/AnimatedWidget.h"
#include "game/model/Awards.h"
#include "game/screens/MenuServices.h"
#include "game/model/PlayerProfile.h"
#include "game/resources/Res.h"
#include "game/model/StringTable.h"
#include "game/play/GameSession.h"
#include "game/screens/DialogParts.h"
#include "game/screens/HighScoresDisplayWidget.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PlayerNameEntry.h"
#include "game/screens/SelectProfile.h"
#include "game/screens/StoryScreens.h"

// Loads the main-menu resource group before the menu is built and added. RemoveMainMenu and
// HideMainMenu unload that group again.
void GameApp::ShowMainMenu()
{
    LoadMainMenuResources();
    mMainMenu = new MainMenu(this, this, this, this);
    mMainMenu->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mMainMenu);
    PlayTitleMusic();
}

// Does nothing when there is no menu; otherwise it deletes the menu and frees its resource group.
void GameApp::RemoveMainMenu()
{
    if (mMainMenu == nullptr)
        return;
    ReleaseWidget(mMainMenu);
    mMainMenu = nullptr;
    UnloadMainMenuResources();
}

// Unlike RemoveMainMenu, this keeps the menu object alive and only takes it out of the widget tree
// and frees its resources. The MENU_HIDDEN_FOR_GAME mark tells StartGameSession not to hide it a
// second time.
void GameApp::HideMainMenu()
{
    ZEST_ASSERT(mMainMenu != nullptr);
    mMainMenu->mMenuState = MainMenu::MENU_HIDDEN_FOR_GAME;
    mWidgetManager->RemoveWidget(mMainMenu);
    UnloadMainMenuResources();
}

// Reverses HideMainMenu: the resources are reloaded before the menu is marked shown and put back
// in the tree.
void GameApp::RestoreMainMenu()
{
    ZEST_ASSERT(mMainMenu != nullptr);
    LoadMainMenuResources();
    mMainMenu->mMenuState = MainMenu::MENU_SHOWN;
    mWidgetManager->AddWidget(mMainMenu);
}

// Adds Reactivate and the title song on top of RestoreMainMenu, for coming back from a game.
void GameApp::ReturnToMainMenu()
{
    RestoreMainMenu();
    mMainMenu->Reactivate();
    PlayTitleMusic();
}

// The highlight row can only be set after ShowHighScores has created the table; the second assert
// checks that it did.
void GameApp::ShowHighScores(const int32_t highlightRow)
{
    ZEST_ASSERT(mMainMenu != nullptr);
    mMainMenu->ShowHighScores();
    ZEST_ASSERT(mMainMenu->mHighScores != nullptr);
    mMainMenu->mHighScores->mHighlightRow = highlightRow;
}

// A NO_HABITAT index makes the call do nothing. Otherwise only one session may exist, and the main
// menu must exist, because it is hidden below.
void GameApp::StartGameSession(const int32_t continueFlag, const int32_t habitatIndex)
{
    if (habitatIndex == HabitatRegistry::NO_HABITAT)
        return;
    ZEST_ASSERT(mGameSession == nullptr);
    // A game saved and left earlier in this run is in its profile; this one is not yet.
    mGameSavedAndLeft = false;
    // Music is stopped before the session is built.
    StopAllMusic();
    mGameSession = new GameSession(*this, continueFlag, habitatIndex);
    mGameSession->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mGameSession);
    // The next habitat's game follows the last one with the main menu still hidden.
    ZEST_ASSERT(mMainMenu != nullptr);
    // When one habitat's game follows another through StartNextHabitat, the menu is already
    // hidden. Hiding it again would remove it from the tree twice and unload its group twice.
    if (mMainMenu->mMenuState != MainMenu::MENU_HIDDEN_FOR_GAME)
        HideMainMenu();
}

void GameApp::RemoveGameSession()
{
    if (mGameSession == nullptr)
        return;
    // A story or tip page belongs to the game under it.
    if (mStoryScreens != nullptr)
        RemoveStoryScreens();
    // The story pages are released first, so the session goes only after the pages that belong to
    // it.
    ReleaseWidget(mGameSession);
    mGameSession = nullptr;
}

// Places the pages at the fixed story position, with the size of the backdrop picture, and returns
// the new screen to the caller.
StoryScreens* GameApp::ShowStoryScreens()
{
    ZEST_ASSERT(mStoryScreens == nullptr);
    mStoryScreens = new StoryScreens(this, this, this);
    mStoryScreens->Resize(StoryScreens::kStoryX, StoryScreens::kStoryRestY, IMAGE_GAME_STORY_BACK->GetWidth(),
                          IMAGE_GAME_STORY_BACK->GetHeight());
    mWidgetManager->AddWidget(mStoryScreens);
    return mStoryScreens;
}

// Unlike the other Remove methods, this asserts that a screen exists instead of returning quietly.
void GameApp::RemoveStoryScreens()
{
    ZEST_ASSERT(mStoryScreens != nullptr);
    ReleaseWidget(mStoryScreens);
    mStoryScreens = nullptr;
}

// The menu and its resource group are released before Shutdown.
void GameApp::QuitGame()
{
    RemoveMainMenu();
    Shutdown();
}

// While the name entry is open, the profile selection is disabled; RemovePlayerNameEntry enables
// it again.
void GameApp::ShowPlayerNameEntry()
{
    if (mPlayerNameEntry != nullptr)
        return;
    mPlayerNameEntry = new PlayerNameEntry(this, this, this);
    mWidgetManager->AddWidget(mPlayerNameEntry);
    if (mSelectProfile != nullptr)
        mSelectProfile->SetDisabled(true);
}

void GameApp::RemovePlayerNameEntry()
{
    if (mPlayerNameEntry == nullptr)
        return;
    ReleaseWidget(mPlayerNameEntry);
    mPlayerNameEntry = nullptr;
    if (mSelectProfile != nullptr)
        mSelectProfile->SetDisabled(false);
}

void GameApp::ShowSelectProfile()
{
    if (mSelectProfile != nullptr)
        return;
    mSelectProfile = new SelectProfile(this, this, this);
    const int32_t width = IMAGE_GAME_SUBMENU->GetWidth();
    const int32_t height = IMAGE_GAME_SUBMENU->GetHeight();
    mSelectProfile->Resize((DialogParts::kScreenWidth - width) / 2, (DialogParts::kScreenHeight - height) / 2, width,
                           height);
    mWidgetManager->AddWidget(mSelectProfile);
}

// Closing by this path also saves the profiles, which RemoveSelectProfile alone does not.
void GameApp::CloseSelectProfile()
{
    RemoveSelectProfile();
    SaveProfiles();
}

void GameApp::RemoveSelectProfile()
{
    if (mSelectProfile == nullptr)
        return;
    ReleaseWidget(mSelectProfile);
    mSelectProfile = nullptr;
}

void GameApp::FillProfileList(Zest::ListWidget* const list)
{
    for (int32_t i = 0; i < mProfiles.GetProfileCount(); ++i)
        list->AddLine(mProfiles.GetProfile(i)->mName, false);
}

void GameApp::LoadMainMenuResources() { LoadResourceGroup(kMainMenuGroup, ExtractMainMenuResources); }

void GameApp::UnloadMainMenuResources() { mResourceManager->DeleteResources(kMainMenuGroup); }

// The title song becomes mCurrentMusic only after it loads, so the next fade-out is aimed at it.
void GameApp::PlayTitleMusic()
{
    mMusic->StopAllMusic();
    // Without the song the menu stays silent and the current song is not replaced.
    if (!mMusic->LoadMusic(kTitleSong, kTitleMusicFile))
        return;
    mMusic->FadeOut(mCurrentMusic, true, kMusicFadeSpeed);
    mCurrentMusic = kTitleSong;
    mMusic->FadeIn(kTitleSong, 0, kMusicFadeSpeed, false);
}

void GameApp::StopAllMusic() { mMusic->StopAllMusic(); }

// The habitat's number serves as the song id, and the song loops.
void GameApp::PlayHabitatMusic(const Habitat& habitat)
{
    mMusic->StopAllMusic();
    FadeInSong(habitat.mNumber, habitat.mMusicFile, true);
}

// FadeIn receives the inverse of loop. mCurrentMusic changes only when the load succeeds.
void GameApp::FadeInSong(const int32_t songId, const std::string& fileName, const bool loop)
{
    if (!mMusic->LoadMusic(songId, fileName))
        return;
    mCurrentMusic = songId;
    mMusic->FadeIn(songId, 0, kMusicFadeSpeed, !loop);
}

std::string GameApp::GetHabitatNameByIndex(const int32_t index) const { return mHabitats.GetHabitatNameByIndex(index); }

int32_t GameApp::GetHabitatIndexByName(const std::string& name) const { return mHabitats.GetHabitatIndexByName(name); }

int32_t GameApp::GetFirstHabitatIndex() const { return mHabitats.GetFirstHabitatIndex(); }

Habitat* GameApp::GetHabitat(const std::string& name) const { return mHabitats.GetHabitat(name); }

void GameApp::LoadHabitatResources(const std::string& name) { mHabitats.LoadHabitatResources(name); }

void GameApp::UnloadHabitatResources(const std::string& name) { mHabitats.UnloadHabitatResources(name); }

Zest::Color GameApp::GetTextColor() const { return Zest::Color(66, 36, 0, 255); }

Zest::Color GameApp::GetHighlightTextColor() const { return Zest::Color(116, 0, 0, 255); }

// The last mouse position the widget manager recorded, converted to floats.
std::pair<float, float> GameApp::GetMousePos() const
{
    return {static_cast<float>(mWidgetManager->mLastMouseX), static_cast<float>(mWidgetManager->mLastMouseY)};
}

// An index outside the list, such as -1 or mMapPoints.size(), gives (0, 0) instead of failing.
std::pair<float, float> GameApp::GetMapPoint(const int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(mMapPoints.size()))
        return {0.0f, 0.0f};
    return mMapPoints[static_cast<size_t>(index)];
}

void GameApp::SetupAnimatedWidget(AnimatedWidget& widget, Zest::Image* const image) const
{
    ::SetupAnimatedWidget(widget, image);
}

// Award text and drawing go to the free functions, with GetGameString as their string lookup.
std::string GameApp::GetAwardName(const int32_t index) const { return ::GetAwardName(index, GetGameString); }

std::string GameApp::GetAwardDescription(const int32_t index) const
{
    return ::GetAwardDescription(index, GetGameString);
}

void GameApp::DrawAward(const int32_t index, Zest::Graphics* const g, const float x, const float y,
                        const bool halfSize, const Zest::Color& textColor, const bool withName) const
{
    ::DrawAward(index, g, x, y, halfSize, textColor, withName, GetGameString);
}
