/*
 * Loads the DirectDraw library and builds the display on it: the DirectDraw objects, a primary
 * surface (with a flipping back buffer in full screen), an off-screen draw surface, a window
 * clipper, two cursor save areas and the screen image wrapping one of the drawing surfaces. Init
 * runs these steps in order under mCritSect after a Cleanup, so a second Init first releases
 * everything the first made. CreateSurface refuses any surface but the primary until the primary
 * exists, so the primary always comes first. ReadPixelFormat then takes the primary's channel
 * masks and builds the per-channel tables that drawing uses. Cleanup releases it all in reverse,
 * and the destructor calls it.
 */
#include "framework/directx/DDInterface.h"

#include "framework/app/common/Debug.h"
#include "framework/app/common/StringHelpers.h"
#include "framework/directx/ComRelease.h"
#include "framework/directx/D3DInterface.h"
#include "framework/directx/D3DTester.h"
#include "framework/directx/DDImage.h"
#include "framework/directx/DXErrors.h"
#include "framework/graphics/AppInterface.h"
#include "framework/graphics/Graphics.h"
#include "platform/win32/Library.h"
#include "platform/win32/Window.h"

#include <algorithm>
#include <cstring>

namespace Zest {

using namespace DDraw;

// Set again by every successful CreateSurface call from the primary surface's format: true when
// blue sits in the lowest bits and red in the highest, as in 0xF800/0x07E0/0x001F.
bool gDisplayRGBOrdered = false;

namespace {

// The entry points of the loaded DirectDraw library; Ex is null when it lacks it.
DirectDrawCreateFunc gDirectDrawCreate = nullptr;
DirectDrawCreateExFunc gDirectDrawCreateEx = nullptr;

// The lowest set bit of a mask, and the width from it to the highest set bit.
int MaskShift(const uint32_t mask)
{
    // A zero mask also gives 0, the same as a mask starting at bit 0; for 0xF800 the answer is 11.
    for (int shift = 0; shift < 32; ++shift)
        if ((mask >> shift) & 1)
            return shift;
    return 0;
}

int MaskBits(const uint32_t mask, const int shift)
{
    int bits = 0;
    // Keeps the largest n at which bits remain at or above shift + n - 1, so gaps inside the mask
    // count toward the width; 0xF800 with shift 11 gives 5, because 0xF800 >> 15 is 1 and 0xF800
    // >> 16 is 0.
    for (int n = 1; n <= 32 && shift + n - 1 < 32; ++n)
        if ((mask >> (shift + n - 1)) != 0)
            bits = n;
    return bits;
}

std::vector<int32_t> SaturationTable(const int bits)
{
    const int32_t maximum = static_cast<int32_t>((1u << bits) - 1);
    // Entries 0 .. 2 x maximum, each min(i, maximum), so the sum of two channel values of up to
    // maximum indexes it and comes out saturated; for 5 bits, 63 entries and table[40] is 31.
    std::vector<int32_t> table(static_cast<size_t>(2 * maximum + 1));
    for (int32_t i = 0; i < static_cast<int32_t>(table.size()); ++i)
        table[static_cast<size_t>(i)] = std::min(i, maximum);
    return table;
}

void ConversionTable(uint32_t (&table)[256], const uint32_t mask)
{
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = ((i * mask) / 255) & mask;
}

DDSURFACEDESC2 SurfaceDesc(const DWORD flags, const DWORD caps)
{
    // Zeroed, with dwSize filled in as DirectDraw requires for each description it is passed.
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = flags;
    desc.ddsCaps.dwCaps = caps;
    return desc;
}

} // namespace

DDInterface::DDInterface(AppInterface* app) : mApp(app), mD3DInterface(new D3DInterface(this))
{
    // Drawing contexts learn from the display which image is its 3D screen.
    SetCheck3D(&DDImage::Check3D);
    // The library stays loaded as long as the display: the entry points must stay valid.
    if (const Win32::HMODULE module = Win32::LoadLibraryA("ddraw.dll"); module != nullptr) {
        gDirectDrawCreate = reinterpret_cast<DirectDrawCreateFunc>(Win32::GetProcAddress(module, "DirectDrawCreate"));
        // The entry points are file-wide, so each display constructed overwrites what an earlier
        // one loaded.
        gDirectDrawCreateEx =
            reinterpret_cast<DirectDrawCreateExFunc>(Win32::GetProcAddress(module, "DirectDrawCreateEx"));
        mLibrary = module;
    } else {
        gDirectDrawCreate = nullptr;
        gDirectDrawCreateEx = nullptr;
    }
}

DDInterface::~DDInterface()
{
    // Cleanup reaches into mD3DInterface, so it must run before that is deleted; the library is
    // freed last, once no DirectDraw object is left.
    Cleanup();
    delete mD3DInterface;
    delete mD3DTester;
    if (mLibrary != nullptr)
        Win32::FreeLibrary(mLibrary);
}

std::string DDInterface::ResultToString(const int result)
{
    switch (result) {
    case RESULT_OK: return "RESULT_OK";
    case RESULT_FAIL: return "RESULT_FAIL";
    case RESULT_DD_CREATE_FAIL: return "RESULT_DD_CREATE_FAIL";
    case RESULT_SURFACE_FAIL: return "RESULT_SURFACE_FAIL";
    case RESULT_EXCLUSIVE_FAIL: return "RESULT_EXCLUSIVE_FAIL";
    case RESULT_DISPCHANGE_FAIL: return "RESULT_DISPCHANGE_FAIL";
    case RESULT_INVALID_COLORDEPTH: return "RESULT_INVALID_COLORDEPTH";
    default: return "RESULT_UNKNOWN";
    }
}

// The outputs are zeroed up front, so any failure, and a display with only the old interface,
// reads as no memory.
bool DDInterface::GetAvailableVideoMemory(Win32::DWORD* const total, Win32::DWORD* const free)
{
    *total = 0;
    *free = 0;
    if (mDD7 == nullptr)
        return false;
    DDraw::DDSCAPS2 caps{};
    caps.dwCaps = DDraw::DDSCAPS_VIDEOMEMORY;
    if (Win32::SUCCEEDED(mDD7->GetAvailableVidMem(&caps, total, free)))
        return true;
    *total = 0;
    *free = 0;
    return false;
}

bool DDInterface::CheckDXError(const Win32::HRESULT result, const char* step)
{
    // A negative HRESULT is a failure by the COM convention; only failures overwrite mErrorString,
    // as "step: message", and return true.
    if (result >= 0)
        return false;
    mErrorString = FormatString("%s: %s", step, GetDXErrorString(result).c_str());
    return true;
}

int DDInterface::CreateDirectDraw(Win32::HRESULT* createResult)
{
    *createResult = DD_OK;
    // Prefers the version-7 interface and asks it for the old one, so both mDD7 and mDD are set;
    // otherwise only mDD is. A failure of the old path is not returned here but left in
    // createResult, and Init reports it after recording the requested sizes.
    if (gDirectDrawCreateEx != nullptr) {
        void* directDraw7 = nullptr;
        if (CheckDXError(gDirectDrawCreateEx(nullptr, &directDraw7, IID_IDirectDraw7, nullptr), "DirectDrawCreateEx"))
            return RESULT_DD_CREATE_FAIL;
        // Kept even if the next query fails, so the following Cleanup releases it.
        mDD7 = static_cast<IDirectDraw7*>(directDraw7);
        void* directDraw = nullptr;
        if (CheckDXError(mDD7->QueryInterface(IID_IDirectDraw, &directDraw), "QueryrInterface IID_IDirectDraw"))
            return RESULT_DD_CREATE_FAIL;
        mDD = static_cast<IDirectDraw*>(directDraw);
    } else if (gDirectDrawCreate != nullptr) {
        *createResult = gDirectDrawCreate(nullptr, &mDD, nullptr);
    } else {
        // Without the library there is nothing to create DirectDraw with.
        *createResult = DDERR_NODIRECTDRAWSUPPORT;
    }
    return RESULT_OK;
}

int DDInterface::Init(const Win32::HWND window, const bool windowed)
{
    const CritLock lock(mCritSect);
    mInitialized = false;
    // Releases whatever an earlier Init made before anything is created again.
    Cleanup();

    Win32::HRESULT createResult = DD_OK;
    if (const int result = CreateDirectDraw(&createResult); result != RESULT_OK)
        return result;

    // The test runs at most once per display (Check3DSupport returns false once a tester exists),
    // and the app hears of it only when the results are new.
    if (Check3DSupport(window) && mD3DTester->mResultsNew)
        mApp->On3DTestFinished();

    const DisplaySettings& settings = mApp->GetDisplaySettings();
    mHWnd = window;
    mWidth = settings.mWidth;
    mHeight = settings.mHeight;
    mAspect.Set(mWidth, mHeight);
    mDesktopWidth = Win32::GetSystemMetrics(Win32::SM_CXSCREEN);
    mDesktopHeight = Win32::GetSystemMetrics(Win32::SM_CYSCREEN);
    mDesktopAspect.Set(mDesktopWidth, mDesktopHeight);
    mDisplayWidth = mWidth;
    mDisplayHeight = mHeight;
    mDisplayAspect = mAspect;
    mIsWidescreen = false;
    mPresentationRect = Rect(0, 0, mWidth, mHeight);
    mFullScreenBits = settings.mColorDepth;
    mIsWindowed = windowed;
    mHasOldCursorArea = false;

    OutputDebug("Application requests %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(mWidth),
                static_cast<unsigned long>(mHeight), mAspect.mNumerator, mAspect.mDenominator);

    // The old entry point can report success yet leave no object; that is treated as no DirectDraw
    // support.
    if (mDD == nullptr && createResult >= 0)
        createResult = DDERR_NODIRECTDRAWSUPPORT;
    if (CheckDXError(createResult, "DirectDrawCreate"))
        return RESULT_DD_CREATE_FAIL;

    const int modeResult = windowed ? InitWindowed(window) : InitFullScreen(window);
    if (modeResult != RESULT_OK)
        return modeResult;

    OutputDebug("Draw buffer is       %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(mWidth),
                static_cast<unsigned long>(mHeight), mAspect.mNumerator, mAspect.mDenominator);

    // Order matters: the cursor areas and the pixel format need the primary surface, and
    // SetDrawToBackBuffer needs the sizes and surfaces made above.
    ReadRefreshRate();
    if (const int result = CreateCursorAreas(); result != RESULT_OK)
        return result;
    if (const int result = ReadPixelFormat(); result != RESULT_OK)
        return result;
    SetDrawToBackBuffer(mDrawToBackBuffer);

    if (mIs3D) {
        if (!mD3DInterface->InitFromDDInterface(this)) {
            mErrorString = "3D init error: " + gD3DErrorString;
            return RESULT_3D_FAIL;
        }
        OutputDebug("Drawing through Direct3D\n");
    }
    // Counts only the Init calls that succeeded.
    ++mInitCount;
    mInitialized = true;
    return RESULT_OK;
}

int DDInterface::InitWindowed(const Win32::HWND window)
{
    const Ratio& hackAspect = mApp->GetDisplaySettings().mHackAspect;
    OutputDebug("Hack aspect is                   [%2d:%2d]\n", hackAspect.mNumerator, hackAspect.mDenominator);
    OutputDebug("Window is            %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(mDisplayWidth),
                static_cast<unsigned long>(mDisplayHeight), mDisplayAspect.mNumerator, mDisplayAspect.mDenominator);
    // The result of this call is not checked in windowed mode.
    mDD->SetCooperativeLevel(window, DDSCL_NORMAL);

    DDSURFACEDESC2 primary = SurfaceDesc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE | (mIs3D ? DDSCAPS_3DDEVICE : 0));
    primary.dwBackBufferCount = 1;
    const Win32::HRESULT result = CreateSurface(&primary, &mPrimarySurface);
    // A primary whose depth is neither 16 nor 32 bits is told apart from other surface failures.
    if (result == DDERR_INVALIDPIXELFORMAT) {
        CheckDXError(result, "CreateSurface Windowed Primary");
        return RESULT_INVALID_COLORDEPTH;
    }
    if (CheckDXError(result, "CreateSurface Windowed Primary"))
        return RESULT_SURFACE_FAIL;
    // No back buffer exists in windowed mode; SetDrawToBackBuffer tries to make one in video
    // memory later.
    if (const int drawResult = CreateDrawSurface("CreateSurface Windowed DrawSurface"); drawResult != RESULT_OK)
        return drawResult;
    return CreateClipper(window, "CreateClipper Windowed");
}

