// The hand-over to the physics mini-game that closes a habitat, and its points taken back.

#include "game/play/GameSession.h"

#include "framework/app/common/Assert.h"
#include "framework/widgets/WidgetManager.h"
#include "game/model/GameStats.h"
#include "game/model/Habitat.h"
#include "game/play/MiniGameWidget.h"
#include "game/play/PlayHost.h"
#include "game/screens/MenuServices.h"

namespace {

constexpr int32_t kMiniGameSong = 15;
const char* const kMiniGameMusicFile = "music/minigame.ogg";

} // namespace

// Clears the entities and swaps the music for the looping mini-game song before the widget opens
// over the whole screen; only one mini-game may be open at a time.
void GameSession::StartMiniGame()
{
    ZEST_ASSERT(mMiniGame == nullptr && mManager != nullptr);
    DestroyAllEntities();
    mHost.StopAllMusic();
    mHost.FadeInSong(kMiniGameSong, kMiniGameMusicFile, true);
    // The table is indexed by the habitat's index, and at() throws std::out_of_range for a habitat
    // past its end.
    const MiniGameEntry& entry = mMiniGames.at(static_cast<size_t>(mHabitat->mIndex));
    mMiniGame = new MiniGameWidget(mHost, entry.mKind, entry.mWaves, entry.mPerWave);
    mMiniGame->Resize(0, 0, kWidth, kHeight);
    mManager->AddWidget(mMiniGame);
}

void GameSession::OnMiniGameFinished()
{
    ZEST_ASSERT(mMiniGame != nullptr);
    // The score is read before ReleaseWidget gives up the widget, goes into the stats and through
    // AddScore, so it clamps like other points.
    const int32_t points = mMiniGame->mScore;
    mStats->mMiniGameScore = points;
    AddScore(points);
    ReleaseWidget(mMiniGame);
    mMiniGame = nullptr;
    OnLevelFinished();
}
