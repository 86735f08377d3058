#pragma once
// The Direct3D renderer on a windowed display of the DirectDraw stand-in, with a recording
// fake device in place of the one the renderer would create: textures are real stand-in
// surfaces, drawing is what the fake records. Images made through the fixture reach the
// renderer as the application's images do (dropping their textures, reading them back).

#include "framework/directx/D3DInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/directx/DisplayFixture.h"
#include "tests/framework/directx/FakeD3DDevice.h"
#include "tools/PictureApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Tests {

// The device limits and formats are process-wide: a test that sets them gets the old ones
// back when it ends.
class TextureLimits {
public:
    TextureLimits(const int minimum, const int maximum, const int aspectRatio)
    {
        Zest::gMinTextureWidth = Zest::gMinTextureHeight = minimum;
        Zest::gMaxTextureWidth = Zest::gMaxTextureHeight = maximum;
        Zest::gMaxTextureAspectRatio = aspectRatio;
    }
    ~TextureLimits()
    {
        Zest::gMinTextureWidth = mMinWidth;
        Zest::gMinTextureHeight = mMinHeight;
        Zest::gMaxTextureWidth = mMaxWidth;
        Zest::gMaxTextureHeight = mMaxHeight;
        Zest::gMaxTextureAspectRatio = mAspectRatio;
        Zest::gSupportedPixelFormats = mFormats;
    }
    TextureLimits(const TextureLimits&) = delete;
    TextureLimits& operator=(const TextureLimits&) = delete;

private:
    int32_t mMinWidth = Zest::gMinTextureWidth;
    int32_t mMinHeight = Zest::gMinTextureHeight;
    int32_t mMaxWidth = Zest::gMaxTextureWidth;
    int32_t mMaxHeight = Zest::gMaxTextureHeight;
    int32_t mAspectRatio = Zest::gMaxTextureAspectRatio;
    uint32_t mFormats = Zest::gSupportedPixelFormats;
};

class D3DTest : public DisplayTest {
protected:
    // A device like the stand-in's: textures of 1 to 1024 texels of any shape, in A8R8G8B8
    // and A4R4G4B4.
    void SetUp() override
    {
        DisplayTest::SetUp();
        ASSERT_EQ(InitWindowed(), Zest::DDInterface::RESULT_OK);
        Zest::gD3DErrorString.clear();
        mD3D = std::make_unique<Zest::D3DInterface>(mDisplay.get());
        mD3D->mDD = mDisplay->mDD7;
        mD3D->mHWnd = mWindow;
        mD3D->mD3DDevice = &mDevice;
        mDevice.mCaps.dwMinTextureWidth = mDevice.mCaps.dwMinTextureHeight = 1;
        mDevice.mCaps.dwMaxTextureWidth = mDevice.mCaps.dwMaxTextureHeight = 1024;
        mDevice.mTextureFormats = {kA8R8G8B8, kA4R4G4B4};
        ASSERT_TRUE(mD3D->SetupDevice());
        mImageApp.mD3D = mD3D.get();
        mImageApp.m3DEnabled = true;
    }

    // Images first, since they drop their textures through the renderer, then the renderer
    // before the display whose DirectDraw object made its textures.
    void TearDown() override
    {
        mImages.clear();
        mD3D.reset();
        EXPECT_EQ(mDevice.mReferences, 0) << "the renderer kept the device";
        Zest::gD3DErrorString.clear();
        DisplayTest::TearDown();
    }

    // An image of the test's application with the picture's pixels, its flags committed.
    Zest::MemoryImage* MakeImage(const int width, const int height,
                                 const std::function<uint32_t(int x, int y)>& picture)
    {
        auto image = std::make_unique<Zest::MemoryImage>(&mImageApp);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(picture(x, y));
        image->SetBits(pixels.data(), width, height, true);
        mImages.push_back(std::move(image));
        return mImages.back().get();
    }

    // A picture in which neighbouring pixels differ, opaque.
    static uint32_t Pattern(const int x, const int y)
    {
        return 0xFF000000u | (static_cast<uint32_t>(x * 7) & 0xFF) << 16 | (static_cast<uint32_t>(y * 13) & 0xFF) << 8 |
               (static_cast<uint32_t>(x ^ y) & 0xFF);
    }

    FakeD3DDevice mDevice;
    TextureLimits mLimits{1, 1024, 65536};
    std::unique_ptr<Zest::D3DInterface> mD3D;
    // The application of the test's images: their textures belong to the test's renderer.
    Tools::PictureApp mImageApp;
    std::vector<std::unique_ptr<Zest::MemoryImage>> mImages;
};

} // namespace Tests
