/*
 * Each setter stores its argument in a public field and the matching getter returns it, so a test
 * can read back what the code under test set. The calls that can fail return public result fields,
 * which default to D3D_OK. DrawPrimitive copies its vertices and pairs them with whichever texture
 * SetTexture last gave.
 */
#pragma once
// A Direct3D device that draws nothing and records what it is asked: the states, the bound
// texture, the scene calls and every primitive with its vertices and texture. Tests set what
// it describes of itself (caps, texture formats) and the results of the calls that can fail.

#include "platform/ddraw/D3D.h"

#include <map>
#include <vector>

namespace Tests {

class FakeD3DDevice : public DDraw::IDirect3DDevice7 {
public:
    // One DrawPrimitive call, as recorded.
    struct Primitive {
        DDraw::D3DPRIMITIVETYPE mType;
        std::vector<DDraw::D3DTLVERTEX> mVertices;
        // The texture of stage 0 when it was drawn.
        DDraw::IDirectDrawSurface7* mTexture;
    };

    FakeD3DDevice() = default;
    FakeD3DDevice(const FakeD3DDevice&) = delete;
    FakeD3DDevice& operator=(const FakeD3DDevice&) = delete;
    virtual ~FakeD3DDevice() = default;

    // No interface is ever offered, and the out pointer is always nulled.
    DDraw::HRESULT QueryInterface(Win32::REFIID, void** object) override
    {
        *object = nullptr;
        return DDraw::E_NOINTERFACE;
    }
    // The device lives in the test: the count only shows that its user let it go.
    Win32::ULONG AddRef() override { return static_cast<Win32::ULONG>(++mReferences); }
    Win32::ULONG Release() override { return static_cast<Win32::ULONG>(--mReferences); }

