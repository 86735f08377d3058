#pragma once
// Direct3D 7 as the display back end uses it: the Direct3D object that a DirectDraw object
// hands out (QueryInterface IID_IDirect3D7), and the device it makes on a surface, which
// draws transformed and lit vertices into that surface at once, in software. Pixel centres
// lie on whole coordinates (the pixel (x, y) covers x - 0.5 to x + 0.5), and texel i of a
// texture n texels wide lies between i / n and (i + 1) / n. Values are this layer's own.

#include "platform/ddraw/DDraw.h"

namespace DDraw {

// The device that draws on a surface of the display (the only kind this layer makes).
inline constexpr IID IID_IDirect3DHALDevice{0x47410004, 0x4433, 0x0001, {'G', 'A', 'H', 'A', 'L', 0, 0, 7}};

using D3DCOLOR = DWORD; // 0xAARRGGBB
using D3DVALUE = float;

// Primitive types.
enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Vertex format of D3DTLVERTEX: position with rhw, diffuse, specular, one texture
// coordinate pair. The only format the device draws.
constexpr DWORD D3DFVF_TLVERTEX = 0x1C4;

// DrawPrimitive flags.
constexpr DWORD D3DDP_WAIT = 0x0001;

// Clear flags.
constexpr DWORD D3DCLEAR_TARGET = 0x0001;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x0002;
constexpr DWORD D3DCLEAR_STENCIL = 0x0004;

// Render states.
enum D3DRENDERSTATETYPE : DWORD {
    D3DRENDERSTATE_ZENABLE = 7,
    D3DRENDERSTATE_ZWRITEENABLE = 14,
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_CULLMODE = 22,
    D3DRENDERSTATE_DITHERENABLE = 26,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_SPECULARENABLE = 29,
    D3DRENDERSTATE_LIGHTING = 137,
};

enum D3DBLEND : DWORD {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
};

enum D3DCULL : DWORD {
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
};

enum D3DZBUFFERTYPE : DWORD {
    D3DZB_FALSE = 0,
    D3DZB_TRUE = 1,
};

// Texture stage states.
enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_COLOROP = 1,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
};

enum D3DTEXTUREOP : DWORD {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_MODULATE = 4,
};

enum D3DTEXTUREADDRESS : DWORD {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_CLAMP = 3,
};

// Filter values of D3DTSS_MAGFILTER and D3DTSS_MINFILTER, and of D3DTSS_MIPFILTER.
constexpr DWORD D3DTFG_POINT = 1;
constexpr DWORD D3DTFG_LINEAR = 2;
constexpr DWORD D3DTFP_NONE = 1;
constexpr DWORD D3DTFP_POINT = 2;

// EnumTextureFormats callback results.
constexpr HRESULT D3DENUMRET_CANCEL = 0;
constexpr HRESULT D3DENUMRET_OK = 1;

// Capability bits the device reports.
constexpr DWORD D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x0040;
constexpr DWORD D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x0400;
constexpr DWORD D3DDEVCAPS_HWRASTERIZATION = 0x80000;
constexpr DWORD D3DPBLENDCAPS_ZERO = 0x0001;
constexpr DWORD D3DPBLENDCAPS_ONE = 0x0002;
constexpr DWORD D3DPBLENDCAPS_SRCALPHA = 0x0010;
constexpr DWORD D3DPBLENDCAPS_INVSRCALPHA = 0x0020;
constexpr DWORD D3DPTEXTURECAPS_PERSPECTIVE = 0x0001;
constexpr DWORD D3DPTEXTURECAPS_POW2 = 0x0002;
constexpr DWORD D3DPTEXTURECAPS_ALPHA = 0x0004;
constexpr DWORD D3DPTEXTURECAPS_ALPHAPALETTE = 0x0080;
constexpr DWORD D3DPTFILTERCAPS_NEAREST = 0x0001;
constexpr DWORD D3DPTFILTERCAPS_LINEAR = 0x0002;
constexpr DWORD D3DPTADDRESSCAPS_CLAMP = 0x0004;

