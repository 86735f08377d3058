/*
 * Implements a DirectDraw surface as a byte buffer in its own pixel format, with a fixed pitch per
 * row. Create checks the description with CheckCaps, takes the format and size from the
 * description or, for the primary, from the display, and reserves video memory through Allocate.
 * For a flip chain it also makes one back buffer, which the front surface holds. Lock and Unlock,
 * Blt, Flip and SetPalette advance mChanges, which Texels uses to tell when its ARGB copy is
 * stale. Drawing calls Present, which forwards only a visible surface to the display together with
 * its clipper's window.
 */
#include "platform/ddraw/Surface.h"

#include "platform/ddraw/Clipper.h"
#include "platform/ddraw/Display.h"
#include "platform/ddraw/Palette.h"

#include <new>

namespace DDraw {
namespace {

// The largest surface side this layer makes, in pixels.
constexpr int kLargestSide = 8192;

// Asking for both memory kinds at once is refused. The memory bits are stripped from the stored
// caps, and Allocate adds back the one actually used.
constexpr DWORD kMemoryCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY;
// Lock and Blt refuse any flag outside these sets with DDERR_INVALIDPARAMS.
constexpr DWORD kLockFlags = DDLOCK_WAIT | DDLOCK_READONLY | DDLOCK_WRITEONLY;
constexpr DWORD kBltFlags = DDBLT_WAIT | DDBLT_KEYSRC | DDBLT_DDFX | DDBLT_COLORFILL;

// A key is valid when its low value does not exceed its high value; equal values key out a single
// colour.
bool IsValidKey(const DDCOLORKEY& key) { return key.dwColorSpaceLowValue <= key.dwColorSpaceHighValue; }

// The replacement is AddRef'd before the old object is released, so setting the object that is
// already held never drops its count to zero in between.
template <typename Object>
void Replace(Object** held, Object* replacement)
{
    if (replacement != nullptr)
        replacement->AddRef();
    if (*held != nullptr)
        (*held)->Release();
    *held = replacement;
}

} // namespace

Surface::Surface(std::shared_ptr<Display> display, const DWORD caps, const DWORD caps2, const int width,
                 const int height, const PixelFormat& format)
    : mDisplay(std::move(display))
    , mCaps(caps)
    , mCaps2(caps2)
    , mWidth(width)
    , mHeight(height)
    , mFormat(format)
{
}

// Releases the back buffer, clipper and palette it holds, returns its reserved video memory, and
// lets the display make a new primary once a visible surface goes.
Surface::~Surface()
{
    if (mBackBuffer != nullptr)
        mBackBuffer->Release();
    if (mClipper != nullptr)
        mClipper->Release();
    if (mPalette != nullptr)
        mPalette->Release();
    mDisplay->ReleaseVideoMemory(mVideoMemory);
    if (IsVisible())
        mDisplay->SetHasPrimary(false);
}

// Checks only caps and flags, before any memory is touched. The caller may never ask for a front
// or back buffer directly.
HRESULT Surface::CheckCaps(const Display& display, const DDSURFACEDESC2& description)
{
    const DWORD flags = description.dwFlags;
    const DWORD caps = description.ddsCaps.dwCaps;
    if ((flags & DDSD_CAPS) == 0)
        return DDERR_INVALIDPARAMS;
    if ((flags & DDSD_LPSURFACE) != 0)
        return DDERR_UNSUPPORTED;
    if ((caps & (DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER)) != 0 || (caps & kMemoryCaps) == kMemoryCaps)
        return DDERR_INVALIDCAPS;
    const bool chain = (caps & DDSCAPS_FLIP) != 0;
    // A plain surface cannot be a flip chain or complex, and needs a nonzero width and height no
    // larger than kLargestSide. For example, a width of 8193 gives DDERR_TOOBIGWIDTH.
    if ((caps & DDSCAPS_PRIMARYSURFACE) == 0) {
        if (chain || (caps & DDSCAPS_COMPLEX) != 0)
            return DDERR_INVALIDCAPS;
        if ((flags & DDSD_WIDTH) == 0 || (flags & DDSD_HEIGHT) == 0 || description.dwWidth == 0 ||
            description.dwHeight == 0)
            return DDERR_INVALIDPARAMS;
        if (description.dwWidth > kLargestSide)
            return DDERR_TOOBIGWIDTH;
        if (description.dwHeight > kLargestSide)
            return DDERR_TOOBIGHEIGHT;
        return DD_OK;
    }
    // The primary surface is the display's: its size and format are not the caller's.
    if ((flags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT)) != 0)
        return DDERR_INVALIDPARAMS;
    if ((caps & (DDSCAPS_OFFSCREENPLAIN | DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY)) != 0)
        return DDERR_INVALIDCAPS;
    // Flip, complex and a back buffer count must be all present or all absent.
    if (chain != ((caps & DDSCAPS_COMPLEX) != 0) || chain != ((flags & DDSD_BACKBUFFERCOUNT) != 0))
        return DDERR_INVALIDPARAMS;
    // Only a single back buffer is made: a count of 0 is an invalid parameter, while 2 or more is
    // unsupported.
    if (chain && description.dwBackBufferCount != 1)
        return description.dwBackBufferCount == 0 ? DDERR_INVALIDPARAMS : DDERR_UNSUPPORTED;
    if (chain && !display.IsExclusive())
        return DDERR_NOEXCLUSIVEMODE;
    // Only one primary can exist on a display at a time.
    if (display.HasPrimary())
        return DDERR_PRIMARYSURFACEALREADYEXISTS;
    return DD_OK;
}

