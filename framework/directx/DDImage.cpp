/*
 * Keeps a display image's picture in a DirectDraw surface, in memory pixels, or in both. It
 * converts between 0xAARRGGBB pixels and the display's channel layout in both directions.
 * GenerateDDSurface creates a surface, locks it, writes the pixels and unlocks it; a transparent
 * picture is written with a free source colour key. GetBits does the reverse for a picture held
 * only in a surface. LockSurface and UnlockSurface share a nesting count and mLockedDesc, which
 * only the outermost lock fills. The MemoryImage overrides decide which copy is newer: changed
 * pixels drop an owned surface, but a handed-in surface (mSurfaceSet) is kept and rewritten.
 */
#include "framework/directx/DDImage.h"

#include "framework/app/common/PixelBuffer.h"
#include "framework/directx/DDInterface.h"
#include "framework/graphics/PictureArrays.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Zest {

using namespace DDraw;

namespace {

// An ARGB word in the display's layout: the top bits of each channel, alpha dropped.
uint32_t ToSurface(const uint32_t argb, const NativeDisplay& display)
{
    // Each mask cuts away the bits that the shift carried down from higher channels. Example: on a
    // 565 layout (red 5 bits, shift 11, mask 0xF800), red 0xFF becomes 0xF800.
    return (((argb >> (24 - display.mRedBits)) << display.mRedShift) & display.mRedMask) |
           (((argb >> (16 - display.mGreenBits)) << display.mGreenShift) & display.mGreenMask) |
           (((argb >> (8 - display.mBlueBits)) << display.mBlueShift) & display.mBlueMask);
}

// A surface pixel as an opaque ARGB word: each field in the top bits of its byte.
uint32_t FromSurface(const uint32_t value, const NativeDisplay& display)
{
    // The low bits of each byte stay zero, so 5-bit red 0x1F reads back as 0xF8, not 0xFF. The &
    // 0xFF removes the higher fields that the shift left in place.
    const uint32_t red = ((value >> display.mRedShift) << (8 - display.mRedBits)) & 0xFF;
    const uint32_t green = ((value >> display.mGreenShift) << (8 - display.mGreenBits)) & 0xFF;
    const uint32_t blue = ((value >> display.mBlueShift) << (8 - display.mBlueBits)) & 0xFF;
    return 0xFF000000 | (red << 16) | (green << 8) | blue;
}

// The lowest value below `limit` that the map does not hold; `limit` when every value is
// taken.
uint32_t LowestFreeValue(const std::vector<bool>& taken)
{
    // The difference from begin() equals taken.size() when no entry is false.
    const auto free = std::find(taken.begin(), taken.end(), false);
    return static_cast<uint32_t>(free - taken.begin());
}

} // namespace

DDImage::DDImage(DDInterface* display) : MemoryImage(display->mApp), mDDInterface(display)
{
    // Registration lets the display's walks over its images find this one; the destructor undoes
    // it.
    mDDInterface->AddDDImage(this);
}

DDImage::~DDImage()
{
    // Under the display's lock, as the image leaves its set: a walk of the images (the
    // image dump) must not find it with its surface gone.
    const CritLock lock(mDDInterface->mCritSect);
    // The surface goes before the image leaves the set, and both happen under the same lock.
    ReleaseSurface();
    mDDInterface->RemoveDDImage(this);
}

void DDImage::ReleaseSurface()
{
    if (mSurface == nullptr)
        return;
    // A surface is never released locked, and a lock count never outlives its surface.
    if (mLockCount > 0)
        mSurface->Unlock(nullptr);
    // A single Unlock is enough whatever the count, because only the outermost LockSurface called
    // Lock.
    mLockCount = 0;
    mSurface->Release();
    mSurface = nullptr;
}

bool DDImage::Check3D(const Image* image)
{
    // An image that is not a DDImage is never the 3D screen.
    const auto* display = dynamic_cast<const DDImage*>(image);
    return display != nullptr && display->Check3D();
}

