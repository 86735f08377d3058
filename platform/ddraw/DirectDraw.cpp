/*
 * Implements the DirectDraw object behind three COM faces: FirstFace for IDirectDraw, SeventhFace
 * for IDirectDraw7 and Direct3DFace for IDirect3D7. Each face holds a reference to the one
 * DirectDraw and forwards its calls to it through RunMethod, under the interface's name. AddRef
 * and Release go straight to the object under ObjectLock, so all three faces share one count. The
 * DirectDraw methods check their arguments and then hand display work to the shared Display, which
 * surfaces and 3D devices hold as well. CreateSurface turns either interface's description into a
 * DDSURFACEDESC2 and returns the new surface in the interface the caller used.
 */
#include "platform/ddraw/DirectDraw.h"

#include "platform/ddraw/Clipper.h"
#include "platform/ddraw/Descriptions.h"
#include "platform/ddraw/Device.h"
#include "platform/ddraw/Palette.h"
#include "platform/ddraw/Surface.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace DDraw {

namespace {

// Maps each DirectDraw interface to its surface description type, its surface interface and the
// name that Run puts in front of each method name.
template <typename Interface>
struct DirectDrawInterface;

template <>
struct DirectDrawInterface<IDirectDraw> {
    using Description = DDSURFACEDESC;
    using Surface = IDirectDrawSurface;
    static constexpr const char* kName = "IDirectDraw";
};

template <>
struct DirectDrawInterface<IDirectDraw7> {
    using Description = DDSURFACEDESC2;
    using Surface = IDirectDrawSurface7;
    static constexpr const char* kName = "IDirectDraw7";
};

} // namespace

// The methods both interfaces share. Each names itself for the failures tests ask for
// ("IDirectDraw7::CreateSurface") and runs under the object lock.
template <typename Interface>
class DirectDraw::Face : public Interface {
public:
    using Description = typename DirectDrawInterface<Interface>::Description;
    using SurfaceInterface = typename DirectDrawInterface<Interface>::Surface;

    // The face holds a plain reference rather than a count: the DirectDraw owns its faces through
    // unique_ptr, so a face never outlives the object it forwards to.
    explicit Face(DirectDraw& object)
        : mObject(object)
    {
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        return Run("QueryInterface", [&] { return mObject.QueryInterface(iid, object); });
    }
    // AddRef and Release do not go through Run. They take the object lock themselves and return
    // whatever the object's own count call returns.
    ULONG AddRef() override
    {
        const std::lock_guard lock(ObjectLock());
        return mObject.AddRef();
    }
    ULONG Release() override
    {
        const std::lock_guard lock(ObjectLock());
        return mObject.Release();
    }
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) override
    {
        return Run("CreateClipper", [&] { return mObject.CreateClipper(flags, clipper, outer); });
    }
    HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette, IUnknown* outer) override
    {
        return Run("CreatePalette", [&] { return mObject.CreatePalette(flags, entries, palette, outer); });
    }
    HRESULT CreateSurface(Description* description, SurfaceInterface** surface, IUnknown* outer) override
    {
        return Run("CreateSurface", [&] { return mObject.CreateSurface(description, surface, outer); });
    }
    HRESULT FlipToGDISurface() override
    {
        return Run("FlipToGDISurface", [&] { return mObject.FlipToGDISurface(); });
    }
    HRESULT GetDisplayMode(Description* description) override
    {
        return Run("GetDisplayMode", [&] { return mObject.GetDisplayMode(description); });
    }
    HRESULT GetMonitorFrequency(DWORD* frequency) override
    {
        return Run("GetMonitorFrequency", [&] { return mObject.GetMonitorFrequency(frequency); });
    }
    HRESULT RestoreDisplayMode() override
    {
        return Run("RestoreDisplayMode", [&] { return mObject.RestoreDisplayMode(); });
    }
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override
    {
        return Run("SetCooperativeLevel", [&] { return mObject.SetCooperativeLevel(window, flags); });
    }

protected:
    // The destructor is protected, so nothing deletes a face through a Face pointer; only the
    // final face classes are destroyed, through the object's unique_ptr members.
    ~Face() = default;

    // Run joins the interface's kName with the method name. For example, CreateSurface called
    // through IDirectDraw7 runs as "IDirectDraw7" and "CreateSurface".
    template <typename Call>
    static HRESULT Run(const char* method, Call&& call)
    {
        return RunMethod(DirectDrawInterface<Interface>::kName, method, std::forward<Call>(call));
    }

    DirectDraw& mObject;
};

class DirectDraw::FirstFace final : public Face<IDirectDraw> {
public:
    using Face::Face;

    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override
    {
        // The first interface has no refresh rate or flags, so it passes 0 for both; a flags value
        // of 0 is the only one SetDisplayMode accepts.
        return Run("SetDisplayMode", [&] { return mObject.SetDisplayMode(width, height, bitsPerPixel, 0, 0); });
    }
};