int DDInterface::InitFullScreen(const Win32::HWND window)
{
    OutputDebug("Desktop is           %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(mDesktopWidth),
                static_cast<unsigned long>(mDesktopHeight), mDesktopAspect.mNumerator, mDesktopAspect.mDenominator);
    // Only with 3D and a desktop wider in aspect than the request: the display mode takes the
    // desktop's size and the picture is centred between side bars. For 800 x 600 on 1920 x 1080,
    // width is 800 x 1080 / 600 = 1440 and the rectangle starts at x = 240. mHeight > 0 guards the
    // division.
    if (mIs3D && mHeight > 0 && mDesktopAspect > mAspect) {
        mDisplayWidth = mDesktopWidth;
        mDisplayHeight = mDesktopHeight;
        mDisplayAspect = mDesktopAspect;
        mIsWidescreen = true;
        const int32_t width = mWidth * mDisplayHeight / mHeight;
        mPresentationRect = Rect((mDesktopWidth - width) / 2, 0, width, mDesktopHeight);
    }
    OutputDebug("Display is           %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(mDisplayWidth),
                static_cast<unsigned long>(mDisplayHeight), mDisplayAspect.mNumerator, mDisplayAspect.mDenominator);

    if (CheckDXError(mDD->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
                     "SetCooperativeLevel FullScreen"))
        return RESULT_EXCLUSIVE_FAIL;
    if (CheckDXError(mDD->SetDisplayMode(static_cast<DWORD>(mDisplayWidth), static_cast<DWORD>(mDisplayHeight),
                                         static_cast<DWORD>(mFullScreenBits)),
                     "SetDisplayMode FullScreen"))
        return RESULT_DISPCHANGE_FAIL;

    DDSURFACEDESC2 primary = SurfaceDesc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT, DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP |
                                                                               DDSCAPS_COMPLEX |
                                                                               (mIs3D ? DDSCAPS_3DDEVICE : 0));
    primary.dwBackBufferCount = 1;
    if (CheckDXError(CreateSurface(&primary, &mPrimarySurface), "CreateSurface FullScreen Primary"))
        return RESULT_SURFACE_FAIL;
    DDSCAPS backBuffer{DDSCAPS_BACKBUFFER};
    if (CheckDXError(mPrimarySurface->GetAttachedSurface(&backBuffer, &mSecondarySurface), "GetAttachedSurface"))
        return RESULT_SURFACE_FAIL;
    // Both buffers are zeroed so the bars outside the presentation rectangle start black on each
    // page.
    if (mIsWidescreen) {
        ClearSurface(mPrimarySurface);
        ClearSurface(mSecondarySurface);
    }
    if (const int drawResult = CreateDrawSurface("CreateSurface FullScreen DrawSurface"); drawResult != RESULT_OK)
        return drawResult;
    if (const int clipperResult = CreateClipper(window, "CreateClipper FullScreen"); clipperResult != RESULT_OK)
        return clipperResult;
    // Without page flipping, the surface GDI draws on is brought to the front.
    if (!mApp->GetDisplaySettings().mAllowPageFlipping)
        mDD->FlipToGDISurface();
    return RESULT_OK;
}

