#pragma once
// The soak host's player: a widget in the game's widget manager, never drawn and never under
// the pointer, that plays the real game from its title as a person would. It finds the
// buttons in the widget tree by their labels and clicks them, types its name and drags
// chains over the board, all as desktop events pushed into the window's event queue, so
// that they take the application's whole input path.
//
// It runs a list of steps, each waiting for what the game shows before it acts. A step that
// does not find its moment within its number of fixed updates fails the run, which then
// shuts the game down. Between the steps it answers what may come up at any time in play:
// a tip (turned off for good at the first one, then closed) and the awards screen of a new
// feat (closed with its Back); a game over fails the run.
//
// One round: Start adventure, New adventure (Yes when a saved game would be replaced), the
// world map's Done, the introduction with its three items, chains on the first stage until
// it is cleared, Pause and Save and exit, Start adventure and Continue on the next stage,
// the world map's Done, Pause and Save and exit again, and the main menu. The host is told
// at every round's end and says whether another follows; the last round ends with Quit,
// after which the game must shut down within a step's budget.
//
// The game seeds its random generators from the clock and the calendar. Once the content
// is loaded, from when the game runs on fixed updates alone, the player seeds them all
// again with the host's seed, so that a run with the same seed deals the same boards.

#include "framework/widgets/Widget.h"
#include "tools/ScriptedInput.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class FastClock;
class GameApp;
class GameBoard;
class MenuItem;

class SoakPlayer : public Zest::Widget {
public:
    // Called at the end of each round with its number from 1; true plays another.
    using RoundEnd = std::function<bool(int32_t round)>;

    // The clock is sped up and the generators seeded once the game's content is loaded.
    SoakPlayer(GameApp& app, FastClock& clock, uint32_t seed, RoundEnd roundEnd);

    // The player's turn, once per fixed update.
    void Update() override;

    // Empty while every step came in time; otherwise what failed.
    const std::string& GetFailure() const { return mFailure; }
    int32_t GetRoundsPlayed() const { return mRoundsPlayed; }

private:
    struct Step {
        std::string what;
        // The game shows what the step waits for.
        std::function<bool()> ready;
        std::function<void()> act;
        // Fixed updates the step may wait for its moment.
        int32_t budget;
        // A step with an end acts again whenever it is ready, until the end holds.
        std::function<bool()> finished;
    };

    void AddStartSteps();
    void AddRoundSteps();
    void AddSaveAndExitSteps();
    void AddQuitSteps();
    // Waits for the labelled button (looked up in the game's strings) and clicks it.
    void AddClick(const std::string& what, const char* labelKey);
    void AddStep(Step step);
    void EndRound();
    void Fail(const std::string& problem);
    // A tip, the awards screen or a game over; true when it acted on one.
    bool AnswerInterruption();

    // The widget can take a click: in the tree, shown, done fading, and the widget the
    // pointer finds at its centre.
    bool IsClickable(Zest::Widget* widget) const;
    // The clickable menu item with this label, found in the widget tree; null when none is.
    MenuItem* FindButton(const std::string& label) const;
    MenuItem* FindButtonByKey(const char* labelKey) const;
    // The session plays with its board idle, settled and taking input.
    bool IsBoardAtRest() const;
    void PlayChain();


    GameApp& mApp;
    FastClock& mClock;
    const uint32_t mSeed;
    RoundEnd mRoundEnd;
    std::deque<Step> mSteps;
    // The fixed update the front step began waiting at.
    int32_t mStepStart = 0;
    ScriptedInput mInput;
    // No step acts before this update: the game takes in what the last one did.
    int32_t mSettleUntil = 0;
    int32_t mRoundsPlayed = 0;
    std::string mFailure;
};