    // mCaps is copied out even when mCapsResult is set to a failure.
    DDraw::HRESULT GetCaps(DDraw::D3DDEVICEDESC7* description) override
    {
        *description = mCaps;
        return mCapsResult;
    }
    // Each format is passed as a copy, in list order, until the callback returns
    // D3DENUMRET_CANCEL. An empty list calls nothing, and the result is always D3D_OK.
    DDraw::HRESULT EnumTextureFormats(DDraw::LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) override
    {
        for (DDraw::DDPIXELFORMAT format : mTextureFormats)
            if (callback(&format, context) == DDraw::D3DENUMRET_CANCEL)
                break;
        return DDraw::D3D_OK;
    }
    DDraw::HRESULT BeginScene() override
    {
        ++mBeginScenes;
        return DDraw::D3D_OK;
    }
    DDraw::HRESULT EndScene() override
    {
        ++mEndScenes;
        return DDraw::D3D_OK;
    }
    // Only the flags and colour are kept; the rectangles, depth and stencil values are ignored.
    DDraw::HRESULT Clear(DDraw::DWORD, const DDraw::D3DRECT*, DDraw::DWORD flags, DDraw::D3DCOLOR color,
                         DDraw::D3DVALUE, DDraw::DWORD) override
    {
        mClears.push_back({flags, color});
        return DDraw::D3D_OK;
    }
    DDraw::HRESULT SetViewport(const DDraw::D3DVIEWPORT7* viewport) override
    {
        mViewport = *viewport;
        return DDraw::D3D_OK;
    }
    DDraw::HRESULT GetViewport(DDraw::D3DVIEWPORT7* viewport) override
    {
        *viewport = mViewport;
        return DDraw::D3D_OK;
    }
    // The call is counted, but the target itself is not kept, and GetRenderTarget never returns
    // one.
    DDraw::HRESULT SetRenderTarget(DDraw::IDirectDrawSurface7*, DDraw::DWORD) override
    {
        ++mRenderTargetCalls;
        return mRenderTargetResult;
    }
    DDraw::HRESULT GetRenderTarget(DDraw::IDirectDrawSurface7** surface) override
    {
        *surface = nullptr;
        return DDraw::E_NOTIMPL;
    }
    // A later value for the same state replaces the earlier one.
    DDraw::HRESULT SetRenderState(DDraw::D3DRENDERSTATETYPE state, DDraw::DWORD value) override
    {
        mRenderStates[state] = value;
        return DDraw::D3D_OK;
    }
    // A state never set reads as 0, and map operator[] adds it to mRenderStates.
    DDraw::HRESULT GetRenderState(DDraw::D3DRENDERSTATETYPE state, DDraw::DWORD* value) override
    {
        *value = mRenderStates[state];
        return DDraw::D3D_OK;
    }
    // The stage number is ignored, so all stages share one map and the last write to a state wins.
    DDraw::HRESULT SetTextureStageState(DDraw::DWORD, DDraw::D3DTEXTURESTAGESTATETYPE state,
                                        DDraw::DWORD value) override
    {
        // The call is counted and stored even when mStageStateResult is a failure.
        ++mStageStateCalls;
        mStageStates[state] = value;
        return mStageStateResult;
    }
    DDraw::HRESULT GetTextureStageState(DDraw::DWORD, DDraw::D3DTEXTURESTAGESTATETYPE state,
                                        DDraw::DWORD* value) override
    {
        *value = mStageStates[state];
        return DDraw::D3D_OK;
    }
    // Every call is recorded, null included. mTexture changes even when mSetTextureResult reports
    // a failure.
    DDraw::HRESULT SetTexture(DDraw::DWORD, DDraw::IDirectDrawSurface7* texture) override
    {
        mTextureCalls.push_back(texture);
        mTexture = texture;
        return mSetTextureResult;
    }
    DDraw::HRESULT GetTexture(DDraw::DWORD, DDraw::IDirectDrawSurface7** texture) override
    {
        *texture = mTexture;
        return DDraw::D3D_OK;
    }
    // count vertices are read as D3DTLVERTEX whatever vertexFormat says. The format goes into
    // mVertexFormats at the same index as the primitive.
    DDraw::HRESULT DrawPrimitive(DDraw::D3DPRIMITIVETYPE type, DDraw::DWORD vertexFormat, void* vertices,
                                 DDraw::DWORD count, DDraw::DWORD) override
    {
        mVertexFormats.push_back(vertexFormat);
        const auto* first = static_cast<const DDraw::D3DTLVERTEX*>(vertices);
        mPrimitives.push_back({type, {first, first + count}, mTexture});
        return mDrawResult;
    }

    // What the device describes of itself.
    DDraw::D3DDEVICEDESC7 mCaps{};
    std::vector<DDraw::DDPIXELFORMAT> mTextureFormats;
    // Results of the calls that can fail.
    DDraw::HRESULT mCapsResult = DDraw::D3D_OK;
    DDraw::HRESULT mRenderTargetResult = DDraw::D3D_OK;
    DDraw::HRESULT mStageStateResult = DDraw::D3D_OK;
    DDraw::HRESULT mSetTextureResult = DDraw::D3D_OK;
    DDraw::HRESULT mDrawResult = DDraw::D3D_OK;

    // What was asked.
    int mReferences = 1;
    int mBeginScenes = 0;
    int mEndScenes = 0;
    int mRenderTargetCalls = 0;
    int mStageStateCalls = 0;
    struct ClearCall {
        DDraw::DWORD mFlags;
        DDraw::D3DCOLOR mColor;
    };
    std::vector<ClearCall> mClears;
    DDraw::D3DVIEWPORT7 mViewport{};
    std::map<DDraw::D3DRENDERSTATETYPE, DDraw::DWORD> mRenderStates;
    std::map<DDraw::D3DTEXTURESTAGESTATETYPE, DDraw::DWORD> mStageStates;
    std::vector<DDraw::IDirectDrawSurface7*> mTextureCalls;
    // The stage-0 texture that DrawPrimitive records with each primitive.
    DDraw::IDirectDrawSurface7* mTexture = nullptr;
    std::vector<DDraw::DWORD> mVertexFormats;
    std::vector<Primitive> mPrimitives;
};

} // namespace Tests