int DDInterface::CreateDrawSurface(const char* step)
{
    // With 3D the draw surface sits in video memory and can be a Direct3D target; otherwise it is
    // in system memory for drawing by the CPU.
    DDSURFACEDESC2 desc = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT,
                                      mIs3D ? DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY | DDSCAPS_3DDEVICE
                                            : DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
    desc.dwWidth = static_cast<DWORD>(mWidth);
    desc.dwHeight = static_cast<DWORD>(mHeight);
    if (CheckDXError(CreateSurface(&desc, &mDrawSurface), step))
        return RESULT_SURFACE_FAIL;
    return RESULT_OK;
}

int DDInterface::CreateClipper(const Win32::HWND window, const char* step)
{
    IDirectDrawClipper* clipper = nullptr;
    if (CheckDXError(mDD->CreateClipper(0, &clipper, nullptr), step))
        return RESULT_FAIL;
    // The clipper is attached only if it could be bound to the window, and a failed bind still
    // returns RESULT_OK; this reference is dropped either way, since a surface that takes the
    // clipper holds its own.
    if (clipper->SetHWnd(0, window) >= 0)
        mPrimarySurface->SetClipper(clipper);
    clipper->Release();
    return RESULT_OK;
}

void DDInterface::ReadRefreshRate()
{
    DWORD frequency = 0;
    const Win32::HRESULT result = mDD->GetMonitorFrequency(&frequency);
    // The rate is held to 60 .. 100 Hz; a failed query or a rate outside the range is used clamped
    // and marks vsync timing as unreliable. 75 Hz gives 1000 / 75 = 13 ms a frame.
    if (result < 0 || frequency < 60) {
        mRefreshRate = 60;
        mApp->SetVSyncTimingBroken();
    } else if (frequency > 100) {
        mRefreshRate = 100;
        mApp->SetVSyncTimingBroken();
    } else {
        mRefreshRate = frequency;
    }
    mMillisPerFrame = static_cast<int32_t>(1000 / mRefreshRate);
}

