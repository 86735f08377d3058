/*
 * Builds a Direct3D 7 HAL device on the DirectDraw draw surface and keeps it ready for drawing.
 * InitFromDDInterface takes the display's objects and goes through InitD3D to SetupDevice, which
 * publishes the device's texture limits and formats in the global variables; PreDraw must then
 * open a scene before drawing and Flush closes it. CheckDXError is the one failure path: it
 * records the failed step in gD3DErrorString and the settings. Cleanup ends any open scene and
 * releases the objects, and the destructor calls it.
 */
#include "framework/directx/D3DInterface.h"

#include "framework/app/common/Assert.h"
#include "framework/directx/ComRelease.h"
#include "framework/directx/DDInterface.h"
#include "framework/directx/DXErrors.h"
#include "framework/graphics/AppInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/win32/Window.h"

#include <algorithm>

namespace Zest {

using namespace DDraw;

int32_t gMinTextureWidth = 64;
int32_t gMinTextureHeight = 64;
int32_t gMaxTextureWidth = 64;
int32_t gMaxTextureHeight = 64;
int32_t gMaxTextureAspectRatio = 1;
uint32_t gSupportedPixelFormats = 0;
bool gLinearFilter = false;
// Set when a scene could not get its render target, cleared when one does.
std::atomic<bool> gD3DRenderTargetFailed = false;
// Text of the last failed step, cleared when an initialisation starts and when a scene ends.
std::string gD3DErrorString;

namespace {

// Textures larger than this are never asked for, whatever the device allows.
constexpr int32_t kLargestTexture = 1024;
// The limits assumed for a device that gives none.
constexpr int32_t kDefaultTextureSide = 64;
// The aspect ratio of a device that does not limit it.
constexpr int32_t kUnlimitedAspectRatio = 65536;

} // namespace

D3DInterface::D3DInterface(DDInterface* display) : mDisplay(display)
{
    ZEST_ASSERT(display != nullptr);
    // Starts every limit at the defaults, so nothing from an earlier device remains before
    // SetupDevice reads the new one.
    gMinTextureWidth = kDefaultTextureSide;
    gMinTextureHeight = kDefaultTextureSide;
    gMaxTextureWidth = kDefaultTextureSide;
    gMaxTextureHeight = kDefaultTextureSide;
    gMaxTextureAspectRatio = 1;
}

D3DInterface::~D3DInterface() { Cleanup(); }

bool D3DInterface::CheckDXError(const Win32::HRESULT result, const char* step)
{
    // The result is true on failure, so callers write "if (CheckDXError(...)) return false".
    if (Win32::SUCCEEDED(result))
        return false;
    gD3DErrorString = std::string(step) + ": " + GetDXErrorString(result);
    // Kept in the settings too, where it outlives a run that ends badly.
    ZEST_ASSERT(mDisplay->mApp != nullptr);
    mDisplay->mApp->WriteRegString("Test3D\\RuntimeError", gD3DErrorString);
    return true;
}

bool D3DInterface::InitFromDDInterface(DDInterface* display)
{
    ZEST_ASSERT(display == mDisplay);
    gD3DErrorString.clear();
    mDD = display->mDD7;
    mHWnd = display->mHWnd;
    mWidth = display->mWidth;
    mHeight = display->mHeight;
    ZEST_ASSERT(mDD != nullptr && display->mDrawSurface != nullptr);
    // An earlier query's reference is dropped first, so a second initialisation does not keep two.
    ReleaseAndNull(mDDSDrawSurface);
    if (CheckDXError(display->mDrawSurface->QueryInterface(IID_IDirectDrawSurface7,
                                                           reinterpret_cast<void**>(&mDDSDrawSurface)),
                     "Query DrawSurface"))
        return false;
    return InitD3D();
}

bool D3DInterface::InitD3D()
{
    if (CheckDXError(mDD->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&mD3D)),
                     "QueryInterface IID_IDirect3D7"))
        return false;
    if (CheckDXError(mD3D->CreateDevice(IID_IDirect3DHALDevice, mDDSDrawSurface, &mD3DDevice),
                     "CreateDevice IID_IDirect3DHALDevice"))
        return false;
    return SetupDevice();
}

