#pragma once
// The 3D device: draws transformed and lit vertices into its render target at once, with
// the software rasteriser, so that its drawing and DirectDraw's blits on the same surface
// keep their order. It blends with source alpha, inverse source alpha, one and zero,
// modulates textures by the diffuse colour (colour, and alpha when asked), samples the
// nearest texel or bilinearly with clamping, and draws on 32-bit and 16-bit RGB surfaces
// from A8R8G8B8 and A4R4G4B4 textures of any size up to 1024. There is one texture stage
// and no depth buffer.

#include "platform/ddraw/D3D.h"
#include "platform/ddraw/Objects.h"
#include "platform/ddraw/raster/TriangleRasterizer.h"

#include <array>
#include <memory>
#include <vector>

namespace DDraw {

class Display;
class Surface;

class Device final : public SingleInterfaceObject<IDirect3DDevice7> {
public:
    // A device drawing on `target`, a surface of the display made with DDSCAPS_3DDEVICE in
    // a format the rasteriser draws on.
    static HRESULT Create(const std::shared_ptr<Display>& display, IDirectDrawSurface7* target,
                          IDirect3DDevice7** made);

    HRESULT GetCaps(D3DDEVICEDESC7* description) override;
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil) override;
    HRESULT SetViewport(const D3DVIEWPORT7* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT7* viewport) override;
    HRESULT SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) override;
    HRESULT GetRenderTarget(IDirectDrawSurface7** surface) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) override;
    HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, void* vertices, DWORD count,
                          DWORD flags) override;

    // The texture formats the device takes, as A8R8G8B8 and A4R4G4B4 descriptions.
    static bool IsTextureFormat(const DDPIXELFORMAT& format);

private:
    Device(std::shared_ptr<Display> display, Surface* target, int targetFormat);
    ~Device() override;

    template <typename Call>
    static HRESULT Run(const char* method, Call&& call)
    {
        return RunMethod("IDirect3DDevice7", method, std::forward<Call>(call));
    }

    // How the source is put onto the target under the current blend states; none for a
    // combination the device cannot draw.
    enum class BlendKind { opaque, over, add, addIgnoringAlpha, unsupported };
    BlendKind CurrentBlend() const;

    // Drawing (DeviceDraw.cpp).
    HRESULT Draw(D3DPRIMITIVETYPE type, const D3DTLVERTEX* vertices, DWORD count);
    void DrawTriangles(D3DPRIMITIVETYPE type, const std::vector<Raster::Vertex>& vertices,
                       const Raster::RasterStyle& style, const Raster::RasterTarget& target) const;
    void DrawPixels(D3DPRIMITIVETYPE type, const std::vector<Raster::Vertex>& vertices,
                    const Raster::RasterStyle& style, const Raster::RasterTarget& target) const;
    // Reproduces the controls' uneven blend on the pixels of `drawn` that the draw covered
    // (non-zero in `covered`, a picture of the target's size).
    void SpoilDrawnArea(const Raster::RasterTarget& target, const RECT& drawn,
                        const std::vector<uint32_t>& covered) const;

    std::shared_ptr<Display> mDisplay;
    Surface* mTarget;
    // The rasteriser's format of the target.
    int mTargetFormat;
    Surface* mTexture = nullptr;
    D3DVIEWPORT7 mViewport{};
    bool mInScene = false;
    std::array<DWORD, 256> mRenderStates{};
    std::array<DWORD, 32> mStageStates{};
};

} // namespace DDraw
