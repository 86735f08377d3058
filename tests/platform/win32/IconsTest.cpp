// The program's icons: PNG pictures named after the resource in icons/ beside the program,
// read once and kept; a missing or damaged picture gives no icon.

#include "platform/win32/Library.h"
#include "platform/win32/Process.h"
#include "platform/win32/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class IconsTest : public ::testing::Test {
protected:
    // Finds this program's path through GetModuleFileNameA and makes the icons folder beside it,
    // where the icon loader looks for pictures; create_directories does nothing when the folder
    // already exists.
    IconsTest()
    {
        char path[4096];
        const Win32::DWORD length = Win32::GetModuleFileNameA(nullptr, path, sizeof(path));
        mFolder = fs::path(std::string(path, length)).parent_path() / "icons";
        fs::create_directories(mFolder);
    }
    // Removes only the pictures this test wrote, so the shared icons folder and any other
    // process's files stay.
    ~IconsTest() override
    {
        for (const fs::path& file : mWritten)
            fs::remove(file);
    }

    // A resource name of this process alone, since test programs may run side by side.
    static std::string Name(const std::string& what) { return "TEST_" + what + "_" + std::to_string(getpid()); }

    // Records each path before the file is written, so the destructor removes it even when the
    // test fails before using the file.
    fs::path FileOf(const std::string& name)
    {
        mWritten.push_back(mFolder / (name + ".png"));
        return mWritten.back();
    }

    // A picture of one colour, given as red, green, blue and alpha bytes.
    void WritePicture(const std::string& name, const int width, const int height, const std::vector<uint8_t>& rgba)
    {
        // Repeats the four bytes once per pixel: 16 by 8 gives 128 copies, 512 bytes, packed row
        // after row because the row stride passed below is 0.
        std::vector<uint8_t> pixels;
        for (int i = 0; i < width * height; ++i)
            pixels.insert(pixels.end(), rgba.begin(), rgba.end());
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = PNG_FORMAT_RGBA;
        // A failed ASSERT returns only from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test itself.
        ASSERT_NE(png_image_write_to_file(&image, FileOf(name).c_str(), 0, pixels.data(), 0, nullptr), 0)
            << image.message;
    }

    void WriteBytes(const std::string& name, const std::string& bytes)
    {
        std::ofstream(FileOf(name), std::ios::binary) << bytes;
    }

    fs::path mFolder;
    std::vector<fs::path> mWritten;
};

TEST_F(IconsTest, AnIconIsItsPictureBesideTheProgramReadOnce)
{
    const std::string name = Name("ICON");
    ASSERT_NO_FATAL_FAILURE(WritePicture(name, 16, 8, {255, 64, 32, 128}));

    // The loaded icon is an SDL_Surface, and its first pixel must decode to exactly the colour
    // written, alpha included.
    const Win32::HICON icon = Win32::LoadIconA(nullptr, name.c_str());
    ASSERT_NE(icon, nullptr);
    const auto* const surface = static_cast<const SDL_Surface*>(icon);
    EXPECT_EQ(surface->w, 16);
    EXPECT_EQ(surface->h, 8);
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    SDL_GetRGBA(*static_cast<const uint32_t*>(surface->pixels), surface->format, &red, &green, &blue, &alpha);
    EXPECT_EQ(red, 255);
    EXPECT_EQ(green, 64);
    EXPECT_EQ(blue, 32);
    EXPECT_EQ(alpha, 128);

    // The program's own module handle names the same icons; the picture is not read again.
    fs::remove(mWritten.back());
    EXPECT_EQ(Win32::LoadIconA(Win32::GetModuleHandleA(nullptr), name.c_str()), icon);
}

TEST_F(IconsTest, AMissingOrDamagedPictureOrAnotherModuleGivesNoIcon)
{
    const std::string damaged = Name("DAMAGED");
    // The file opens like a PNG file but holds plain text after that, so reading fails partway
    // through rather than at the first bytes.
    WriteBytes(damaged, std::string("\x89PNG\r\n\x1a\n", 8) + "not a picture");
    const std::string empty = Name("EMPTY");
    // A file of zero bytes.
    WriteBytes(empty, "");
    const std::string picture = Name("OTHER_MODULE");
    ASSERT_NO_FATAL_FAILURE(WritePicture(picture, 2, 2, {0, 0, 0, 255}));
    // A handle of another loaded module gets no icon, even though a picture with that name exists
    // beside the program.
    const Win32::HMODULE library = Win32::LoadLibraryA("testlib.dll");
    ASSERT_NE(library, nullptr);

    EXPECT_EQ(Win32::LoadIconA(nullptr, Name("MISSING").c_str()), nullptr);
    EXPECT_EQ(Win32::LoadIconA(nullptr, damaged.c_str()), nullptr);
    EXPECT_EQ(Win32::LoadIconA(nullptr, empty.c_str()), nullptr);
    EXPECT_EQ(Win32::LoadIconA(library, picture.c_str()), nullptr);
    EXPECT_EQ(Win32::LoadIconA(nullptr, nullptr), nullptr);
    Win32::FreeLibrary(library);
}

} // namespace
