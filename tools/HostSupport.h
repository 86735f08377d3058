#pragma once
// What the programs that run the game with a helper of their own (game_host, soak_host)
// share: their numbers on the command line and the game's run with a watcher widget.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Zest {
class Widget;
}

class GameApp;

// The whole text as a number; nothing otherwise.
std::optional<int32_t> ParseNumber(std::string_view text);

// The game itself, title, main menu and all, from Init to its end, with the watcher (when
// not null) in its widget manager meanwhile; the game's exit status. A watcher is a widget
// without a size, never drawn and never under the pointer, that acts from its updates. A
// seed, when given, replaces the clock's for the game's generators once Init is done.
int RunGameWithWatcher(GameApp& app, Zest::Widget* watcher, std::optional<uint32_t> seed = std::nullopt);
