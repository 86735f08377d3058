// The profile list on any bytes as the contents of profiles.dat, its saved stages finding
// their creatures in the game's own habitats.

#include "framework/app/common/Assert.h"
#include "game/model/HabitatBuilder.h"
#include "game/model/HabitatRegistry.h"
#include "game/model/ProfileStore.h"
#include "game/model/StringTable.h"
#include "tests/game/model/FakeResources.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

// The four habitats as the game builds them, their creatures named by the game's string
// file, so that a saved goal finds its creature by the name the game saved.
class GameHabitats {
public:
    GameHabitats()
    {
        StringTable strings;
        std::string message;
        if (!strings.Load(GAME_STRINGS_FILE, &message)) {
            std::fprintf(stderr, "%s: %s\n", GAME_STRINGS_FILE, message.c_str());
            std::abort();
        }
        BuildAllHabitats(
            mRegistry, [&strings](const std::string& key) { return strings.GetString(key); }, mResources);
    }

    const HabitatRegistry& Registry() const { return mRegistry; }

private:
    Tests::FakeResources mResources;
    HabitatRegistry mRegistry{mResources};
};

const HabitatRegistry* gHabitats = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const GameHabitats habitats;
    gHabitats = &habitats.Registry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProfileStore store;
    const bool taken = store.Decode(std::span<const uint8_t>(data, size), *gHabitats);
    ZEST_ASSERT(taken || store.GetProfileCount() == 0);
    // The main menu asks for a name exactly when there is no current profile.
    ZEST_ASSERT((store.GetCurrentProfile() == nullptr) == (store.GetProfileCount() == 0));
    return 0;
}