bool DDImage::Check3D() const
{
    // LockSurface and UnlockSurface refuse this image, so the 3D screen is never locked for
    // software access.
    return mDDInterface->mIs3D && mSurface != nullptr && mSurface == mDDInterface->mDrawSurface;
}

IDirectDrawSurface* DDImage::GetSurface()
{
    // mSurface can still be null if generation fails, so callers must check the result.
    if (mSurface == nullptr)
        GenerateDDSurface();
    return mSurface;
}

bool DDImage::GenerateDDSurface()
{
    if (mSurface != nullptr)
        return true;
    CommitBits();
    // Partly transparent pixels cannot be shown through a colour key.
    if (mHasAlpha)
        return false;
    // The flag is set even if creation fails below, so PurgeBits and ReInit try again.
    mWantDDSurface = true;
    // mSurface is still null here, so GetBits falls through to MemoryImage::GetBits and gives the
    // writers below pixels to read.
    if (mColorTable != nullptr)
        GetBits();

    const CritLock lock(mDDInterface->mCritSect);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(mWidth);
    desc.dwHeight = static_cast<DWORD>(mHeight);
    // SetVideoMemory drops the surface so that the next one is made in the other memory.
    desc.ddsCaps.dwCaps = mInVideoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
    // Failure is either a negative result or a null surface; clearing mSurface lets a later call
    // retry.
    if (mDDInterface->CreateSurface(&desc, &mSurface) < 0 || mSurface == nullptr) {
        mSurface = nullptr;
        return false;
    }
    // A surface that cannot be filled is not kept: it would show an unwritten picture.
    if (!LockSurface()) {
        ReleaseSurface();
        return false;
    }
    const DWORD bitCount = mLockedDesc.ddpfPixelFormat.dwRGBBitCount;
    bool written = true;
    // A surface with a depth other than 16 or 32 bits gets nothing written but is still kept.
    if (mLockedDesc.lpSurface == nullptr) {
        // Nothing to write into.
    } else if (!mHasTrans || mBits == nullptr) {
        WriteConvertedRows(mLockedDesc);
        // A 16-bit transparent picture without pixels is keyed as 0.
        if (mHasTrans && bitCount == 16)
            SetSourceColorKey(0);
    } else if (bitCount == 16) {
        written = WriteKeyedSurface16(mLockedDesc);
    } else if (bitCount == 32) {
        written = WriteKeyedSurface32(mLockedDesc);
    }
    // The surface is unlocked before any release, so the count is back to zero.
    UnlockSurface();
    if (!written) {
        ReleaseSurface();
        return false;
    }
    return true;
}

bool DDImage::WriteKeyedSurface16(const DDSURFACEDESC& desc)
{
    const NativeDisplay& display = *mDDInterface;
    const size_t count = PixelCount(*this);
    std::vector<uint16_t> converted(count);
    uint32_t key = 0;
    bool keyFound = false;
    // The first pixel that is not fully opaque gives the candidate key. That is free unless an
    // opaque pixel converts to the same value.
    for (size_t i = 0; i < count; ++i) {
        converted[i] = static_cast<uint16_t>(ToSurface(mBits[i], display));
        if (!keyFound && (mBits[i] >> 24) < 255) {
            key = converted[i];
            keyFound = true;
        }
    }
    // Example on 565: a transparent 0x00FF0000 and an opaque 0xFFF80000 both convert to 0xF800, so
    // the opaque pixel would be keyed out.
    bool collides = false;
    for (size_t i = 0; i < count && !collides; ++i)
        collides = (mBits[i] >> 24) == 255 && converted[i] == key;
    if (collides) {
        // Only pixels with alpha 0 leave their converted value free; the lowest free one becomes
        // the key.
        std::vector<bool> taken(65536, false);
        for (size_t i = 0; i < count; ++i)
            if ((mBits[i] >> 24) != 0)
                taken[converted[i]] = true;
        key = LowestFreeValue(taken);
        // Every value is shown by some pixel: no key can stand for transparency.
        if (key >= taken.size())
            return false;
    }
    auto* row = static_cast<uint8_t*>(desc.lpSurface);
    for (int y = 0; y < mHeight; ++y, row += desc.lPitch) {
        auto* pixels = reinterpret_cast<uint16_t*>(row);
        for (int x = 0; x < mWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * mWidth + x;
            // Every pixel that is not fully opaque is written as the key, whatever its colour.
            pixels[x] = (mBits[i] >> 24) == 255 ? converted[i] : static_cast<uint16_t>(key);
        }
    }
    SetSourceColorKey(key);
    return true;
}

