// The software blits against a well-tuned compositing library doing the same work on the
// same pictures (bench/DrawingPairs.h): BM_<case>_Ours times our side, BM_<case>_Peer the
// library's, in the same run, so that the ratio of the two shows where our inner loops
// stand.
//
// And the habitat's layers on the 2D screen surface: the 800x600 background and top drawn at
// a float 0, 0 with colourising on in white, as the game session draws them every frame, and
// the same pictures by the plain blit at 0, 0 beside it.

#include "bench/DrawingPairs.h"
#include "framework/directx/DDImage.h"
#include "framework/directx/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/resources/ImageLib.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Window.h"
#include "tools/PictureApp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A windowed 2D display with the Amazon habitat's background and top as display images,
// loaded as the game loads its pictures.
class HabitatLayers {
public:
    HabitatLayers()
    {
        Win32::WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &Win32::DefWindowProcA;
        windowClass.lpszClassName = "HabitatLayersBench";
        Win32::RegisterClassA(&windowClass);
        mWindow = Win32::CreateWindowExA(0, "HabitatLayersBench", "Habitat Layers Bench", Win32::WS_POPUP, 0, 0,
                                         Bench::kScreenWidth, Bench::kScreenHeight, nullptr, nullptr, nullptr,
                                         nullptr);
        mDisplay = std::make_unique<Zest::DDInterface>(&mApp);
        mDisplay->mIs3D = false;
        if (mWindow == nullptr || mDisplay->Init(mWindow, true) != Zest::DDInterface::RESULT_OK)
            std::abort();
        mBackground = Picture("habitats/amazon_back.png");
        mTop = Picture("habitats/amazon_top.png");
    }
    ~HabitatLayers()
    {
        mBackground.reset();
        mTop.reset();
        mDisplay.reset();
        Win32::DestroyWindow(mWindow);
    }
    HabitatLayers(const HabitatLayers&) = delete;
    HabitatLayers& operator=(const HabitatLayers&) = delete;

    Zest::Graphics Screen() const { return Zest::Graphics(mDisplay->GetScreenImage()); }

    Tools::PictureApp mApp;
    Win32::HWND mWindow = nullptr;
    std::unique_ptr<Zest::DDInterface> mDisplay;
    std::unique_ptr<Zest::DDImage> mBackground;
    std::unique_ptr<Zest::DDImage> mTop;

private:
    std::unique_ptr<Zest::DDImage> Picture(const std::string& name)
    {
        const std::string path = std::string(GREENATLAS_BUILD_DIR) + "/content/images/" + name;
        const std::unique_ptr<ImageLib::Image> file(ImageLib::GetImage(path, false));
        if (file == nullptr)
            std::abort();
        auto picture = std::make_unique<Zest::DDImage>(mDisplay.get());
        picture->SetBits(file->GetBits(), file->GetWidth(), file->GetHeight(), true);
        return picture;
    }
};

// As GameSession::Draw and DrawOverlay draw them.
void BM_HabitatLayersAtFloat2D(benchmark::State& state)
{
    HabitatLayers layers;
    for (auto _ : state) {
        Zest::Graphics g = layers.Screen();
        g.SetColorizeImages(true);
        g.SetColor(Zest::Color::White);
        g.DrawImageAtFloat(layers.mBackground.get(), 0.0f, 0.0f);
        g.DrawImageAtFloat(layers.mTop.get(), 0.0f, 0.0f);
    }
}
BENCHMARK(BM_HabitatLayersAtFloat2D)->Unit(benchmark::kMicrosecond);

// The plain blit of the same pictures, for the ratio.
void BM_HabitatLayersBlitted2D(benchmark::State& state)
{
    HabitatLayers layers;
    for (auto _ : state) {
        Zest::Graphics g = layers.Screen();
        g.DrawImage(layers.mBackground.get(), 0, 0);
        g.DrawImage(layers.mTop.get(), 0, 0);
    }
}
BENCHMARK(BM_HabitatLayersBlitted2D)->Unit(benchmark::kMicrosecond);

void DrawOurs(benchmark::State& state, const Bench::DrawingCase& drawing)
{
    const std::unique_ptr<Bench::DrawingPair> pair = drawing.mMake();
    for (auto _ : state)
        pair->DrawOurs();
}

void DrawPeer(benchmark::State& state, const Bench::DrawingCase& drawing)
{
    const std::unique_ptr<Bench::DrawingPair> pair = drawing.mMake();
    for (auto _ : state)
        pair->DrawPeer();
}

const bool kRegistered = [] {
    for (const Bench::DrawingCase& drawing : Bench::DrawingCases()) {
        const std::string name = std::string("BM_") + drawing.mName;
        benchmark::RegisterBenchmark((name + "_Ours").c_str(), DrawOurs, drawing)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "_Peer").c_str(), DrawPeer, drawing)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