HRESULT Surface::Create(const std::shared_ptr<Display>& display, const DDSURFACEDESC2& description, Surface** made)
{
    if (const HRESULT result = CheckCaps(*display, description); FAILED(result))
        return result;
    if ((description.dwFlags & DDSD_CKSRCBLT) != 0 && !IsValidKey(description.ddckCKSrcBlt))
        return DDERR_INVALIDPARAMS;
    const DWORD caps = description.ddsCaps.dwCaps;
    const DWORD caps2 = description.ddsCaps.dwCaps2;
    const bool primary = (caps & DDSCAPS_PRIMARYSURFACE) != 0;

    // An explicit format that FromDescription cannot express leaves the optional empty and is
    // refused with DDERR_INVALIDPIXELFORMAT.
    std::optional<PixelFormat> format = (description.dwFlags & DDSD_PIXELFORMAT) != 0
                                            ? PixelFormat::FromDescription(description.ddpfPixelFormat)
                                            : display->SurfaceFormat();
    if (!format)
        return DDERR_INVALIDPIXELFORMAT;
    int width = static_cast<int>(description.dwWidth);
    int height = static_cast<int>(description.dwHeight);
    if (primary) {
        if (const HRESULT result = display->PrimarySize(&width, &height); FAILED(result))
            return result;
    }

    // Primary surfaces and flip chains live in video memory; managed textures in system
    // memory, from which the device would upload them; others where their caps say, and
    // when they do not say, in video memory while it lasts.
    const bool managed = (caps2 & (DDSCAPS2_TEXTUREMANAGE | DDSCAPS2_D3DTEXTUREMANAGE)) != 0;
    // Worked cases. No memory caps and no managed bits: videoMemory is false and preferred is
    // true, so the surface goes to video memory if it fits and to system memory otherwise. A
    // managed texture without memory caps prefers nothing and lands in system memory.
    // DDSCAPS_VIDEOMEMORY makes video memory required.
    const bool videoMemory = primary || (caps & DDSCAPS_VIDEOMEMORY) != 0;
    const bool videoMemoryPreferred = (caps & kMemoryCaps) == 0 && !managed;
    const DWORD frontCaps = primary && (caps & DDSCAPS_FLIP) != 0 ? caps | DDSCAPS_FRONTBUFFER : caps;

    auto* surface = new Surface(display, frontCaps & ~kMemoryCaps, caps2, width, height, *format);
    // If allocation fails, the half-made surface is released and the error returned, leaving *made
    // unset.
    if (const HRESULT result = surface->Allocate(videoMemory, videoMemoryPreferred); FAILED(result)) {
        surface->Release();
        return result;
    }
    if ((caps & DDSCAPS_FLIP) != 0) {
        // The back buffer takes the front's caps without the primary and memory bits, plus
        // DDSCAPS_BACKBUFFER, and it must fit in video memory. If it fails, releasing the front
        // also releases the back buffer, since the front's destructor does that.
        const DWORD backCaps = (caps & ~(DDSCAPS_PRIMARYSURFACE | kMemoryCaps)) | DDSCAPS_BACKBUFFER;
        surface->mBackBuffer = new Surface(display, backCaps, caps2, width, height, *format);
        if (const HRESULT result = surface->mBackBuffer->Allocate(true, false); FAILED(result)) {
            surface->Release();
            return result;
        }
    }
    if ((description.dwFlags & DDSD_CKSRCBLT) != 0)
        surface->mColorKey = description.ddckCKSrcBlt;
    // The display is marked as having a primary only after every step has succeeded.
    if (primary)
        display->SetHasPrimary(true);
    *made = surface;
    return DD_OK;
}

