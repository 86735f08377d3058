#pragma once
// Whether play can take a profile's saved game as it is, and what is left when it cannot.
// profiles.dat carries the saved stage and board as they were written; a file damaged on
// disk or edited by hand may hold values the game never saves and play would use without
// a check (a goal of millions of creatures, a chance below zero, a frame cell off the
// board, two hunters on the board at once).

class HabitatRegistry;
class PlayerProfile;

// True when the saved stage and board hold only what play can use: at most Stage::kMostGoals
// goals and Stage::kMostEvents events, goal counts and targets in 0..Stage::kMostGoalCount or
// not counted, event and panic chances that are percents, a mode the board knows, the frame
// anchor and frame cells on the board (or no frame), and at most one hunter among the tiles.
bool IsSavedGamePlayable(const PlayerProfile& profile, const HabitatRegistry& habitats);

// Drops the saved stage and board and keeps the rest of the profile (habitat, score,
// progress, items, statistics, awards, tips): Continue then starts the saved stage afresh on a
// new board, as after a stage the game had not saved yet. When neither the saved stage's
// index nor the profile's stage index names a stage of the habitat, no stage is left to
// continue, and Continue starts the habitat anew.
void DropSavedGame(PlayerProfile& profile, const HabitatRegistry& habitats);
