// The icons of the program's module. The program names its icons as resources
// ("IDI_MAIN_ICON"); here each is a PNG picture named after the resource in the folder
// "icons" beside the executable, which the build draws there. An icon is read once and
// kept for the rest of the process, as the system keeps a module's icons; a handle is the
// SDL surface that a window of its class shows.

#include "platform/win32/Window.h"

#include "platform/win32/Library.h"
#include "platform/win32/Process.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Win32 {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::mutex gIconsLock;
// By resource name; a name whose picture could not be read holds null, so that it is
// tried and reported once.
std::map<std::string, SurfacePointer> gIcons;

// The folder of the executable, with its separator; empty when it is not known.
std::string ExecutableFolder()
{
    char path[4096];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    if (length == 0 || length >= sizeof(path))
        return {};
    const std::string_view whole(path, length);
    const size_t separator = whole.rfind('/');
    return separator == std::string_view::npos ? std::string() : std::string(whole.substr(0, separator + 1));
}

SurfacePointer ReadIconPicture(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        // A missing icon is no fault: the window shows the window system's own.
        if (std::FILE* const file = std::fopen(path.c_str(), "rb")) {
            std::fclose(file);
            std::fprintf(stderr, "The icon %s cannot be read: %s\n", path.c_str(), image.message);
        }
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    SurfacePointer surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32, SDL_PIXELFORMAT_RGBA32));
    if (surface == nullptr ||
        png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr) == 0) {
        std::fprintf(stderr, "The icon %s cannot be read: %s\n", path.c_str(),
                     surface == nullptr ? SDL_GetError() : image.message);
        png_image_free(&image);
        return nullptr;
    }
    return surface;
}

} // namespace

HICON LoadIconA(HINSTANCE instance, const char* name)
{
    // Only the program's own module has icons here.
    if (name == nullptr || (instance != nullptr && instance != GetModuleHandleA(nullptr)))
        return nullptr;
    const std::lock_guard lock(gIconsLock);
    auto found = gIcons.find(name);
    if (found == gIcons.end()) {
        const std::string path = ExecutableFolder() + "icons/" + name + ".png";
        found = gIcons.emplace(name, ReadIconPicture(path)).first;
    }
    return found->second.get();
}

} // namespace Win32