bool DDImage::WriteKeyedSurface32(const DDSURFACEDESC& desc)
{
    const NativeDisplay& display = *mDDInterface;
    const size_t count = PixelCount(*this);
    auto* row = static_cast<uint8_t*>(desc.lpSurface);
    const uint32_t* const first =
        std::find_if(mBits, mBits + count, [](const uint32_t pixel) { return (pixel >> 24) < 255; });
    // Here the key is the first non-opaque pixel's ARGB word, and the collision test compares only
    // its low 24 bits. Example: 0x00123456 collides with an opaque 0xFF123456.
    uint32_t key = first != mBits + count ? *first : 0;
    const bool collides = std::any_of(mBits, mBits + count, [key](const uint32_t pixel) {
        return (pixel >> 24) == 255 && (pixel & 0xFFFFFF) == (key & 0xFFFFFF);
    });
    if (collides) {
        // One entry per 24-bit colour, which is 16,777,216 entries.
        std::vector<bool> taken(1u << 24, false);
        for (size_t i = 0; i < count; ++i)
            if ((mBits[i] >> 24) != 0)
                taken[mBits[i] & 0xFFFFFF] = true;
        key = LowestFreeValue(taken);
        if (key >= taken.size())
            return false;
    }
    for (int y = 0; y < mHeight; ++y, row += desc.lPitch) {
        auto* pixels = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < mWidth; ++x) {
            const uint32_t pixel = mBits[static_cast<size_t>(y) * mWidth + x];
            pixels[x] = (pixel >> 24) < 255 ? key : ToSurface(pixel, display);
        }
    }
    SetSourceColorKey(key);
    return true;
}

void DDImage::SetSourceColorKey(const uint32_t key)
{
    // Low and high are equal, so exactly one value is transparent.
    DDCOLORKEY colorKey{key, key};
    mSurface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
}

void DDImage::DeleteDDSurface()
{
    if (mSurface == nullptr)
        return;
    // The surface is read back only when no other copy (pixels, colour table or texture data)
    // holds the picture.
    if (mColorTable == nullptr && mBits == nullptr && mTextureData == nullptr)
        GetBits();
    ReleaseSurface();
}

void DDImage::DeleteExtraBuffers()
{
    FreePixels(mBits);
    FreeArray(mNativeAlphaData);
    FreeArray(mRLAdditiveData);
    FreeArray(mRLAlphaData);
    FreeArray(mColorTable);
    FreeArray(mColorIndices);
}

