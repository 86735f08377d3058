// The application's awards screen and receiving-awards screen, and what they and the game in
// play ask of it between two habitats.

#include "game/app/GameApp.h"

#include "framework/app/common/Assert.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/model/GameStats.h"
#include "game/play/GameSession.h"
#include "game/screens/AwardsScreen.h"
#include "game/screens/MenuServices.h"
#include "game/screens/ReceivingAwardsScreen.h"

// Builds a full-window awards screen for the given award. The assert requires any earlier awards
// screen to have been removed first, so Show and Remove must alternate.
void GameApp::ShowAwardsScreen(const int32_t newAward)
{
    ZEST_ASSERT(mAwardsScreen == nullptr);
    mAwardsScreen = new AwardsScreen(this, newAward);
    mAwardsScreen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mAwardsScreen);
}

// Does nothing when no awards screen exists. Clearing the pointer afterwards lets the next
// ShowAwardsScreen pass its assert.
void GameApp::RemoveAwardsScreen()
{
    if (mAwardsScreen == nullptr)
        return;
    ReleaseWidget(mAwardsScreen);
    mAwardsScreen = nullptr;
}

// Builds the receiving-awards screen and hands it the level to go on to. As with the awards
// screen, only one may exist at a time.
void GameApp::ShowReceivingAwardsScreen(const int32_t nextLevel)
{
    ZEST_ASSERT(mReceivingAwards == nullptr);
    mReceivingAwards = new ReceivingAwardsScreen(this, nextLevel);
    mReceivingAwards->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mReceivingAwards);
}

void GameApp::RemoveReceivingAwardsScreen()
{
    if (mReceivingAwards == nullptr)
        return;
    ReleaseWidget(mReceivingAwards);
    mReceivingAwards = nullptr;
}

// Returns null when no game is running, so callers must check before reading the stats.
const GameStats* GameApp::GetSessionStats() const
{
    return mGameSession != nullptr ? mGameSession->mStats.get() : nullptr;
}

void GameApp::CloseNewAward()
{
    ZEST_ASSERT(mGameSession != nullptr);
    mGameSession->CloseNewAward();
}

// Starts the next habitat as a new game with continue flag 0, then seeds it with mCarriedScore.
// StartGameSession creates no session for HabitatRegistry::NO_HABITAT, which is why the null check
// is needed.
void GameApp::StartNextHabitat(const int32_t level)
{
    StartGameSession(0, level);
    if (mGameSession != nullptr)
        mGameSession->StartFromScore(mCarriedScore);
}

// The song is played only if it loads; a failed load leaves whatever is playing untouched.
void GameApp::PlaySongOnce(const int32_t songId, const std::string& fileName)
{
    if (mMusic->LoadMusic(songId, fileName))
        mMusic->PlayMusic(songId, 0, true);
}

void GameApp::SetPointerImage(Zest::Image* const image) { SetCustomCursorImage(Zest::CURSOR_POINTER, image); }