HRESULT Surface::Allocate(const bool inVideoMemory, const bool videoMemoryPreferred)
{
    mPitch = SurfacePitch(mWidth, mFormat.BytesPerPixel());
    // The size is computed in 64 bits. For example, an 8192 by 8192 surface at 4 bytes a pixel is
    // 256 MiB.
    const uint64_t bytes = static_cast<uint64_t>(mPitch) * static_cast<uint64_t>(mHeight);
    // Video memory is reserved only when it is required or preferred. A required reservation that
    // fails ends the call; a preferred one falls back to system memory.
    const bool videoMemory = (inVideoMemory || videoMemoryPreferred) && mDisplay->ReserveVideoMemory(bytes);
    if (inVideoMemory && !videoMemory)
        return DDERR_OUTOFVIDEOMEMORY;
    if (videoMemory)
        mVideoMemory = bytes;
    mCaps |= videoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
    // A failed buffer allocation gives E_OUTOFMEMORY. Any reservation already made stays recorded
    // in mVideoMemory, so the destructor returns it.
    try {
        mBytes.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return DD_OK;
}

void* Surface::Find(REFIID iid)
{
    if (iid == IID_IDirectDrawSurface)
        return As<IDirectDrawSurface>();
    if (iid == IID_IDirectDrawSurface7)
        return As<IDirectDrawSurface7>();
    return nullptr;
}

PixelView Surface::Pixels()
{
    // The palette entries are passed along only while a palette is attached; otherwise the view
    // carries null.
    return {mBytes.data(), mPitch, mWidth, mHeight, &mFormat, mPalette != nullptr ? mPalette->Entries() : nullptr};
}

// Lets other code that drew straight into the bytes count a change and present the changed area.
void Surface::Drawn(const RECT& changed)
{
    ++mChanges;
    Present(changed);
}

Surface::ArgbTexels Surface::Texels()
{
    // When these format checks pass, the bytes are returned as they are, with pitch / 4 words a
    // row; for example, a pitch of 1024 gives 256.
    const bool argb = mFormat.BitsPerPixel() == 32 && !mFormat.IsPalettised() &&
                      mFormat.Describe().dwRGBAlphaBitMask == 0xFF000000 && mFormat.IsXrgb8888();
    if (argb)
        return {reinterpret_cast<const uint32_t*>(mBytes.data()), mPitch / 4};
    // Otherwise a converted copy with a stride of mWidth is used, and it is rebuilt only when
    // mChanges has moved since the last build.
    if (mTexelsMadeAt != mChanges) {
        const PixelView pixels = Pixels();
        const int bytes = mFormat.BytesPerPixel();
        mTexels.resize(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight));
        for (int y = 0; y < mHeight; ++y) {
            const uint8_t* row = pixels.bits + static_cast<ptrdiff_t>(y) * mPitch;
            for (int x = 0; x < mWidth; ++x)
                mTexels[static_cast<size_t>(y) * mWidth + x] =
                    mFormat.ToArgb(ReadPixel(row + x * bytes, bytes), pixels.palette);
        }
        mTexelsMadeAt = mChanges;
    }
    return {mTexels.data(), mWidth};
}

