#pragma once
// The soak host's choice of the next chain on a match-same board, read from the board's own
// model: the chains of three to five alike tiles the player could draw, each tried on a copy
// of the grid (its tiles taken off, the tiles above falling straight down their column, the
// refilled cells unknown), and the one kept that leaves the target frame showing one
// creature whose goal is still open. Goals of food chains and match same count only when a
// frame fills, so a chain played at random would clear a stage only by luck.

#include <cstdint>
#include <vector>

class GameBoard;
class Stage;

// The cells (row x 6 + column) of the chosen chain in the order a drag takes them, each next
// to the one before; empty when no chain can be drawn. The board is at rest in a
// match-same stage.
std::vector<int32_t> ChooseMatchSameChain(const GameBoard& board, const Stage& stage);
