/*
 * Implements the IDirect3DDevice7 calls other than the drawing itself. Create checks the target
 * and builds the device; the Set and Get calls check their arguments and keep the render states,
 * stage states, viewport, target and texture that DeviceDraw.cpp reads when drawing. Clear fills
 * the viewport directly in the target's own pixel format. DrawPrimitive refuses to draw outside a
 * BeginScene/EndScene pair or on a locked surface, then hands the vertices to Draw. The device
 * holds a reference on its target, and on its texture while one is bound, and gives them back when
 * it is destroyed.
 */
#include "platform/ddraw/Device.h"

#include "platform/ddraw/Display.h"
#include "platform/ddraw/StandInControls.h"
#include "platform/ddraw/Surface.h"

#include <algorithm>

namespace DDraw {

namespace {

// SameFormat compares these field by field. The FourCC field is left 0 and is never compared.
constexpr DDPIXELFORMAT kA8R8G8B8{sizeof(DDPIXELFORMAT), DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32,
                                  0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
constexpr DDPIXELFORMAT kA4R4G4B4{sizeof(DDPIXELFORMAT), DDPF_RGB | DDPF_ALPHAPIXELS, 0, 16, 0x0F00, 0x00F0, 0x000F,
                                  0xF000};
// Bits of the controls' textureFormats mask; each one decides whether EnumTextureFormats offers
// that format.
constexpr DWORD kTextureFormatA8R8G8B8 = 1;
constexpr DWORD kTextureFormatA4R4G4B4 = 2;
// Largest width and height that SetTexture accepts and GetCaps reports, so 1024 passes and 1025 is
// refused.
constexpr DWORD kLargestTexture = 1024;

// dwSize and dwFourCC are not compared, so a description matches whatever its dwSize holds.
bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b)
{
    return a.dwFlags == b.dwFlags && a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask &&
           a.dwGBitMask == b.dwGBitMask && a.dwBBitMask == b.dwBBitMask && a.dwRGBAlphaBitMask == b.dwRGBAlphaBitMask;
}

// The rasteriser's format of a render target; 0 for a surface it cannot draw on.
int TargetFormat(Surface& surface)
{
    // Only surfaces made with DDSCAPS_3DDEVICE can be drawn on; any other surface gives 0, and
    // Create and SetRenderTarget then return DDERR_INVALIDPIXELFORMAT.
    if ((surface.Caps() & DDSCAPS_3DDEVICE) == 0)
        return 0;
    const DDPIXELFORMAT format = surface.Pixels().format->Describe();
    if ((format.dwFlags & DDPF_RGB) == 0)
        return 0;
    // A 32-bit surface needs these exact colour masks. An alpha mask of 0xFF000000 then gives
    // 8888, and any other alpha mask, including none, gives 888. 24-bit surfaces always fall
    // through to 0.
    const bool rgb = format.dwRBitMask == 0x00FF0000 && format.dwGBitMask == 0x0000FF00 &&
                     format.dwBBitMask == 0x000000FF;
    if (format.dwRGBBitCount == 32 && rgb)
        return format.dwRGBAlphaBitMask == 0xFF000000 ? Raster::kFormat8888 : Raster::kFormat888;
    if (format.dwRGBBitCount == 16 && format.dwRBitMask == 0xF800 && format.dwGBitMask == 0x07E0 &&
        format.dwBBitMask == 0x001F)
        return Raster::kFormat565;
    // The 16-bit checks never look at the alpha mask, so X1R5G5B5 and A1R5G5B5 both count as 555.
    if (format.dwRGBBitCount == 16 && format.dwRBitMask == 0x7C00 && format.dwGBitMask == 0x03E0 &&
        format.dwBBitMask == 0x001F)
        return Raster::kFormat555;
    return 0;
}

// A viewport covering the whole surface with depth from 0 to 1. It is set when the device is made
// and again on every SetRenderTarget.
D3DVIEWPORT7 WholeSurface(Surface& surface)
{
    const PixelView pixels = surface.Pixels();
    return {0, 0, static_cast<DWORD>(pixels.width), static_cast<DWORD>(pixels.height), 0.0f, 1.0f};
}

// Lines and triangles report the same caps: the blend factors CurrentBlend accepts, point and
// linear filtering, and clamp addressing only.
D3DPRIMCAPS PrimitiveCaps()
{
    D3DPRIMCAPS caps{};
    caps.dwSize = sizeof(caps);
    caps.dwSrcBlendCaps = D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCALPHA;
    caps.dwDestBlendCaps = D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_INVSRCALPHA;
    caps.dwTextureCaps = D3DPTEXTURECAPS_ALPHA;
    caps.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR;
    caps.dwTextureAddressCaps = D3DPTADDRESSCAPS_CLAMP;
    return caps;
}

} // namespace

// Only Create builds a device, since the constructor is private, and Create has already checked
// the target and worked out its format.
Device::Device(std::shared_ptr<Display> display, Surface* target, const int targetFormat)
    : SingleInterfaceObject("IDirect3DDevice7")
    , mDisplay(std::move(display))
    , mTarget(target)
    , mTargetFormat(targetFormat)
    , mViewport(WholeSurface(*target))
{
    // This reference is given back in the destructor, or in SetRenderTarget when the target is
    // replaced.
    mTarget->AddRef();
    // States not set here start at zero. For example, ALPHABLENDENABLE is 0, so CurrentBlend
    // returns opaque until blending is enabled.
    mRenderStates[D3DRENDERSTATE_ZENABLE] = D3DZB_FALSE;
    mRenderStates[D3DRENDERSTATE_ZWRITEENABLE] = 1;
    mRenderStates[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    mRenderStates[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    mRenderStates[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    mRenderStates[D3DRENDERSTATE_LIGHTING] = 1;
    mStageStates[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    mStageStates[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    mStageStates[D3DTSS_ADDRESSU] = D3DTADDRESS_CLAMP;
    mStageStates[D3DTSS_ADDRESSV] = D3DTADDRESS_CLAMP;
    mStageStates[D3DTSS_MAGFILTER] = D3DTFG_POINT;
    mStageStates[D3DTSS_MINFILTER] = D3DTFG_POINT;
    mStageStates[D3DTSS_MIPFILTER] = D3DTFP_NONE;
}

Device::~Device()
{
    if (mTexture != nullptr)
        mTexture->Release();
    mTarget->Release();
}

// *made is cleared before any check that can fail, so on every error after the null test the
// caller gets null.
HRESULT Device::Create(const std::shared_ptr<Display>& display, IDirectDrawSurface7* target,
                       IDirect3DDevice7** made)
{
    if (made == nullptr)
        return DDERR_INVALIDPARAMS;
    *made = nullptr;
    Surface* const surface = Surface::From(target);
    // The target must be a surface of this same display; a surface of another display or a foreign
    // object is refused.
    if (surface == nullptr || !surface->BelongsTo(*display))
        return DDERR_INVALIDOBJECT;
    const int format = TargetFormat(*surface);
    if (format == 0)
        return DDERR_INVALIDPIXELFORMAT;
    *made = new Device(display, surface, format);
    return D3D_OK;
}

bool Device::IsTextureFormat(const DDPIXELFORMAT& format)
{
    return SameFormat(format, kA8R8G8B8) || SameFormat(format, kA4R4G4B4);
}

HRESULT Device::GetCaps(D3DDEVICEDESC7* description)
{
    // The whole description is zeroed first, so every field not set below reads 0.
    return Run("GetCaps", [&] {
        if (description == nullptr)
            return DDERR_INVALIDPARAMS;
        *description = {};
        description->dwDevCaps =
            D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_HWRASTERIZATION;
        description->dpcLineCaps = PrimitiveCaps();
        description->dpcTriCaps = PrimitiveCaps();
        description->dwDeviceRenderBitDepth = DDBD_16 | DDBD_32;
        description->dwMinTextureWidth = 1;
        description->dwMinTextureHeight = 1;
        description->dwMaxTextureWidth = kLargestTexture;
        description->dwMaxTextureHeight = kLargestTexture;
        // No limit on the ratio of a texture's sides.
        description->dwMaxTextureAspectRatio = 0;
        description->wMaxTextureBlendStages = 1;
        description->wMaxSimultaneousTextures = 1;
        description->deviceGUID = IID_IDirect3DHALDevice;
        return D3D_OK;
    });
}

HRESULT Device::EnumTextureFormats(const LPD3DENUMPIXELFORMATSCALLBACK callback, void* context)
{
    return Run("EnumTextureFormats", [&] {
        if (callback == nullptr)
            return DDERR_INVALIDPARAMS;
        // Formats are offered in a fixed order, A8R8G8B8 then A4R4G4B4, and a format whose bit is
        // clear in the controls' mask is skipped.
        const DWORD listed = DDrawStandInControls()->textureFormats;
        for (const auto& [bit, format] : {std::pair{kTextureFormatA8R8G8B8, kA8R8G8B8},
                                          std::pair{kTextureFormatA4R4G4B4, kA4R4G4B4}}) {
            if ((listed & bit) == 0)
                continue;
            // The callback gets a copy, so it cannot write into the constants through its
            // non-const pointer.
            DDPIXELFORMAT offered = format;
            // Cancelling stops the listing, and the call still returns D3D_OK.
            if (callback(&offered, context) == D3DENUMRET_CANCEL)
                break;
        }
        return D3D_OK;
    });
}

HRESULT Device::BeginScene()
{
    return Run("BeginScene", [&] {
        // Scenes cannot nest. Only DrawPrimitive requires an open scene; Clear works outside one.
        if (mInScene)
            return D3DERR_SCENE_IN_SCENE;
        mInScene = true;
        return D3D_OK;
    });
}

HRESULT Device::EndScene()
{
    return Run("EndScene", [&] {
        if (!mInScene)
            return D3DERR_SCENE_NOT_IN_SCENE;
        mInScene = false;
        return D3D_OK;
    });
}

HRESULT Device::Clear(const DWORD count, const D3DRECT* rects, const DWORD flags, const D3DCOLOR color, D3DVALUE,
                      DWORD)
{
    return Run("Clear", [&] {
        // The target bit is required. The Z and stencil bits are recognised but refused below,
        // because the device has neither buffer.
        if ((count != 0 && rects == nullptr) || (flags & D3DCLEAR_TARGET) == 0 ||
            (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0)
            return DDERR_INVALIDPARAMS;
        if ((flags & D3DCLEAR_ZBUFFER) != 0)
            return D3DERR_ZBUFFER_NOTPRESENT;
        if ((flags & D3DCLEAR_STENCIL) != 0)
            return D3DERR_STENCILBUFFER_NOTPRESENT;
        if (mTarget->IsLocked())
            return DDERR_SURFACEBUSY;
        // The viewport as a RECT with exclusive right and bottom: dwX 10 with dwWidth 100 gives
        // left 10 and right 110.
        const RECT viewport{static_cast<LONG>(mViewport.dwX), static_cast<LONG>(mViewport.dwY),
                            static_cast<LONG>(mViewport.dwX + mViewport.dwWidth),
                            static_cast<LONG>(mViewport.dwY + mViewport.dwHeight)};
        const PixelView pixels = mTarget->Pixels();
        // The colour is converted into the target's format once and reused for every rectangle.
        const uint32_t pixel = pixels.format->FromArgb(color);
        RECT changed{};
        // Each rectangle is clipped to the viewport, empty parts are skipped, and changed grows to
        // the union of what was filled.
        const auto fill = [&](const RECT& rect) {
            const RECT area = Intersection(rect, viewport);
            if (IsEmpty(area))
                return;
            FillPixels(pixels, area, pixel);
            changed = Union(changed, area);
        };
        // With no rectangles the whole viewport is cleared.
        if (count == 0)
            fill(viewport);
        for (DWORD i = 0; i < count; ++i)
            fill({rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
        // The surface is told about one bounding rectangle. For two small rectangles in opposite
        // corners, that covers the unfilled pixels between them too.
        if (!IsEmpty(changed))
            mTarget->Drawn(changed);
        return D3D_OK;
    });
}

HRESULT Device::SetViewport(const D3DVIEWPORT7* viewport)
{
    return Run("SetViewport", [&] {
        if (viewport == nullptr)
            return DDERR_INVALIDPARAMS;
        const PixelView pixels = mTarget->Pixels();
        // The sums are done in 64 bits so that they cannot wrap. In 32 bits, dwX 0xFFFFFFF0 plus a
        // width of 0x20 would wrap to 0x10 and pass the check. The depth range is stored
        // unchecked.
        const uint64_t right = uint64_t{viewport->dwX} + viewport->dwWidth;
        const uint64_t bottom = uint64_t{viewport->dwY} + viewport->dwHeight;
        if (right > static_cast<uint64_t>(pixels.width) || bottom > static_cast<uint64_t>(pixels.height))
            return DDERR_INVALIDPARAMS;
        mViewport = *viewport;
        return D3D_OK;
    });
}

HRESULT Device::GetViewport(D3DVIEWPORT7* viewport)
{
    return Run("GetViewport", [&] {
        if (viewport == nullptr)
            return DDERR_INVALIDPARAMS;
        *viewport = mViewport;
        return D3D_OK;
    });
}

HRESULT Device::SetRenderTarget(IDirectDrawSurface7* surface, const DWORD flags)
{
    return Run("SetRenderTarget", [&] {
        Surface* const target = Surface::From(surface);
        // Flags must be 0, and the new target must be a surface of the same display.
        if (flags != 0 || target == nullptr || !target->BelongsTo(*mDisplay))
            return DDERR_INVALIDPARAMS;
        const int format = TargetFormat(*target);
        if (format == 0)
            return DDERR_INVALIDPIXELFORMAT;
        // The new target gets its reference before the old one is released, so setting the current
        // target again cannot drop its last reference. The bound texture is kept.
        target->AddRef();
        mTarget->Release();
        mTarget = target;
        mTargetFormat = format;
        // Any viewport set earlier is replaced by one covering the whole new target.
        mViewport = WholeSurface(*target);
        return D3D_OK;
    });
}

HRESULT Device::GetRenderTarget(IDirectDrawSurface7** surface)
{
    return Run("GetRenderTarget", [&] {
        if (surface == nullptr)
            return DDERR_INVALIDPARAMS;
        // The caller receives its own reference and must release it.
        mTarget->AddRef();
        *surface = mTarget->As<IDirectDrawSurface7>();
        return D3D_OK;
    });
}

HRESULT Device::SetRenderState(const D3DRENDERSTATETYPE state, const DWORD value)
{
    return Run("SetRenderState", [&] {
        // The state number indexes mRenderStates directly, so 0 and anything from 256 up are
        // refused.
        if (state == 0 || state >= mRenderStates.size())
            return DDERR_INVALIDPARAMS;
        // Only the cull mode's value is checked. Other values are stored as given, and an unknown
        // blend factor only shows up when Draw returns D3DERR_CONFLICTINGRENDERSTATE.
        if (state == D3DRENDERSTATE_CULLMODE && (value < D3DCULL_NONE || value > D3DCULL_CCW))
            return DDERR_INVALIDPARAMS;
        mRenderStates[state] = value;
        return D3D_OK;
    });
}

HRESULT Device::GetRenderState(const D3DRENDERSTATETYPE state, DWORD* value)
{
    return Run("GetRenderState", [&] {
        if (value == nullptr || state == 0 || state >= mRenderStates.size())
            return DDERR_INVALIDPARAMS;
        *value = mRenderStates[state];
        return D3D_OK;
    });
}

HRESULT Device::SetTextureStageState(const DWORD stage, const D3DTEXTURESTAGESTATETYPE state, const DWORD value)
{
    return Run("SetTextureStageState", [&] {
        // There is only stage 0. State numbers index mStageStates, so 0 and anything from 32 up
        // are refused.
        if (stage != 0 || state == 0 || state >= mStageStates.size())
            return DDERR_INVALIDPARAMS;
        // Only the states listed here have their values checked; any other state in range is
        // stored unchecked.
        switch (state) {
        case D3DTSS_COLOROP:
            if (value != D3DTOP_MODULATE)
                return D3DERR_UNSUPPORTEDCOLOROPERATION;
            break;
        case D3DTSS_ALPHAOP:
            // Draw keeps the diffuse alpha only under MODULATE. SELECTARG1 takes the texture's
            // alpha alone.
            if (value != D3DTOP_MODULATE && value != D3DTOP_SELECTARG1)
                return D3DERR_UNSUPPORTEDALPHAOPERATION;
            break;
        case D3DTSS_ADDRESSU:
        case D3DTSS_ADDRESSV:
            if (value != D3DTADDRESS_CLAMP)
                return DDERR_UNSUPPORTED;
            break;
        case D3DTSS_MAGFILTER:
        case D3DTSS_MINFILTER:
            if (value != D3DTFG_POINT && value != D3DTFG_LINEAR)
                return D3DERR_UNSUPPORTEDTEXTUREFILTER;
            break;
        case D3DTSS_MIPFILTER:
            // No mipmaps: choosing the nearest level is choosing none.
            if (value != D3DTFP_NONE && value != D3DTFP_POINT)
                return D3DERR_UNSUPPORTEDTEXTUREFILTER;
            break;
        default:
            break;
        }
        mStageStates[state] = value;
        return D3D_OK;
    });
}

HRESULT Device::GetTextureStageState(const DWORD stage, const D3DTEXTURESTAGESTATETYPE state, DWORD* value)
{
    return Run("GetTextureStageState", [&] {
        if (value == nullptr || stage != 0 || state == 0 || state >= mStageStates.size())
            return DDERR_INVALIDPARAMS;
        *value = mStageStates[state];
        return D3D_OK;
    });
}

HRESULT Device::SetTexture(const DWORD stage, IDirectDrawSurface7* texture)
{
    return Run("SetTexture", [&] {
        if (stage != 0)
            return DDERR_INVALIDPARAMS;
        // The conversion result is used only when a texture was passed; passing null just unbinds
        // the current texture.
        Surface* const surface = Surface::From(texture);
        if (texture != nullptr) {
            if (surface == nullptr || !surface->BelongsTo(*mDisplay) || (surface->Caps() & DDSCAPS_TEXTURE) == 0)
                return DDERR_INVALIDPARAMS;
            const PixelView pixels = surface->Pixels();
            if (!IsTextureFormat(pixels.format->Describe()))
                return D3DERR_TEXTURE_NO_SUPPORT;
            if (static_cast<DWORD>(pixels.width) > kLargestTexture ||
                static_cast<DWORD>(pixels.height) > kLargestTexture)
                return D3DERR_TEXTURE_BADSIZE;
            // The new texture gets its reference before the old one is released, so binding the
            // bound texture again keeps it alive.
            surface->AddRef();
        }
        if (mTexture != nullptr)
            mTexture->Release();
        mTexture = surface;
        return D3D_OK;
    });
}

HRESULT Device::GetTexture(const DWORD stage, IDirectDrawSurface7** texture)
{
    return Run("GetTexture", [&] {
        if (stage != 0 || texture == nullptr)
            return DDERR_INVALIDPARAMS;
        *texture = nullptr;
        if (mTexture != nullptr) {
            mTexture->AddRef();
            *texture = mTexture->As<IDirectDrawSurface7>();
        }
        return D3D_OK;
    });
}

HRESULT Device::DrawPrimitive(const D3DPRIMITIVETYPE type, const DWORD vertexFormat, void* vertices,
                              const DWORD count, const DWORD flags)
{
    return Run("DrawPrimitive", [&] {
        // The checks run in this order: arguments, vertex type, primitive type, open scene, locked
        // surfaces. Draw then refuses blend states it cannot draw, and a count of 0 draws nothing
        // and returns D3D_OK.
        if (vertices == nullptr || (flags & ~D3DDP_WAIT) != 0)
            return DDERR_INVALIDPARAMS;
        // Only pre-transformed, lit D3DTLVERTEX vertices are drawn.
        if (vertexFormat != D3DFVF_TLVERTEX)
            return D3DERR_INVALIDVERTEXTYPE;
        if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN)
            return D3DERR_INVALIDPRIMITIVETYPE;
        if (!mInScene)
            return D3DERR_SCENE_NOT_IN_SCENE;
        if (mTarget->IsLocked() || (mTexture != nullptr && mTexture->IsLocked()))
            return DDERR_SURFACEBUSY;
        return Draw(type, static_cast<const D3DTLVERTEX*>(vertices), count);
    });
}

Device::BlendKind Device::CurrentBlend() const
{
    using enum StandInControls::BlendFault;
    // The controls' blendFault can remap some factor pairs to a different BlendKind.
    const StandInControls::BlendFault fault = DDrawStandInControls()->blendFault;
    // With blending disabled the factors are ignored and drawing is opaque.
    if (mRenderStates[D3DRENDERSTATE_ALPHABLENDENABLE] == 0)
        return BlendKind::opaque;
    const DWORD source = mRenderStates[D3DRENDERSTATE_SRCBLEND];
    const DWORD destination = mRenderStates[D3DRENDERSTATE_DESTBLEND];
    // SRCALPHA/INVSRCALPHA blends source over target, unless the fault ignoresSourceAlpha turns it
    // opaque.
    if (source == D3DBLEND_SRCALPHA && destination == D3DBLEND_INVSRCALPHA)
        return fault == ignoresSourceAlpha ? BlendKind::opaque : BlendKind::over;
    if (source == D3DBLEND_SRCALPHA && destination == D3DBLEND_ONE)
        return fault == noAlphaAdditive ? BlendKind::addIgnoringAlpha : BlendKind::add;
    // ONE/ONE adds the source colour without weighting by alpha, unless the fault noAdditive turns
    // it opaque.
    if (source == D3DBLEND_ONE && destination == D3DBLEND_ONE)
        return fault == noAdditive ? BlendKind::opaque : BlendKind::addIgnoringAlpha;
    if (source == D3DBLEND_ONE && destination == D3DBLEND_ZERO)
        return BlendKind::opaque;
    // Any other pair, for example ZERO/ONE, makes Draw return D3DERR_CONFLICTINGRENDERSTATE.
    return BlendKind::unsupported;
}

} // namespace DDraw