class DirectDraw::SeventhFace final : public Face<IDirectDraw7> {
public:
    using Face::Face;

    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags) override
    {
        return Run("SetDisplayMode",
                   [&] { return mObject.SetDisplayMode(width, height, bitsPerPixel, refreshRate, flags); });
    }
    HRESULT GetAvailableVidMem(DDSCAPS2* caps, DWORD* total, DWORD* free) override
    {
        return Run("GetAvailableVidMem", [&] { return mObject.GetAvailableVidMem(caps, total, free); });
    }
    HRESULT GetDeviceIdentifier(DDDEVICEIDENTIFIER2* identifier, DWORD flags) override
    {
        return Run("GetDeviceIdentifier", [&] { return mObject.GetDeviceIdentifier(identifier, flags); });
    }
};

// The Direct3D object is the DirectDraw object in another interface: it shares its count
// and its display.
class DirectDraw::Direct3DFace final : public IDirect3D7 {
public:
    explicit Direct3DFace(DirectDraw& object)
        : mObject(object)
    {
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        return Run("QueryInterface", [&] { return mObject.QueryInterface(iid, object); });
    }
    ULONG AddRef() override
    {
        const std::lock_guard lock(ObjectLock());
        return mObject.AddRef();
    }
    ULONG Release() override
    {
        const std::lock_guard lock(ObjectLock());
        return mObject.Release();
    }
    HRESULT CreateDevice(REFIID deviceClass, IDirectDrawSurface7* target, IDirect3DDevice7** device) override
    {
        return Run("CreateDevice", [&] {
            // Only the HAL device class is accepted. Any other class returns DDERR_INVALIDPARAMS
            // before a device is made, and the device shares the object's display.
            if (!(deviceClass == IID_IDirect3DHALDevice))
                return DDERR_INVALIDPARAMS;
            return Device::Create(mObject.mDisplay, target, device);
        });
    }

private:
    template <typename Call>
    static HRESULT Run(const char* method, Call&& call)
    {
        return RunMethod("IDirect3D7", method, std::forward<Call>(call));
    }

    DirectDraw& mObject;
};

// The faces are built from *this while the object is still being constructed; they only store the
// reference, so no face method runs before construction ends.
DirectDraw::DirectDraw()
    : mFirst(std::make_unique<FirstFace>(*this))
    , mSeventh(std::make_unique<SeventhFace>(*this))
    , mDirect3D(std::make_unique<Direct3DFace>(*this))
{
}

// Closes the display. Surfaces still hold their own shared_ptr to it, so the Display object itself
// can outlive this DirectDraw.
DirectDraw::~DirectDraw() { mDisplay->Close(); }

template <>
IDirectDraw* DirectDraw::As<IDirectDraw>()
{
    return mFirst.get();
}

template <>
IDirectDraw7* DirectDraw::As<IDirectDraw7>()
{
    return mSeventh.get();
}

// Returns the face's pointer without adding a reference; an unknown iid gives nullptr.
void* DirectDraw::Find(REFIID iid)
{
    if (iid == IID_IDirectDraw)
        return As<IDirectDraw>();
    if (iid == IID_IDirectDraw7)
        return As<IDirectDraw7>();
    if (iid == IID_IDirect3D7)
        return mDirect3D.get();
    return nullptr;
}

HRESULT DirectDraw::CreateClipper(const DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer)
{
    // Flags must be zero. The output is set to null before the aggregation check, so a caller that
    // passed an outer object gets null back along with CLASS_E_NOAGGREGATION.
    if (clipper == nullptr || flags != 0)
        return DDERR_INVALIDPARAMS;
    *clipper = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    *clipper = new Clipper;
    return DD_OK;
}

HRESULT DirectDraw::CreatePalette(const DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** palette,
                                  IUnknown* outer)
{
    constexpr DWORD kKnownFlags = DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA;
    // DDPCAPS_8BIT is required, and any bit outside the three known flags is refused. For example,
    // DDPCAPS_8BIT | DDPCAPS_ALLOW256 passes, while DDPCAPS_ALLOW256 alone fails.
    if (palette == nullptr || entries == nullptr || (flags & DDPCAPS_8BIT) == 0 || (flags & ~kKnownFlags) != 0)
        return DDERR_INVALIDPARAMS;
    *palette = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    *palette = new Palette(entries);
    return DD_OK;
}

template <typename Description, typename Interface>
HRESULT DirectDraw::CreateSurface(const Description* description, Interface** surface, IUnknown* outer)
{
    if (description == nullptr || surface == nullptr)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    Surface* made = nullptr;
    // ToDescription2 widens a DDSURFACEDESC to the second description type, so one MakeSurface
    // serves both interfaces. On success the reference Create made is handed out through the
    // caller's interface.
    const HRESULT result = MakeSurface(ToDescription2(*description), &made, outer);
    if (SUCCEEDED(result))
        *surface = made->As<Interface>();
    return result;
}

