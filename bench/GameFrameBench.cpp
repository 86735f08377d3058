// A frame of the game drawn from its own pictures, through the 2D surface path and through
// the 3D device, drawing and presenting measured apart: the habitat's background and top,
// the board's 36 creature tiles with their names and three goal frames, a spinning and a
// growing sprite and a translucent popup cloud.

#include "bench/FrameDisplay.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Matrix3.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Bench::FrameDisplay;

class GameFrame {
public:
    explicit GameFrame(FrameDisplay& display)
        : mBackground(display.Picture("habitats/amazon_back.png"))
        , mTop(display.Picture("habitats/amazon_top.png"))
        , mSquareFrame(display.Picture("game/frame_square.png"))
        , mTripleFrame(display.Picture("game/framex3.png"))
        , mCoin(display.Picture("game/goldcoin.png"))
        , mCloud(display.Picture("game/text_cloud.png"))
    {
        for (const char* name : {"anaconda", "capybara", "arctichare", "blackbear", "cougar"}) {
            mTiles.push_back(display.Picture(std::string("tiles/") + name + ".png"));
            mLabels.push_back(display.Picture(std::string("tiles/") + name + "_label.png"));
        }
    }

    void Draw(Zest::Graphics& g, const int frame) const
    {
        g.DrawImage(mBackground, 0, 0);
        g.DrawImage(mTop, 0, 0);
        constexpr int kTile = 88;
        constexpr int kLeft = 250;
        constexpr int kTop = 40;
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) {
                const size_t kind = static_cast<size_t>(row * 7 + column * 3 + frame) % mTiles.size();
                g.DrawImage(mTiles[kind], kLeft + column * kTile, kTop + row * kTile);
                g.DrawImage(mLabels[kind], kLeft + column * kTile, kTop + row * kTile);
            }
        }
        g.DrawImage(mSquareFrame, kLeft - 10, kTop - 10);
        g.DrawImage(mTripleFrame, kLeft + 2 * kTile - 10, kTop + 3 * kTile - 10);
        g.DrawImage(mTripleFrame, kLeft + 3 * kTile - 10, kTop + 5 * kTile - 10);
        // A spinning coin and a growing tile, as the board's effects draw them.
        g.DrawImageRotated(mCoin, 40.0f, 200.0f, frame * 0.1);
        Zest::Matrix3 grow;
        grow.Scale(1.0f + static_cast<float>(frame % 10) * 0.05f, 1.0f + static_cast<float>(frame % 10) * 0.05f);
        g.DrawImageMatrix(mTiles[0], grow, Zest::Rect(0, 0, mTiles[0]->GetWidth(), mTiles[0]->GetHeight()), 120.0f,
                          420.0f);
        g.SetColorizeImages(true);
        g.SetColor(Zest::Color(255, 255, 255, 200));
        g.DrawImage(mCloud, 380, 200);
        g.SetColorizeImages(false);
    }

private:
    Zest::Image* mBackground;
    Zest::Image* mTop;
    Zest::Image* mSquareFrame;
    Zest::Image* mTripleFrame;
    Zest::Image* mCoin;
    Zest::Image* mCloud;
    std::vector<Zest::Image*> mTiles;
    std::vector<Zest::Image*> mLabels;
};

// Drawing a frame on the screen image; the 3D device's scene is closed as presenting would.
void BM_DrawGameFrame(benchmark::State& state)
{
    const bool is3D = state.range(0) != 0;
    FrameDisplay display(is3D);
    const GameFrame frame(display);
    int count = 0;
    for (auto _ : state) {
        Zest::Graphics g(display.mDisplay->GetScreenImage());
        frame.Draw(g, count++);
        display.mDisplay->mD3DInterface->Flush();
    }
    state.SetLabel(is3D ? "3D" : "2D");
}
BENCHMARK(BM_DrawGameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Presenting a drawn frame: each differs from the one presented before it (other tiles on
// the board, the sprites turned and grown on), as in play, so that the presenter compares
// and sends the changed rows. The drawing is not timed.
void BM_PresentGameFrame(benchmark::State& state)
{
    const bool is3D = state.range(0) != 0;
    FrameDisplay display(is3D);
    const GameFrame frame(display);
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Zest::Graphics g(display.mDisplay->GetScreenImage());
        frame.Draw(g, count++);
        display.mDisplay->mD3DInterface->Flush();
        state.ResumeTiming();
        display.mDisplay->Redraw();
    }
    state.SetLabel(is3D ? "3D" : "2D");
}
BENCHMARK(BM_PresentGameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