int DDInterface::CreateCursorAreas()
{
    const auto makeArea = [this](IDirectDrawSurface** area, const char* step) {
        DDSURFACEDESC2 desc =
            SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
        desc.dwWidth = static_cast<DWORD>(mCursorWidth);
        desc.dwHeight = static_cast<DWORD>(mCursorHeight);
        return !CheckDXError(CreateSurface(&desc, area), step);
    };
    // If the second area fails, the first stays made until the next Cleanup releases it.
    if (!makeArea(&mOldCursorArea, "CreateSurface OldCursorArea") ||
        !makeArea(&mNewCursorArea, "CreateSurface NewCursorArea"))
        return RESULT_SURFACE_FAIL;
    // Drawing into the areas goes to their locked surfaces, with 3D on as well.
    mOldCursorAreaImage = new DDImage(this);
    mOldCursorAreaImage->SetSurface(mOldCursorArea);
    mOldCursorAreaImage->SetImageMode(false, false);
    mNewCursorAreaImage = new DDImage(this);
    mNewCursorAreaImage->SetSurface(mNewCursorArea);
    mNewCursorAreaImage->SetImageMode(false, false);
    return RESULT_OK;
}

int DDInterface::ReadPixelFormat()
{
    // With no primary surface the masks and tables keep whatever they held before.
    if (mPrimarySurface == nullptr)
        return RESULT_OK;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    mPrimarySurface->GetSurfaceDesc(&desc);
    const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    // Only 16- and 32-bit formats are drawn; for 5-6-5 red gives shift 11 and 5 bits, green shift
    // 5 and 6 bits.
    if (bits != 16 && bits != 32)
        return RESULT_INVALID_COLORDEPTH;
    mRGBBits = static_cast<int32_t>(bits);
    mRedMask = desc.ddpfPixelFormat.dwRBitMask;
    mGreenMask = desc.ddpfPixelFormat.dwGBitMask;
    mBlueMask = desc.ddpfPixelFormat.dwBBitMask;
    mRedShift = MaskShift(mRedMask);
    mGreenShift = MaskShift(mGreenMask);
    mBlueShift = MaskShift(mBlueMask);
    mRedBits = MaskBits(mRedMask, mRedShift);
    mGreenBits = MaskBits(mGreenMask, mGreenShift);
    mBlueBits = MaskBits(mBlueMask, mBlueShift);
    BuildTables();
    return RESULT_OK;
}