uint32_t* DDImage::GetBits()
{
    if (mBits != nullptr)
        return mBits;
    // With no surface, the picture lives in the memory image.
    if (mSurface == nullptr)
        return MemoryImage::GetBits();
    // A lock-disabled image gives null, which makes HasSoftwarePixels false.
    if (mLockDisabled || !LockSurface())
        return nullptr;

    const size_t count = PixelCount(*this);
    // Pixels the surface does not have (a surface of another depth, or one smaller than the
    // image) stay transparent black.
    mBits = NewPixels(count + 1, true);
    if (mBits == nullptr)
        throw std::bad_alloc();
    mBits[count] = kImageGuardWord;
    // A keyed surface keeps its transparent pixels as the key: they become transparent
    // again, so that the picture survives a round trip through the surface.
    DDCOLORKEY key{};
    // A surface without a readable key is read as fully opaque.
    const bool keyed = mHasTrans && mSurface->GetColorKey(DDCKEY_SRCBLT, &key) == DD_OK;
    const NativeDisplay& display = *mDDInterface;
    const DWORD bitCount = mLockedDesc.ddpfPixelFormat.dwRGBBitCount;
    const auto* row = static_cast<const uint8_t*>(mLockedDesc.lpSurface);
    // The smaller size of image and surface bounds the copy, and lPitch steps rows in bytes.
    const int width = std::min(mWidth, static_cast<int>(mLockedDesc.dwWidth));
    const int height = std::min(mHeight, static_cast<int>(mLockedDesc.dwHeight));
    // For other depths the loop does not run and the pixels stay zero.
    for (int y = 0; y < height && row != nullptr && (bitCount == 16 || bitCount == 32);
         ++y, row += mLockedDesc.lPitch) {
        for (int x = 0; x < width; ++x) {
            const uint32_t value = bitCount == 16 ? reinterpret_cast<const uint16_t*>(row)[x]
                                                  : reinterpret_cast<const uint32_t*>(row)[x];
            uint32_t pixel = FromSurface(value, display);
            // For example, with key 0x0000, a 565 value of 0 reads back as 0x00000000 rather than
            // opaque black.
            if (keyed && value >= key.dwColorSpaceLowValue && value <= key.dwColorSpaceHighValue)
                pixel &= 0x00FFFFFF;
            mBits[static_cast<size_t>(y) * mWidth + x] = pixel;
        }
    }
    UnlockSurface();
    return mBits;
}

bool DDImage::LockSurface()
{
    if (Check3D())
        return false;
    if (mLockCount == 0) {
        // Only the outermost lock refills the descriptor; nested locks reuse it.
        mLockedDesc = DDSURFACEDESC{};
        mLockedDesc.dwSize = sizeof(mLockedDesc);
        IDirectDrawSurface* const surface = GetSurface();
        // On failure the count is not raised, so no unlock is owed.
        if (surface == nullptr || surface->Lock(nullptr, &mLockedDesc, DDLOCK_WAIT, nullptr) != DD_OK)
            return false;
    }
    ++mLockCount;
    return true;
}

bool DDImage::UnlockSurface()
{
    // An unpaired unlock is ignored instead of driving the count below zero.
    if (Check3D() || mLockCount <= 0)
        return false;
    // The surface is unlocked only when the count drops from 1 to 0.
    if (--mLockCount == 0 && mSurface != nullptr)
        mSurface->Unlock(nullptr);
    return true;
}

void DDImage::SetSurface(IDirectDrawSurface* surface)
{
    // The surface held before is released, not leaked.
    if (surface != nullptr)
        surface->AddRef();
    ReleaseSurface();
    // From now on PurgeBits, DeleteCachedBuffers and DeleteNativeData leave the image alone, and
    // BitsChanged writes into this surface.
    mSurfaceSet = true;
    mSurface = surface;
    if (surface != nullptr) {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
        surface->GetSurfaceDesc(&desc);
        // The image takes the surface's size.
        mWidth = static_cast<int>(desc.dwWidth);
        mHeight = static_cast<int>(desc.dwHeight);
    }
    mLockDisabled = false;
}

void DDImage::SetVideoMemory(const bool videoMemory)
{
    if (videoMemory == mInVideoMemory)
        return;
    mInVideoMemory = videoMemory;
    // Reading the pixels first keeps the picture once the surface is dropped; the next GetSurface
    // builds a surface in the chosen memory.
    GetBits();
    DeleteDDSurface();
}

bool DDImage::CreateColorKeySurface() { return GenerateDDSurface(); }