HRESULT DirectDraw::MakeSurface(const DDSURFACEDESC2& description, Surface** made, IUnknown* outer)
{
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    // A cooperative level must be set before any surface is made.
    if (!mDisplay->HasCooperativeLevel())
        return DDERR_NOCOOPERATIVELEVELSET;
    return Surface::Create(mDisplay, description, made);
}

// The visible surface is always the one the desktop shows, so there is nothing to flip to.
HRESULT DirectDraw::FlipToGDISurface() { return DD_OK; }

template <typename Description>
HRESULT DirectDraw::GetDisplayMode(Description* description)
{
    if (description == nullptr)
        return DDERR_INVALIDPARAMS;
    // The mode is described in the wider structure and only then delivered into the caller's type;
    // on failure the caller's description is left untouched.
    DDSURFACEDESC2 mode{};
    const HRESULT result = mDisplay->DescribeMode(&mode);
    if (SUCCEEDED(result))
        Deliver(mode, description);
    return result;
}

HRESULT DirectDraw::GetMonitorFrequency(DWORD* frequency) { return mDisplay->MonitorFrequency(frequency); }

HRESULT DirectDraw::RestoreDisplayMode()
{
    mDisplay->RestoreDisplayMode();
    return DD_OK;
}

HRESULT DirectDraw::SetCooperativeLevel(HWND window, const DWORD flags)
{
    return mDisplay->SetCooperativeLevel(window, flags);
}

HRESULT DirectDraw::SetDisplayMode(const DWORD width, const DWORD height, const DWORD bitsPerPixel,
                                   const DWORD refreshRate, const DWORD flags)
{
    // Nonzero flags are refused, including refresh-rate flags from IDirectDraw7.
    if (flags != 0)
        return DDERR_INVALIDPARAMS;
    // Values above 0x7FFFFFFF would turn negative when cast to int, so they are refused as an
    // invalid mode. For example, a width of 0x80000000 gives DDERR_INVALIDMODE.
    constexpr DWORD kLargest = 0x7FFFFFFF;
    if (width > kLargest || height > kLargest || bitsPerPixel > kLargest)
        return DDERR_INVALIDMODE;
    return mDisplay->SetDisplayMode(static_cast<int>(width), static_cast<int>(height), static_cast<int>(bitsPerPixel));
}

HRESULT DirectDraw::GetAvailableVidMem(const DDSCAPS2* caps, DWORD* total, DWORD* free)
{
    // At least one output is required. Asking about system memory is refused with
    // DDERR_INVALIDCAPS.
    if (caps == nullptr || (total == nullptr && free == nullptr))
        return DDERR_INVALIDPARAMS;
    if ((caps->dwCaps & DDSCAPS_SYSTEMMEMORY) != 0)
        return DDERR_INVALIDCAPS;
    const uint64_t all = Controls().totalVideoMemory;
    // The used amount is clamped to the total so that free cannot wrap around. For example, with
    // 64 MiB in total and 70 MiB reported as used, free comes out as 0.
    const uint64_t used = std::min(mDisplay->VideoMemoryUsed(), all);
    if (total != nullptr)
        *total = static_cast<DWORD>(all);
    if (free != nullptr)
        *free = static_cast<DWORD>(all - used);
    return DD_OK;
}

namespace {

// The driver is this library, named by its absolute path: a bare name would be looked for
// in the system folder, where the library does not lie, and its date would go unread.
std::string DriverPath()
{
    Dl_info info{};
    // dladdr on one of this library's own functions finds the file the library was loaded from. If
    // that lookup fails, a bare library name is reported instead.
    if (dladdr(reinterpret_cast<const void*>(&DriverPath), &info) == 0 || info.dli_fname == nullptr)
        return "ddraw.so";
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(info.dli_fname, error);
    // If the absolute path cannot be formed, the name exactly as it was loaded is used.
    return error ? std::string(info.dli_fname) : path.lexically_normal().string();
}

} // namespace

HRESULT DirectDraw::GetDeviceIdentifier(DDDEVICEIDENTIFIER2* identifier, const DWORD flags)
{
    // The whole structure is zeroed first, so every field not set below reads zero. snprintf
    // truncates each string to its array and terminates it.
    if (identifier == nullptr || flags != 0)
        return DDERR_INVALIDPARAMS;
    *identifier = DDDEVICEIDENTIFIER2{};
    std::snprintf(identifier->szDriver, sizeof(identifier->szDriver), "%s", DriverPath().c_str());
    std::snprintf(identifier->szDescription, sizeof(identifier->szDescription), "%s",
                  "GreenAtlas software display");
    // Puts 1 in the top 16 bits of the version and zero in the rest.
    identifier->liDriverVersion = int64_t{1} << 48;
    identifier->dwVendorId = 0x4741;
    identifier->dwDeviceId = 0x0001;
    identifier->dwRevision = 1;
    identifier->guidDeviceIdentifier = kDeviceIdentifier;
    return DD_OK;
}

} // namespace DDraw