void DDInterface::BuildTables()
{
    mRedAddTable = SaturationTable(mRedBits);
    mGreenAddTable = SaturationTable(mGreenBits);
    mBlueAddTable = SaturationTable(mBlueBits);
    ConversionTable(mRedConvTable, mRedMask);
    ConversionTable(mGreenConvTable, mGreenMask);
    ConversionTable(mBlueConvTable, mBlueMask);
}

Win32::HRESULT DDInterface::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface** surface)
{
    // Held so surface creation does not interleave with Init, Cleanup or SetDrawToBackBuffer on
    // another thread.
    const CritLock lock(mCritSect);
    *surface = nullptr;
    // Without DirectDraw, or without the primary surface whose format every surface takes,
    // nothing can be made.
    const bool makingPrimary = (desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0;
    if ((mDD7 == nullptr && mDD == nullptr) || (!makingPrimary && mPrimarySurface == nullptr))
        return DDERR_NOTINITIALIZED;

    Win32::HRESULT result = DD_OK;
    // The surface is made through the version-7 interface, its old interface is queried and the
    // version-7 reference released, so the caller receives one reference to the old interface.
    if (mDD7 != nullptr) {
        IDirectDrawSurface7* surface7 = nullptr;
        result = mDD7->CreateSurface(desc, &surface7, nullptr);
        if (result < 0)
            return result;
        void* first = nullptr;
        result = surface7->QueryInterface(IID_IDirectDrawSurface, &first);
        surface7->Release();
        if (result < 0)
            return result;
        *surface = static_cast<IDirectDrawSurface*>(first);
    } else {
        // Without version 7, the fields of the newer description are copied one by one into the
        // older structure the old interface takes.
        DDSURFACEDESC oldDesc{};
        oldDesc.dwSize = sizeof(oldDesc);
        oldDesc.dwFlags = desc->dwFlags;
        oldDesc.dwHeight = desc->dwHeight;
        oldDesc.dwWidth = desc->dwWidth;
        oldDesc.lPitch = desc->lPitch;
        oldDesc.dwBackBufferCount = desc->dwBackBufferCount;
        oldDesc.dwRefreshRate = desc->dwRefreshRate;
        oldDesc.dwAlphaBitDepth = desc->dwAlphaBitDepth;
        oldDesc.dwReserved = desc->dwReserved;
        oldDesc.lpSurface = desc->lpSurface;
        oldDesc.ddpfPixelFormat = desc->ddpfPixelFormat;
        oldDesc.ddsCaps.dwCaps = desc->ddsCaps.dwCaps;
        result = mDD->CreateSurface(&oldDesc, surface, nullptr);
        if (result < 0)
            return result;
    }

    // Every new surface is checked against the primary's format, and a new primary against its
    // own; a depth other than 16 or 32 bits releases the new surface and returns
    // DDERR_INVALIDPIXELFORMAT.
    IDirectDrawSurface* primary = makingPrimary ? *surface : mPrimarySurface;
    DDSURFACEDESC primaryDesc{};
    primaryDesc.dwSize = sizeof(primaryDesc);
    primaryDesc.dwFlags = DDSD_PIXELFORMAT;
    primary->GetSurfaceDesc(&primaryDesc);
    const DDPIXELFORMAT& format = primaryDesc.ddpfPixelFormat;
    gDisplayRGBOrdered = format.dwBBitMask < format.dwGBitMask && format.dwGBitMask < format.dwRBitMask;
    if (format.dwRGBBitCount != 16 && format.dwRGBBitCount != 32) {
        (*surface)->Release();
        *surface = nullptr;
        return DDERR_INVALIDPIXELFORMAT;
    }
    return result;
}

void DDInterface::ClearSurface(IDirectDrawSurface* surface)
{
    if (surface == nullptr)
        return;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    // A failed lock leaves the surface as it was.
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr) != DD_OK)
        return;
    auto* row = static_cast<uint8_t*>(desc.lpSurface);
    // Rows lie lPitch apart, which can exceed the visible width, so only each row's visible bytes
    // are zeroed.
    const size_t rowBytes = static_cast<size_t>(desc.dwWidth) * (desc.ddpfPixelFormat.dwRGBBitCount / 8);
    for (DWORD y = 0; y < desc.dwHeight; ++y, row += desc.lPitch)
        std::memset(row, 0, rowBytes);
    surface->Unlock(nullptr);
}

