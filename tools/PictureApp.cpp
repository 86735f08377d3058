/*
 * Stands in for the application when nothing is drawn to a window. The constructor describes the
 * chosen pixel layout in mDisplay, registration keeps the set of live images, and shared images
 * are made once per upper-cased (file, variant) pair and deleted only when the application is.
 * While mD3D is null, an image only loses its texture pointer and its pixels cannot be read back.
 * Most other overrides return or record a member, which a test can set beforehand or inspect
 * afterwards.
 */
#include "tools/PictureApp.h"

#include "framework/app/common/StringHelpers.h"
#include "framework/directx/D3DInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"

#include <cstdio>
#include <memory>

namespace Tools {

namespace {

// Copies one layout's pixel format into the display: its total bits, then each channel's mask,
// width and shift. The shift is the mask's lowest set bit; for example, 0xF800 holds 5 bits
// starting at bit 11.
void Describe(Zest::NativeDisplay& display, const int bits, const uint32_t red, const uint32_t green,
              const uint32_t blue, const int redBits, const int greenBits, const int blueBits, const int redShift,
              const int greenShift, const int blueShift)
{
    display.mRGBBits = bits;
    display.mRedMask = red;
    display.mGreenMask = green;
    display.mBlueMask = blue;
    display.mRedBits = redBits;
    display.mGreenBits = greenBits;
    display.mBlueBits = blueBits;
    display.mRedShift = redShift;
    display.mGreenShift = greenShift;
    display.mBlueShift = blueShift;
}

} // namespace

PictureApp::PictureApp(const Layout layout)
{
    // 8-8-8 puts red at 0x00FF0000 (shift 16) in a 32-bit pixel, while 5-6-5 packs 5 + 6 + 5 = 16
    // bits.
    if (layout == Layout::Rgb888)
        Describe(mDisplay, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 8, 8, 8, 16, 8, 0);
    else
        Describe(mDisplay, 16, 0xF800, 0x07E0, 0x001F, 5, 6, 5, 11, 5, 0);
}

PictureApp::~PictureApp()
{
    // Only the shared images are owned here; images in mImages are merely tracked.
    for (auto& entry : mSharedImages)
        delete entry.second.mImage;
}

void PictureApp::RegisterImage(Zest::MemoryImage* image) { mImages.insert(image); }

void PictureApp::UnregisterImage(Zest::MemoryImage* image)
{
    mImages.erase(image);
    // Unregistering also drops whatever 3D data the image holds.
    Remove3DData(image);
}

void PictureApp::SetSharedImagesUnused() { mSharedImagesUnused = true; }

const uint8_t* PictureApp::GetSaturationTable() { return Zest::DefaultSaturationTable(); }

bool PictureApp::Is3DEnabled() { return m3DEnabled; }

const Zest::NativeDisplay* PictureApp::GetNativeDisplay() { return &mDisplay; }

void PictureApp::Remove3DData(Zest::MemoryImage* image)
{
    if (mD3D != nullptr)
        mD3D->RemoveImage(image);
    else
        image->mTextureData = nullptr;
}

// With no renderer there is nowhere to read pixels back from, so the result is false.
bool PictureApp::RecoverBits(Zest::MemoryImage* image) { return mD3D != nullptr && mD3D->RecoverBits(image); }

Zest::SharedImageRef PictureApp::AcquireSharedImage(const std::string& file, const std::string& variant,
                                                    bool* created)
{
    const auto key = std::make_pair(Zest::StringToUpper(file), Zest::StringToUpper(variant));
    // The lookup must come before operator[], which inserts a default entry and would make every
    // key look old.
    const bool isNew = mSharedImages.find(key) == mSharedImages.end();
    Zest::SharedImage& entry = mSharedImages[key];
    if (isNew) {
        auto* image = new Zest::MemoryImage(this);
        // Only names not starting with '!' are loaded; a '!' name keeps the new image without
        // pixels.
        if (file.empty() || file[0] != '!') {
            const std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(file, true));
            if (picture == nullptr) {
                delete image;
                // The failed entry stays in the map holding null, so later calls return it with
                // created set to false.
                image = nullptr;
            } else {
                image->SetBits(picture->mBits, picture->mWidth, picture->mHeight, true);
            }
        }
        entry.mImage = image;
    }
    if (created != nullptr)
        *created = isNew;
    Zest::SharedImageRef reference;
    // The reference points into the map; std::map entries do not move as others are added.
    reference = &entry;
    return reference;
}

Zest::MemoryImage* PictureApp::CopyImage(Zest::Image* image)
{
    auto* memory = dynamic_cast<Zest::MemoryImage*>(image);
    // Only a MemoryImage can be copied; any other image gives nullptr.
    return memory != nullptr ? new Zest::MemoryImage(*memory) : nullptr;
}

void PictureApp::SetCursor(const int kind) { mCursorKind = kind; }

const Zest::DisplaySettings& PictureApp::GetDisplaySettings() { return mDisplaySettings; }

bool PictureApp::IsPopupShowing() { return mPopupShowing; }

void PictureApp::SetVSyncTimingBroken() { mVSyncTimingBroken = true; }

void PictureApp::On3DTestFinished() { ++m3DTestFinishedCount; }

std::string PictureApp::GetRegistryKeyName() { return mRegistryKeyName; }

bool PictureApp::WriteRegString(const std::string& name, const std::string& text)
{
    mRegStrings[name] = text;
    // Always succeeds.
    return true;
}

bool PictureApp::IsMinimized() { return mMinimized; }

bool PictureApp::IsPlayingDemo() { return mPlayingDemo; }

void PictureApp::SyncDemoString(std::string&) {}

void PictureApp::SyncDemoBool(bool&) {}

void PictureApp::ShowErrorPopup(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

bool WritePNG(Zest::MemoryImage& image, const std::string& path)
{
    ImageLib::Image picture;
    picture.mWidth = image.mWidth;
    picture.mHeight = image.mHeight;
    picture.mBits = image.GetBits();
    const bool written = ImageLib::WritePNGImage(path, &picture);
    // The pixels stay the image's.
    picture.mBits = nullptr;
    return written;
}

} // namespace Tools