bool D3DInterface::SetupDevice()
{
    ZEST_ASSERT(mD3DDevice != nullptr);
    D3DDEVICEDESC7 desc{};
    if (CheckDXError(mD3DDevice->GetCaps(&desc), ""))
        return false;

    gLinearFilter = false;
    // A zero maximum width is taken as a device that gives no limits.
    if (desc.dwMaxTextureWidth == 0) {
        gMinTextureWidth = kDefaultTextureSide;
        gMinTextureHeight = kDefaultTextureSide;
        gMaxTextureWidth = kDefaultTextureSide;
        gMaxTextureHeight = kDefaultTextureSide;
        gMaxTextureAspectRatio = 1;
    } else {
        const auto limit = [](const DWORD value, const int32_t low, const int32_t high) {
            // Caps each value into low..high: a maximum of 2048 becomes 1024, a minimum of 0
            // becomes 1.
            return static_cast<int32_t>(std::clamp<DWORD>(value, low, high));
        };
        gMinTextureWidth = limit(desc.dwMinTextureWidth, 1, kLargestTexture);
        gMinTextureHeight = limit(desc.dwMinTextureHeight, 1, kLargestTexture);
        gMaxTextureWidth = limit(desc.dwMaxTextureWidth, 1, kLargestTexture);
        gMaxTextureHeight = limit(desc.dwMaxTextureHeight, 1, kLargestTexture);
        gMaxTextureAspectRatio = desc.dwMaxTextureAspectRatio == 0
                                     ? kUnlimitedAspectRatio
                                     : limit(desc.dwMaxTextureAspectRatio, 1, kUnlimitedAspectRatio);
    }

    gSupportedPixelFormats = 0;
    // The callback gets no context pointer; the mask starts from zero for each device.
    mD3DDevice->EnumTextureFormats(&EnumTextureFormatsCallback, nullptr);
    // Without alpha-palette support in the triangle caps the 8-bit palette format is taken out of
    // the mask.
    if ((desc.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE) == 0)
        gSupportedPixelFormats &= ~static_cast<uint32_t>(kPixelFormatPalette8);

    UpdateViewport();
    // Clears the target to opaque black so the first frame starts from a known picture.
    mD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    return true;
}

void D3DInterface::UpdateViewport()
{
    RECT client{};
    Win32::GetClientRect(mHWnd, &client);
    mViewport = D3DVIEWPORT7{0, 0, static_cast<DWORD>(client.right - client.left),
                             static_cast<DWORD>(client.bottom - client.top), 0.0f, 1.0f};
    mD3DDevice->SetViewport(&mViewport);
}

bool D3DInterface::PreDraw()
{
    ZEST_ASSERT(mDisplay->mApp != nullptr);
    // A minimized window draws nothing and opens no scene.
    if (mDisplay->mApp->IsMinimized())
        return false;
    // The states below are set once per scene; later calls until Flush return at once.
    if (mSceneBegun)
        return true;
    ZEST_ASSERT(mD3DDevice != nullptr);
    // Nothing can be drawn without the target; the application offers to switch 3D off at
    // exit when this happened.
    if (Win32::FAILED(mD3DDevice->SetRenderTarget(mDDSDrawSurface, 0))) {
        gD3DRenderTargetFailed = true;
        return false;
    }
    gD3DRenderTargetFailed = false;
    mD3DDevice->BeginScene();

    // Blends by source alpha, with point filtering and clamped coordinates on stage 0, and no
    // lighting, depth test, depth writes or culling, so triangles of either winding are drawn.
    mD3DDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    mD3DDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFG_POINT);
    mD3DDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_POINT);
    mD3DDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_NONE);
    mD3DDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    mD3DDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    mD3DDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_DITHERENABLE, 0);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, 0);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 0);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_FALSE);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);

    mSceneBegun = true;
    // Matches the point filter just set, so SetLinearFilter's check against it stays right.
    gLinearFilter = false;
    return true;
}

void D3DInterface::Flush()
{
    if (!mSceneBegun)
        return;
    mD3DDevice->EndScene();
    mSceneBegun = false;
    gD3DErrorString.clear();
}

void D3DInterface::SetLinearFilter(const bool linear)
{
    // The global mirrors the device's filter, so a draw that asks for the current one costs no
    // device calls.
    if (gLinearFilter == linear)
        return;
    const DWORD filter = linear ? D3DTFG_LINEAR : D3DTFG_POINT;
    // Linear filtering also picks the nearest mip level; point filtering uses none.
    const DWORD mipFilter = linear ? D3DTFP_POINT : D3DTFP_NONE;
    const char* const step = linear ? "SetTextureStageState LINEAR" : "SetTextureStageState Point";
    CheckDXError(mD3DDevice->SetTextureStageState(0, D3DTSS_MINFILTER, filter), step);
    CheckDXError(mD3DDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, filter), step);
    CheckDXError(mD3DDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, mipFilter), step);
    // Also after a failure: the next draw with the same filter asks nothing of the device.
    gLinearFilter = linear;
}

void D3DInterface::Cleanup()
{
    // Ends an open scene before the device goes away.
    Flush();
    // The display holds its lock while it cleans up; the destructor runs with an empty set.
    for (MemoryImage* image : mImageSet)
        DeleteTextureData(image);
    mImageSet.clear();
    // The device, made from mD3D on the draw surface, is released before both.
    ReleaseAndNull(mD3DDevice);
    ReleaseAndNull(mD3D);
    ReleaseAndNull(mDDSDrawSurface);
}

} // namespace Zest