bool DDInterface::Check3DSupport(const Win32::HWND window)
{
    const DisplaySettings& settings = mApp->GetDisplaySettings();
    // Returns true only when a test ran in this call; the tester is made once and kept for later
    // calls.
    if (mD3DTester != nullptr || (!settings.mAutoEnable3D && !settings.mTest3D))
        return false;
    mD3DTester = new D3DTester(mApp);
    mD3DTester->SetVidMemoryConstraints(settings.mMinVidMemory3D, settings.mRecVidMemory3D);
    mD3DTester->TestD3D(window, mDD7);
    const bool failed = !mD3DTester->mFailureReason.empty();
    const bool warned = !mD3DTester->mWarning.empty();
    // Auto-enable turns 3D on only after a clean test; a failure always turns it off, and so does
    // a warning in results that are new.
    if (settings.mAutoEnable3D && !failed && !warned)
        mIs3D = true;
    if (failed)
        mIs3D = false;
    if (mD3DTester->mResultsNew && (failed || warned))
        mIs3D = false;
    return true;
}

void DDInterface::SetDrawToBackBuffer(const bool toBackBuffer)
{
    const CritLock lock(mCritSect);
    mDrawToBackBuffer = toBackBuffer;
    // In windowed mode there is no flipping back buffer, so a plain video-memory surface is tried;
    // if it cannot be made, drawing goes to the draw surface instead.
    if (mSecondarySurface == nullptr) {
        DDSURFACEDESC2 desc = SurfaceDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_VIDEOMEMORY);
        desc.dwWidth = static_cast<DWORD>(mWidth);
        desc.dwHeight = static_cast<DWORD>(mHeight);
        if (CreateSurface(&desc, &mSecondarySurface) < 0)
            mDrawToBackBuffer = false;
    }
    // The screen image is rebuilt on every call so it wraps the surface chosen now.
    delete mScreenImage;
    mScreenImage = new DDImage(this);
    mScreenImage->SetSurface(mDrawToBackBuffer ? mSecondarySurface : mDrawSurface);
    // On the back buffer the screen image is not locked for drawing and is marked as living in
    // video memory.
    mScreenImage->mLockDisabled = mDrawToBackBuffer;
    mScreenImage->mInVideoMemory = mDrawToBackBuffer;
    mScreenImage->SetImageMode(false, false);
}

