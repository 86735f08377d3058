#pragma once
// A window with a windowed display on it, in 3D or in 2D, and the game's content pictures
// loaded onto it as display images, for the benchmarks that draw on the display.

#include "framework/directx/D3DInterface.h"
#include "framework/directx/DDImage.h"
#include "framework/directx/DDInterface.h"
#include "framework/resources/ImageLib.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Window.h"
#include "tools/PictureApp.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Bench {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

// A window with a windowed display on it, in 3D or in 2D.
class FrameDisplay {
public:
    explicit FrameDisplay(const bool is3D)
    {
        Win32::WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &Win32::DefWindowProcA;
        windowClass.lpszClassName = "FrameDisplayBench";
        Win32::RegisterClassA(&windowClass);
        mWindow = Win32::CreateWindowExA(0, "FrameDisplayBench", "Frame Display Bench", Win32::WS_POPUP, 0, 0,
                                         kFrameWidth, kFrameHeight, nullptr, nullptr, nullptr, nullptr);
        mDisplay = std::make_unique<Zest::DDInterface>(&mApp);
        mApp.mD3D = mDisplay->mD3DInterface;
        mDisplay->mIs3D = is3D;
        if (mWindow == nullptr || mDisplay->Init(mWindow, true) != Zest::DDInterface::RESULT_OK)
            std::abort();
    }
    ~FrameDisplay()
    {
        mPictures.clear();
        mDisplay.reset();
        Win32::DestroyWindow(mWindow);
    }
    FrameDisplay(const FrameDisplay&) = delete;
    FrameDisplay& operator=(const FrameDisplay&) = delete;

    // A picture of the game's content as a display image, as the game loads its pictures.
    Zest::DDImage* Picture(const std::string& name)
    {
        const std::string path = std::string(GREENATLAS_BUILD_DIR) + "/content/images/" + name;
        const std::unique_ptr<ImageLib::Image> file(ImageLib::GetImage(path, false));
        if (file == nullptr)
            std::abort();
        auto picture = std::make_unique<Zest::DDImage>(mDisplay.get());
        picture->SetBits(file->GetBits(), file->GetWidth(), file->GetHeight(), true);
        mPictures.push_back(std::move(picture));
        return mPictures.back().get();
    }

    Tools::PictureApp mApp;
    Win32::HWND mWindow = nullptr;
    std::unique_ptr<Zest::DDInterface> mDisplay;
    std::vector<std::unique_ptr<Zest::DDImage>> mPictures;
};

} // namespace Bench
