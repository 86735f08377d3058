// The software blits against a well-tuned compositing library doing the same work on the
// same pictures (bench/DrawingPairs.h): BM_<case>_Ours times our side, BM_<case>_Peer the
// library's, in the same run, so that the ratio of the two shows where our inner loops
// stand.
//
// And the habitat's layers of every frame: on the 2D screen surface, the 800x600 background
// and top drawn at a float 0, 0 with colourising on in white, as the game session draws
// them, and the same pictures by the plain blit at 0, 0 beside it; and the 3D device's
// rasteriser drawing the two pictures as the device gets them.

#include "bench/DrawingPairs.h"
#include "bench/FrameDisplay.h"
#include "framework/graphics/Graphics.h"
#include "framework/resources/ImageLib.h"
#include "platform/ddraw/raster/TriangleRasterizer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// A windowed 2D display with the Amazon habitat's background and top as display images,
// loaded as the game loads its pictures.
class HabitatLayers {
public:
    Zest::Graphics Screen() const { return Zest::Graphics(mDisplay.mDisplay->GetScreenImage()); }

    Bench::FrameDisplay mDisplay{false};
    Zest::DDImage* const mBackground = mDisplay.Picture("habitats/amazon_back.png");
    Zest::DDImage* const mTop = mDisplay.Picture("habitats/amazon_top.png");
};

// As GameSession::Draw and DrawOverlay draw them.
void BM_HabitatLayersAtFloat2D(benchmark::State& state)
{
    HabitatLayers layers;
    for (auto _ : state) {
        Zest::Graphics g = layers.Screen();
        g.SetColorizeImages(true);
        g.SetColor(Zest::Color::White);
        g.DrawImageAtFloat(layers.mBackground, 0.0f, 0.0f);
        g.DrawImageAtFloat(layers.mTop, 0.0f, 0.0f);
    }
}
BENCHMARK(BM_HabitatLayersAtFloat2D)->Unit(benchmark::kMicrosecond);

// The plain blit of the same pictures, for the ratio.
void BM_HabitatLayersBlitted2D(benchmark::State& state)
{
    HabitatLayers layers;
    for (auto _ : state) {
        Zest::Graphics g = layers.Screen();
        g.DrawImage(layers.mBackground, 0, 0);
        g.DrawImage(layers.mTop, 0, 0);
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

// The habitat's background and top drawn by the rasteriser as a blit of each reaches it
// from the 3D device: a strip of two triangles with its corners on the half-pixel grid,
// bilinear filtering and blending on (as the game sets them in 3D), onto the opaque 800 x 600
// screen. At a whole-pixel position (argument 0) the texels map one to one onto pixels and
// are copied row by row; a quarter pixel off (argument 1), every pixel is sampled.
void BM_RasterizeScreenPictures(benchmark::State& state)
{
    constexpr int kWidth = 800;
    constexpr int kHeight = 600;
    const float offset = static_cast<float>(state.range(0)) * 0.25f;
    std::vector<std::unique_ptr<ImageLib::Image>> pictures;
    for (const char* name : {"habitats/amazon_back.png", "habitats/amazon_top.png"}) {
        pictures.emplace_back(
            ImageLib::GetImage(std::string(GREENATLAS_BUILD_DIR) + "/content/images/" + name, false));
        if (pictures.back() == nullptr)
            std::abort();
    }
    std::vector<uint32_t> screen(static_cast<size_t>(kWidth) * kHeight, 0xFF204060);
    DDraw::Raster::RasterTarget target;
    target.mBits = reinterpret_cast<uint8_t*>(screen.data());
    target.mPitch = kWidth * 4;
    target.mFormat = DDraw::Raster::kFormat888;
    target.mClip = {0, 0, kWidth, kHeight};
    for (auto _ : state) {
        for (const auto& picture : pictures) {
            DDraw::Raster::SpanTexture texture;
            texture.mBits = picture->GetBits();
            texture.mPitch = picture->GetWidth();
            texture.mWidth = picture->GetWidth();
            texture.mHeight = picture->GetHeight();
            texture.mSampleArea = {0, 0, texture.mWidth, texture.mHeight};
            DDraw::Raster::RasterStyle style;
            style.mTexture = &texture;
            style.mBlended = true;
            style.mLinear = true;
            const float left = offset - 0.5f;
            const float top = offset - 0.5f;
            const float right = left + static_cast<float>(texture.mWidth);
            const float bottom = top + static_cast<float>(texture.mHeight);
            const DDraw::Raster::Vertex strip[4] = {{left, top, 0.0f, 0.0f, 0xFFFFFFFF},
                                                    {left, bottom, 0.0f, 1.0f, 0xFFFFFFFF},
                                                    {right, top, 1.0f, 0.0f, 0xFFFFFFFF},
                                                    {right, bottom, 1.0f, 1.0f, 0xFFFFFFFF}};
            DDraw::Raster::RasterizeTexturedPolygon(strip, 4, style, target);
        }
        benchmark::DoNotOptimize(screen.data());
    }
    state.SetLabel(state.range(0) == 0 ? "texel rows" : "sampled");
}
BENCHMARK(BM_RasterizeScreenPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