DDSURFACEDESC2 Surface::Describe() const
{
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    description.dwWidth = static_cast<DWORD>(mWidth);
    description.dwHeight = static_cast<DWORD>(mHeight);
    description.lPitch = mPitch;
    description.ddpfPixelFormat = mFormat.Describe();
    description.ddsCaps.dwCaps = mCaps;
    description.ddsCaps.dwCaps2 = mCaps2;
    // A surface with a back buffer reports a count of one, the only count Create allows.
    if (mBackBuffer != nullptr) {
        description.dwFlags |= DDSD_BACKBUFFERCOUNT;
        description.dwBackBufferCount = 1;
    }
    if (mColorKey) {
        description.dwFlags |= DDSD_CKSRCBLT;
        description.ddckCKSrcBlt = *mColorKey;
    }
    return description;
}

HRESULT Surface::GetSurfaceDesc(DDSURFACEDESC2* description) const
{
    *description = Describe();
    return DD_OK;
}

HRESULT Surface::Lock(const RECT* rect, DDSURFACEDESC2* description, const DWORD flags)
{
    // Only one lock is allowed at a time, and the rectangle must lie inside the surface. lpSurface
    // points at the rectangle's top-left pixel, not at the start of the buffer.
    if ((flags & ~kLockFlags) != 0)
        return DDERR_INVALIDPARAMS;
    if (mLocked)
        return DDERR_SURFACEBUSY;
    const RECT area = rect != nullptr ? *rect : RECT{0, 0, mWidth, mHeight};
    if (!IsInside(area, mWidth, mHeight))
        return DDERR_INVALIDRECT;
    *description = Describe();
    description->dwFlags |= DDSD_LPSURFACE;
    description->lpSurface =
        mBytes.data() + static_cast<ptrdiff_t>(area.top) * mPitch + area.left * mFormat.BytesPerPixel();
    mLocked = true;
    mLockRect = area;
    // A read-only lock is not counted as a change when it is unlocked.
    mLockWrites = (flags & DDLOCK_READONLY) == 0;
    return DD_OK;
}

HRESULT Surface::Unlock()
{
    if (!mLocked)
        return DDERR_NOTLOCKED;
    mLocked = false;
    // Only a writable lock counts as a change, and it presents just the locked rectangle.
    if (mLockWrites) {
        ++mChanges;
        Present(mLockRect);
    }
    return DD_OK;
}

HRESULT Surface::Blt(const RECT* destinationRect, Surface* source, const RECT* sourceRect, const DWORD flags,
                     const DDBLTFX* effects)
{
    if ((flags & ~kBltFlags) != 0)
        return DDERR_INVALIDPARAMS;
    // DDBLT_DDFX needs an effects structure, and arithmetic vertical stretch is the only effect it
    // may ask for.
    if ((flags & DDBLT_DDFX) != 0) {
        if (effects == nullptr)
            return DDERR_INVALIDPARAMS;
        // Arithmetic stretching is how every stretch is done here.
        if ((effects->dwDDFX & ~DDBLTFX_ARITHSTRETCHY) != 0)
            return DDERR_UNSUPPORTED;
    }
    const bool fill = (flags & DDBLT_COLORFILL) != 0;
    // A colour fill needs effects and no source; a copy needs a source.
    if (fill ? (effects == nullptr || source != nullptr) : source == nullptr)
        return DDERR_INVALIDPARAMS;
    // Neither surface may be locked while it is blitted.
    if (mLocked || (source != nullptr && source->mLocked))
        return DDERR_SURFACEBUSY;

    const RECT destination = destinationRect != nullptr ? *destinationRect : RECT{0, 0, mWidth, mHeight};
    if (IsEmpty(destination))
        return DDERR_INVALIDRECT;
    // With a clipper the blit is cut to the window's client area; without one it must fit.
    RECT clip = destination;
    RECT client{};
    // With a clipper, the destination is cut to the client area when the clipper has one, and then
    // always to the surface. For example, {-10, 0, 50, 50} clips to {0, 0, 50, 50}; the same
    // rectangle without a clipper gives DDERR_INVALIDRECT.
    if (mClipper != nullptr && mClipper->ClientArea(&client))
        clip = Intersection(clip, client);
    if (mClipper != nullptr)
        clip = Intersection(clip, {0, 0, mWidth, mHeight});
    else if (!IsInside(destination, mWidth, mHeight))
        return DDERR_INVALIDRECT;

    if (fill) {
        if (!IsEmpty(clip))
            FillPixels(Pixels(), clip, effects->dwFillColor);
    } else {
        const RECT from = sourceRect != nullptr ? *sourceRect : RECT{0, 0, source->mWidth, source->mHeight};
        if (!IsInside(from, source->mWidth, source->mHeight))
            return DDERR_INVALIDRECT;
        const bool keyed = (flags & DDBLT_KEYSRC) != 0;
        if (keyed && !source->mColorKey)
            return DDERR_NOCOLORKEY;
        // A palettised destination accepts only a source in exactly its own format.
        if (mFormat.IsPalettised() && !(mFormat == source->mFormat))
            return DDERR_UNSUPPORTED;
        // The full destination is passed along with the clip, so the source-to-destination mapping
        // stays the same while only the clipped part is written.
        CopyPixels(Pixels(), destination, clip, source->Pixels(), from, keyed ? &*source->mColorKey : nullptr);
    }
    // A change is counted even when the clip is empty, but only a non-empty area is presented.
    ++mChanges;
    if (!IsEmpty(clip))
        Present(clip);
    return DD_OK;
}