struct D3DTLVERTEX {
    D3DVALUE sx;
    D3DVALUE sy;
    D3DVALUE sz;
    D3DVALUE rhw;
    D3DCOLOR color;
    D3DCOLOR specular;
    D3DVALUE tu;
    D3DVALUE tv;
};

struct D3DVIEWPORT7 {
    DWORD dwX;
    DWORD dwY;
    DWORD dwWidth;
    DWORD dwHeight;
    D3DVALUE dvMinZ;
    D3DVALUE dvMaxZ;
};

struct D3DRECT {
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};

// What one kind of primitive (lines, triangles) supports.
struct D3DPRIMCAPS {
    DWORD dwSize;
    DWORD dwMiscCaps;
    DWORD dwRasterCaps;
    DWORD dwZCmpCaps;
    DWORD dwSrcBlendCaps;
    DWORD dwDestBlendCaps;
    DWORD dwAlphaCmpCaps;
    DWORD dwShadeCaps;
    DWORD dwTextureCaps;
    DWORD dwTextureFilterCaps;
    DWORD dwTextureBlendCaps;
    DWORD dwTextureAddressCaps;
    DWORD dwStippleWidth;
    DWORD dwStippleHeight;
};

struct D3DDEVICEDESC7 {
    DWORD dwDevCaps;
    D3DPRIMCAPS dpcLineCaps;
    D3DPRIMCAPS dpcTriCaps;
    // Render-target depths the device draws on (DDBD_16, DDBD_32).
    DWORD dwDeviceRenderBitDepth;
    DWORD dwDeviceZBufferBitDepth;
    // Texture sizes; 0 for a limit means none is given.
    DWORD dwMinTextureWidth;
    DWORD dwMinTextureHeight;
    DWORD dwMaxTextureWidth;
    DWORD dwMaxTextureHeight;
    DWORD dwMaxTextureRepeat;
    DWORD dwMaxTextureAspectRatio;
    DWORD dwMaxAnisotropy;
    WORD wMaxTextureBlendStages;
    WORD wMaxSimultaneousTextures;
    GUID deviceGUID;
};

constexpr DWORD DDBD_16 = 0x0400;
constexpr DWORD DDBD_32 = 0x0100;

using LPD3DENUMPIXELFORMATSCALLBACK = HRESULT (*)(DDPIXELFORMAT* format, void* context);

// The device. Drawing calls are refused outside BeginScene and EndScene
// (D3DERR_SCENE_NOT_IN_SCENE); a texture is a DirectDraw surface made with
// DDSCAPS_TEXTURE in one of the formats EnumTextureFormats lists.
class IDirect3DDevice7 : public IUnknown {
public:
    virtual HRESULT GetCaps(D3DDEVICEDESC7* description) = 0;
    // Calls `callback` with each texture format until it returns D3DENUMRET_CANCEL.
    virtual HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // Fills the rectangles (all of the viewport when count is 0), clipped to the viewport.
    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                          DWORD stencil) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT7* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT7* viewport) = 0;
    // Draws on another surface of the same display from now on; the viewport becomes the
    // whole of it.
    virtual HRESULT SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) = 0;
    virtual HRESULT GetRenderTarget(IDirectDrawSurface7** surface) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) = 0;
    // The device holds a reference to the texture of a stage; null unbinds it.
    virtual HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) = 0;
    virtual HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, void* vertices, DWORD count,
                                  DWORD flags) = 0;

protected:
    ~IDirect3DDevice7() = default;
};

// The Direct3D object of a DirectDraw object.
class IDirect3D7 : public IUnknown {
public:
    // A device of the class id (IID_IDirect3DHALDevice) drawing on `target`, a surface of
    // the same DirectDraw object made with DDSCAPS_3DDEVICE.
    virtual HRESULT CreateDevice(REFIID deviceClass, IDirectDrawSurface7* target, IDirect3DDevice7** device) = 0;

protected:
    ~IDirect3D7() = default;
};

} // namespace DDraw