void DDImage::PurgeBits()
{
    // A handed-in surface is never purged.
    if (mSurfaceSet)
        return;
    mPurgeBits = true;
    CommitBits();
    // With 3D on, an existing surface is read back into pixels and dropped before the memory
    // purge.
    if (mApp != nullptr && mApp->Is3DEnabled()) {
        if (mSurface != nullptr) {
            GetBits();
            DeleteDDSurface();
        }
        MemoryImage::PurgeBits();
        return;
    }
    // Purging only happens when a surface can be made to hold the picture; otherwise the memory
    // image purges as usual.
    if (mWantDDSurface && GenerateDDSurface()) {
        // The surface is now the only copy of the picture.
        FreePixels(mBits);
        FreeArray(mColorIndices);
        FreeArray(mColorTable);
        return;
    }
    MemoryImage::PurgeBits();
}

void DDImage::DeleteCachedBuffers()
{
    if (mSurfaceSet)
        return;
    MemoryImage::DeleteCachedBuffers();
    // The base method runs first, so DeleteDDSurface reads the surface back only if nothing else
    // was left.
    DeleteDDSurface();
}

void DDImage::ReInit()
{
    MemoryImage::ReInit();
    // The surface is remade only for an image that asked for one before.
    if (mWantDDSurface)
        GenerateDDSurface();
}

void DDImage::BitsChanged()
{
    MemoryImage::BitsChanged();
    if (mSurface == nullptr)
        return;
    // The pixels are the newer picture. A handed-in surface is kept for life, since the
    // display presents from it: the pixels go into it instead.
    if (mSurfaceSet) {
        WriteBitsToSurface();
        return;
    }
    // The next GetSurface makes a new surface from the changed pixels.
    ReleaseSurface();
}

void DDImage::WriteBitsToSurface()
{
    // The surface is not touched when there are no pixels or locking is disabled.
    if (mBits == nullptr || mLockDisabled || !LockSurface())
        return;
    WriteConvertedRows(mLockedDesc);
    UnlockSurface();
}

void DDImage::WriteConvertedRows(const DDSURFACEDESC& desc)
{
    const DWORD bitCount = desc.ddpfPixelFormat.dwRGBBitCount;
    if (mBits == nullptr || desc.lpSurface == nullptr || (bitCount != 16 && bitCount != 32))
        return;
    const NativeDisplay& display = *mDDInterface;
    auto* row = static_cast<uint8_t*>(desc.lpSurface);
    const int width = std::min(mWidth, static_cast<int>(desc.dwWidth));
    const int height = std::min(mHeight, static_cast<int>(desc.dwHeight));
    for (int y = 0; y < height; ++y, row += desc.lPitch) {
        for (int x = 0; x < width; ++x) {
            const uint32_t value = ToSurface(mBits[static_cast<size_t>(y) * mWidth + x], display);
            if (bitCount == 16)
                reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(value);
            else
                reinterpret_cast<uint32_t*>(row)[x] = value;
        }
    }
}

// Calling GetBits may read the surface back into new pixels.
bool DDImage::HasSoftwarePixels() { return GetBits() != nullptr; }

bool DDImage::IsCursorArea() const
{
    return this == mDDInterface->mOldCursorAreaImage || this == mDDInterface->mNewCursorAreaImage;
}

void DDImage::CommitBits()
{
    // With a surface, the memory image has nothing to commit.
    if (mSurface == nullptr)
        MemoryImage::CommitBits();
}

void DDImage::DeleteNativeData()
{
    if (mSurfaceSet)
        return;
    MemoryImage::DeleteNativeData();
    DeleteDDSurface();
}

void DDImage::Create(const int width, const int height)
{
    FreePixels(mBits);
    // Negative sizes become 0. BitsChanged then drops an owned surface of the old size.
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    BitsChanged();
}

bool DDImage::Palletize()
{
    const bool palettised = MemoryImage::Palletize();
    // The picture now lives in the colour table, so the surface is dropped; DeleteDDSurface reads
    // it back only if no other copy holds the picture.
    if (palettised)
        DeleteDDSurface();
    return palettised;
}

} // namespace Zest