HRESULT Surface::Flip(const Surface* target, const DWORD flags)
{
    if ((flags & ~DDFLIP_WAIT) != 0)
        return DDERR_INVALIDPARAMS;
    if (mBackBuffer == nullptr)
        return DDERR_NOTFLIPPABLE;
    if (target != nullptr && target != mBackBuffer)
        return DDERR_INVALIDPARAMS;
    if (mLocked || mBackBuffer->mLocked)
        return DDERR_SURFACEBUSY;
    // A flip swaps the two byte buffers rather than copying them. Both surfaces count a change,
    // and the whole front is presented.
    mBytes.swap(mBackBuffer->mBytes);
    ++mChanges;
    ++mBackBuffer->mChanges;
    Present({0, 0, mWidth, mHeight});
    return DD_OK;
}

HRESULT Surface::GetAttachedSurface(const DWORD caps, Surface** attached)
{
    // The back buffer is returned only when it has every requested cap bit, so caps of 0 always
    // match. The caller gets its own reference.
    if (mBackBuffer == nullptr || (mBackBuffer->mCaps & caps) != caps)
        return DDERR_NOTFOUND;
    mBackBuffer->AddRef();
    *attached = mBackBuffer;
    return DD_OK;
}

HRESULT Surface::SetClipper(IDirectDrawClipper* clipper)
{
    // From yields null for an interface that is not one of this layer's clippers, which is
    // refused. Passing null detaches the current clipper.
    Clipper* const attached = Clipper::From(clipper);
    if (clipper != nullptr && attached == nullptr)
        return DDERR_INVALIDOBJECT;
    Replace(&mClipper, attached);
    return DD_OK;
}

HRESULT Surface::SetPalette(IDirectDrawPalette* palette)
{
    Palette* const attached = Palette::From(palette);
    if (palette != nullptr && attached == nullptr)
        return DDERR_INVALIDOBJECT;
    // A palette can only go on a palettised surface. Attaching or detaching one counts as a
    // change, because the converted texels depend on it.
    if (attached != nullptr && !mFormat.IsPalettised())
        return DDERR_NOTPALETTIZED;
    Replace(&mPalette, attached);
    ++mChanges;
    return DD_OK;
}

HRESULT Surface::SetColorKey(const DWORD flags, const DDCOLORKEY* key)
{
    // Only the source blit key is supported; a null key removes it.
    if (flags != DDCKEY_SRCBLT || (key != nullptr && !IsValidKey(*key)))
        return DDERR_INVALIDPARAMS;
    if (key != nullptr)
        mColorKey = *key;
    else
        mColorKey.reset();
    return DD_OK;
}

HRESULT Surface::GetColorKey(const DWORD flags, DDCOLORKEY* key) const
{
    if (flags != DDCKEY_SRCBLT || key == nullptr)
        return DDERR_INVALIDPARAMS;
    if (!mColorKey)
        return DDERR_NOCOLORKEY;
    *key = *mColorKey;
    return DD_OK;
}

void Surface::Present(const RECT& changed)
{
    if (!IsVisible())
        return;
    // Passes the clipper's window when there is one, and null otherwise.
    mDisplay->PresentPrimary(Pixels(), changed, mClipper != nullptr ? mClipper->Window() : nullptr);
}

} // namespace DDraw
