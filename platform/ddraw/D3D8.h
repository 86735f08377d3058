#pragma once
// The part of Direct3D 8 that the 3D capability test probes for the adapter's identity:
// the library "d3d8.dll" and its Direct3DCreate8. This edition ships no such library, so
// the probe finds none and the DirectDraw object's identity is used.

#include "platform/ddraw/DDraw.h"

namespace DDraw {

using UINT = uint32_t;

constexpr UINT D3DADAPTER_DEFAULT = 0;
constexpr DWORD D3DENUM_NO_WHQL_LEVEL = 0x0002;
// The interface version the program asks Direct3DCreate8 for.
constexpr UINT D3D8_SDK_VERSION = 220;

struct D3DADAPTER_IDENTIFIER8 {
    char Driver[512];
    char Description[512];
    int64_t DriverVersion;
    DWORD VendorId;
    DWORD DeviceId;
    DWORD SubSysId;
    DWORD Revision;
    GUID DeviceIdentifier;
    DWORD WHQLLevel;
};

class IDirect3D8 : public IUnknown {
public:
    virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) = 0;

protected:
    ~IDirect3D8() = default;
};

using Direct3DCreate8Func = IDirect3D8* (*)(UINT sdkVersion);

} // namespace DDraw
