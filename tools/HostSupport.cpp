/*
 * Reads a whole command-line text as a number, and runs the game from Init to its end with an
 * optional watcher widget in the widget manager, removed again once Start returns.
 */
#include "tools/HostSupport.h"

#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"

#include <charconv>

std::optional<int32_t> ParseNumber(const std::string_view text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Fails on any text from_chars rejects or only partly reads, so "12a" and an empty text both
    // give nothing.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int RunGameWithWatcher(GameApp& app, Zest::Widget* const watcher, const std::optional<uint32_t> seed)
{
    app.Init();
    // The seed comes after Init, so that it replaces the seed Init gave the generators.
    if (seed)
        app.SeedRandomGenerators(*seed);
    if (watcher != nullptr)
        app.mWidgetManager->AddWidget(watcher);
    app.Start();
    if (watcher != nullptr)
        app.mWidgetManager->RemoveWidget(watcher);
    return app.mExitStatus;
}