DDImage* DDInterface::GetScreenImage() { return mScreenImage; }

void DDInterface::AddDDImage(DDImage* image)
{
    const CritLock lock(mCritSect);
    mDDImageSet.insert(image);
}

void DDInterface::RemoveDDImage(DDImage* image)
{
    const CritLock lock(mCritSect);
    mDDImageSet.erase(image);
}

void DDInterface::Remove3DData(MemoryImage* image) { mD3DInterface->RemoveImage(image); }

void DDInterface::Cleanup()
{
    // Releases in dependency order: the Direct3D data, then the images before the surfaces they
    // wrap, the surfaces before DirectDraw; pointers are nulled, so a second call does nothing
    // more.
    const CritLock lock(mCritSect);
    mInitialized = false;
    mD3DInterface->Cleanup();
    delete mOldCursorAreaImage;
    mOldCursorAreaImage = nullptr;
    delete mNewCursorAreaImage;
    mNewCursorAreaImage = nullptr;
    ReleaseAndNull(mOldCursorArea);
    ReleaseAndNull(mNewCursorArea);
    delete mScreenImage;
    mScreenImage = nullptr;
    ReleaseAndNull(mDrawSurface);
    ReleaseAndNull(mSecondarySurface);
    ReleaseAndNull(mPrimarySurface);
    if (mDD != nullptr) {
        // The normal cooperative level is restored before release, so a full-screen display gives
        // up exclusive mode.
        mDD->SetCooperativeLevel(mHWnd, DDSCL_NORMAL);
        ReleaseAndNull(mDD);
    }
    ReleaseAndNull(mDD7);
}

} // namespace Zest
