/*
 * Runs the 3D capability test for a window. TestD3D opens the settings key, then gets or makes a
 * DirectDraw object, names the adapter and checks video memory. It then either takes stored
 * results that fit, or runs the card rule and builds a Direct3D device for the rendering checks.
 * Fail and Warn keep one failure and one warning, and CheckDXError turns a failed DirectX call
 * into a TestException that TestDevice catches. Results go back to the settings store, and Cleanup
 * releases the COM objects, the key and the loaded library so each run starts from nothing.
 */
#include "framework/directx/D3DTester.h"

#include "framework/app/common/PathHelpers.h"
#include "framework/app/common/StringHelpers.h"
#include "framework/directx/D3DInterface.h"
#include "framework/directx/DXErrors.h"
#include "platform/ddraw/D3D8.h"
#include "framework/graphics/AppInterface.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Files.h"
#include "platform/win32/Library.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Zest {
namespace {

using namespace Win32;

// The layout of the stored results.
constexpr uint32_t kResultsVersion = 2;
// Texts are read into buffers of this size.
constexpr DWORD kTextBytes = 4096;
// A card-list line is read up to this many characters.
constexpr size_t kListLineChars = 3999;
// Drivers from this year on are taken to draw 3D well enough without a card list.
constexpr int32_t kFirstCapableDriverYear = 2002;
// The cards known to draw 3D well whatever their driver's age: any description holding one
// of these, ignoring case.
constexpr std::array kCapableCardNames = {"nvidia", "radeon", "ati "};

// Strips leading and trailing blanks, tabs and line ends. For example, "  ati \n" gives "ati"
// (first 2, last 4, length 3), and text holding nothing else gives an empty string.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

// Goes by FindNoCase's position: an index from 0 up means the part was found, and a negative one
// means it was not.
bool Contains(const std::string& text, const std::string& part) { return FindNoCase(text.c_str(), part.c_str()) >= 0; }

// Stops at the first zero or at `size`, whichever comes first, so a fixed array with no zero still
// yields exactly `size` characters.
std::string TextOf(const char* text, const size_t size) { return std::string(text, strnlen(text, size)); }

// The size of the surface the rendering checks draw on.
constexpr DWORD kTestSurfaceSide = 100;
// The test textures are square with this side, matching the 64 x 64 pieces DrawToDevice draws
// through them.
constexpr DWORD kTestTextureSide = 64;

} // namespace

bool gTestUse32BitTextures = false;

// Loads d3d8.dll only for this query. The Direct3D 8 object is released before the library is
// freed, since the object's code lives in that library. Without the library, the entry point, the
// object or the adapter, it returns false and leaves the outputs untouched.
bool GetD3D8AdapterInfo(DDraw::GUID& guid, std::string& driver, std::string& description)
{
    const HMODULE library = LoadLibraryA("d3d8.dll");
    if (library == nullptr)
        return false;
    bool found = false;
    const auto create =
        reinterpret_cast<DDraw::Direct3DCreate8Func>(GetProcAddress(library, "Direct3DCreate8"));
    // A missing entry point skips straight to freeing the library, with found still false.
    if (DDraw::IDirect3D8* const direct3D = create != nullptr ? create(DDraw::D3D8_SDK_VERSION) : nullptr) {
        DDraw::D3DADAPTER_IDENTIFIER8 identifier{};
        if (SUCCEEDED(direct3D->GetAdapterIdentifier(DDraw::D3DADAPTER_DEFAULT, DDraw::D3DENUM_NO_WHQL_LEVEL,
                                                      &identifier))) {
            guid = identifier.DeviceIdentifier;
            driver = TextOf(identifier.Driver, sizeof(identifier.Driver));
            description = TextOf(identifier.Description, sizeof(identifier.Description));
            found = true;
        }
        direct3D->Release();
    }
    FreeLibrary(library);
    return found;
}

D3DTester::D3DTester(AppInterface* const app) : mApp(app) {}

D3DTester::~D3DTester() { Cleanup(); }

void D3DTester::SetVidMemoryConstraints(const int32_t minMegabytes, const int32_t recommendedMegabytes)
{
    mMinVidMemory = minMegabytes;
    mRecVidMemory = recommendedMegabytes;
}

void D3DTester::TestD3D(const HWND window, DDraw::IDirectDraw7* const directDraw)
{
    // A replay makes no DirectX call: the recorded results come back below.
    if (!mApp->IsPlayingDemo()) {
        // Cleared so that a write happens only when TestDevice sets the flag or the branch below
        // does.
        mWriteResults = false;
        const bool checked = TestDevice(window, directDraw);
        if (checked)
            TestBlending();
        // The checks stopped before or at the stored results: they are written back, and
        // count as new only when none were stored.
        if (!checked && !mWriteResults) {
            // A stored FailureReason value means results were already there. Without a key, or
            // without that value, the results count as new.
            mResultsNew = mRegKey == nullptr ||
                          RegQueryValueExA(mRegKey, "FailureReason", nullptr, nullptr, nullptr, nullptr) !=
                              ERROR_SUCCESS;
            mWriteResults = true;
        }
        if (mWriteResults)
            WriteToRegistry();
        Cleanup();
    }
    // Reached on both paths, so recording and replay pass the same three values in the same order.
    mApp->SyncDemoString(mFailureReason);
    mApp->SyncDemoString(mWarning);
    mApp->SyncDemoBool(mResultsNew);
}

bool D3DTester::TestDevice(const HWND window, DDraw::IDirectDraw7* const directDraw)
{
    try {
        // Releases whatever an earlier run left, so a second TestD3D starts from a clear state.
        // The driver year is reset for the same reason.
        Cleanup();
        mDriverYear = 0;
        const std::string keyName = mApp->GetRegistryKeyName();
        if (!keyName.empty()) {
            // For example, a key name "Maker\Game\" becomes "SOFTWARE\Maker\Game\Test3D" under the
            // current user. With no key name, results are neither read nor written.
            const std::string path = "SOFTWARE\\" + RemoveTrailingSlash(keyName) + "\\Test3D";
            // A failed open leaves mRegKey null, which ReadFromRegistry and WriteToRegistry both
            // treat as no store.
            if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, &mRegKey, nullptr) != ERROR_SUCCESS)
                mRegKey = nullptr;
        }

        if (directDraw != nullptr) {
            // The caller keeps its own reference; this AddRef balances the Release in Cleanup.
            directDraw->AddRef();
            mDD = directDraw;
        } else {
            // The library stays in mLibrary until Cleanup frees it, which happens after the object
            // is released, since the object's code lives there.
            mLibrary = LoadLibraryA("ddraw.dll");
            const auto create = mLibrary == nullptr ? nullptr
                                                    : reinterpret_cast<DDraw::DirectDrawCreateExFunc>(
                                                          GetProcAddress(mLibrary, "DirectDrawCreateEx"));
            if (create == nullptr)
                return Fail("No DirectDrawCreateEx");
            void* made = nullptr;
            // A failure here throws, and the catch at the end turns the message into the failure
            // reason.
            CheckDXError(create(nullptr, &made, DDraw::IID_IDirectDraw7, nullptr), "DirectDrawCreateEx");
            mDD = static_cast<DDraw::IDirectDraw7*>(made);
        }

        // The Direct3D 8 identity is preferred and the DirectDraw identifier is the fallback. If
        // the fallback also fails, the throw ends the test.
        if (!GetD3D8AdapterInfo(mDisplayGUID, mDriver, mDescription)) {
            DDraw::DDDEVICEIDENTIFIER2 identifier{};
            CheckDXError(mDD->GetDeviceIdentifier(&identifier, 0), "GetDeviceIdentifier");
            mDisplayGUID = identifier.guidDeviceIdentifier;
            mDriver = TextOf(identifier.szDriver, sizeof(identifier.szDriver));
            mDescription = TextOf(identifier.szDescription, sizeof(identifier.szDescription));
        }

        CheckVideoMemory();
        // A memory failure ends the test before stored results are read, so they cannot replace
        // it, and TestD3D then writes it back.
        if (!mFailureReason.empty())
            return false;
        // ReadFromRegistry overwrites mWarning with the stored text, so the memory warning is kept
        // here and restored for a fresh run.
        const std::string memoryWarning = mWarning;
        // True only for stored results with no failure that fit this card and these thresholds.
        // TestD3D then rewrites them unchanged.
        if (ReadFromRegistry())
            return false;
        // From here the results are fresh and must be stored, even if a later step fails. A
        // failure loaded from an unfit stored record is cleared.
        mWriteResults = true;
        mFailureReason.clear();
        mWarning = memoryWarning;

        ReadDriverYear();
        // Only a warning: an unlisted card may still pass the rendering checks.
        if (!IsSupportedCard(mDescription))
            Warn("Unsupported video card: " + mDescription);

        CreateTestDevice(window);
        // A warning does not stop the test; only a failure does, and then TestBlending is skipped.
        return mFailureReason.empty();
    } catch (const TestException& failure) {
        // Fail returns false, so a thrown step ends the test like a recorded failure.
        return Fail(failure.what());
    }
}

void D3DTester::CreateTestDevice(const HWND window)
{
    using namespace DDraw;
    void* direct3D = nullptr;
    // The Direct3D 7 interface comes from the same DirectDraw object that makes the surfaces.
    CheckDXError(mDD->QueryInterface(IID_IDirect3D7, &direct3D), "QueryInterface IID_IDirect3D7");
    mD3D = static_cast<IDirect3D7*>(direct3D);
    CheckDXError(mDD->SetCooperativeLevel(window, DDSCL_NORMAL), "SetCooperativeLevel");

    DDSURFACEDESC2 surface{};
    surface.dwSize = sizeof(surface);
    surface.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    surface.dwWidth = kTestSurfaceSide;
    surface.dwHeight = kTestSurfaceSide;
    // An off-screen surface that can be a 3D render target; the checks draw on it and read it
    // back.
    surface.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN;
    CheckDXError(mDD->CreateSurface(&surface, &mPrimarySurface, nullptr), "CreateSurface (Primary)");
    // The test image matches the surface, so CopyPrimaryToTestImage reads the same 100 x 100 area.
    mTestImage.Create(kTestSurfaceSide, kTestSurfaceSide);
    // Asks for the hardware device only; a card without one fails here through the throw.
    CheckDXError(mD3D->CreateDevice(IID_IDirect3DHALDevice, mPrimarySurface, &mD3DDevice), "CreateDevice");

    uint32_t formats = 0;
    // The callback ORs each offered format's bit into `formats`; a format outside the table adds
    // 0.
    CheckDXError(mD3DDevice->EnumTextureFormats(
                     [](DDPIXELFORMAT* format, void* context) {
                         *static_cast<uint32_t*>(context) |= D3DInterface::GetDDPixelFormatBit(*format);
                         return D3DENUMRET_OK;
                     },
                     &formats),
                 "EnumTextureFormats");
    // Set before the texture description below reads it.
    gTestUse32BitTextures = (formats & kPixelFormatA8R8G8B8) != 0;
    if (!gTestUse32BitTextures) {
        if ((formats & kPixelFormatA4R4G4B4) == 0) {
            // Neither usable format is offered, so the failure stops the test before any texture
            // is made.
            Fail("A4R4G4B4 and A8R8G8B8 texture formats not supported.");
            return;
        }
        Warn("A8R8G8B8 texture format not supported.");
    }

    DDSURFACEDESC2 texture{};
    texture.dwSize = sizeof(texture);
    texture.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    texture.dwWidth = kTestTextureSide;
    texture.dwHeight = kTestTextureSide;
    texture.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    texture.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    texture.ddpfPixelFormat =
        D3DInterface::MakeDDPixelFormat(gTestUse32BitTextures ? kPixelFormatA8R8G8B8 : kPixelFormatA4R4G4B4);
    CheckDXError(mDD->CreateSurface(&texture, &mTextureSurface1, nullptr), "CreateSurface (TextureSurface1)");
    CheckDXError(mDD->CreateSurface(&texture, &mTextureSurface2, nullptr), "CreateSurface (TextureSurfacd2)");
}

void D3DTester::CheckVideoMemory()
{
    // The screen's size and depth come from the desktop's device context, which is released at
    // once.
    const HDC screen = GetDC(nullptr);
    const uint64_t width = static_cast<uint64_t>(GetDeviceCaps(screen, HORZRES));
    const uint64_t height = static_cast<uint64_t>(GetDeviceCaps(screen, VERTRES));
    const uint64_t bits = static_cast<uint64_t>(GetDeviceCaps(screen, BITSPIXEL));
    ReleaseDC(nullptr, screen);

    DDraw::DDSCAPS2 caps{};
    caps.dwCaps = DDraw::DDSCAPS_VIDEOMEMORY;
    DWORD total = 0;
    DWORD free = 0;
    // `total` is the card's whole video memory in bytes, not the free part.
    const HRESULT result = mDD->GetAvailableVidMem(&caps, &total, &free);
    if (FAILED(result)) {
        Warn("GetAvailableVidMem failed: " + GetDXErrorString(result));
        return;
    }
    // The screen's own memory counts too; the sum is taken wide, as a card near 4 GB
    // would carry it past 32 bits.
    const uint64_t megabytes = (bits / 8 * height * width + total) >> 20;
    // For example, 1024 x 768 at 32 bits is 3,145,728 bytes; with 64 MB total, (3,145,728 +
    // 67,108,864) >> 20 = 67 megabytes. Negative thresholds count as 0, so they never fail or
    // warn.
    if (megabytes < static_cast<uint64_t>(std::max(mMinVidMemory, 0)))
        Fail("Not enough video memory.");
    else if (megabytes < static_cast<uint64_t>(std::max(mRecVidMemory, 0)))
        Warn("Low video memory.");
}

// Finds the year the driver file was last written. Any failure leaves mDriverYear at the 0 that
// TestDevice set.
void D3DTester::ReadDriverYear()
{
    std::string path = mDriver;
    // A bare file name, with no slash of either kind, is taken to be in the system folder.
    if (path.find_first_of("/\\") == std::string::npos) {
        char folder[MAX_PATH] = {};
        const UINT length = GetSystemDirectoryA(folder, sizeof(folder));
        // GetSystemDirectoryA returns 0 on failure and the needed size when the buffer is too
        // small; in both cases the year stays unread.
        if (length == 0 || length >= sizeof(folder))
            return;
        path = AddTrailingSlash(folder) + path;
    }
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    FILETIME written{};
    SYSTEMTIME date{};
    // The year is the UTC one, since FileTimeToSystemTime applies no time zone.
    if (GetFileTime(file, nullptr, nullptr, &written) && FileTimeToSystemTime(&written, &date))
        mDriverYear = date.wYear;
    CloseHandle(file);
}

bool D3DTester::IsSupportedCard(const std::string& description) const
{
    // The refusing list is read first, so a card named in both lists is refused.
    if (std::FILE* const refused = std::fopen("vhwb.dat", "r")) {
        const bool listed = FileContains(refused, description);
        std::fclose(refused);
        if (listed)
            return false;
    }
    if (std::FILE* const accepted = std::fopen("vhw.dat", "r")) {
        const bool listed = FileContains(accepted, description);
        std::fclose(accepted);
        // When the accepting list exists, its answer is final: neither the driver year nor the
        // maker names are consulted.
        return listed;
    }
    // For example, a driver written in 2003 accepts any card, while one from 2000 passes only for
    // a description such as "RADEON 7000".
    if (mDriverYear >= kFirstCapableDriverYear)
        return true;
    for (const char* const name : kCapableCardNames) {
        if (Contains(description, name))
            return true;
    }
    return false;
}

bool D3DTester::FileContains(std::FILE* const file, const std::string& description)
{
    // Holds 3999 characters and the zero. A longer line is read in pieces, and each piece is tried
    // as its own entry.
    std::array<char, kListLineChars + 1> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), file) != nullptr) {
        const std::string entry = Trimmed(line.data());
        // Blank lines are skipped so they never match. The trimming also drops the newline that
        // fgets keeps.
        if (!entry.empty() && Contains(description, entry))
            return true;
    }
    return false;
}

bool D3DTester::ReadFromRegistry()
{
    // Set first so that each early return leaves the results marked new.
    mResultsNew = true;
    if (mRegKey == nullptr)
        return false;
    uint32_t version = 0;
    uint32_t minimum = 0;
    uint32_t recommended = 0;
    // A stored record is used only when the layout version and both thresholds match the current
    // ones. They are compared as unsigned, exactly as WriteToRegistry stores them.
    if (!ReadNumber("Version", &version) || version != kResultsVersion || !ReadNumber("MinVidMemory", &minimum) ||
        minimum != static_cast<uint32_t>(mMinVidMemory) || !ReadNumber("RecVidMemory", &recommended) ||
        recommended != static_cast<uint32_t>(mRecVidMemory))
        return false;
    DDraw::GUID stored{};
    DWORD size = sizeof(stored);
    // The GUID must come back at full size and byte for byte equal; another card makes the record
    // unfit.
    if (RegQueryValueExA(mRegKey, "DisplayGUID", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size) !=
            ERROR_SUCCESS ||
        size != sizeof(stored) || std::memcmp(&stored, &mDisplayGUID, sizeof(stored)) != 0)
        return false;
    // Both texts must be present; the stored failure and warning replace the current ones.
    if (!ReadText("FailureReason", &mFailureReason) || !ReadText("Warning", &mWarning))
        return false;
    mResultsNew = false;
    // A stored failure still returns false, so TestDevice tests the card again instead of keeping
    // it.
    return mFailureReason.empty();
}

void D3DTester::WriteToRegistry()
{
    if (mRegKey == nullptr)
        return;
    const auto writeNumber = [this](const char* name, const uint32_t value) {
        RegSetValueExA(mRegKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    };
    const auto writeText = [this](const char* name, const std::string& text) {
        // The size counts the terminating zero too.
        RegSetValueExA(mRegKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
    };
    writeNumber("Version", kResultsVersion);
    writeNumber("MinVidMemory", static_cast<uint32_t>(mMinVidMemory));
    writeNumber("RecVidMemory", static_cast<uint32_t>(mRecVidMemory));
    RegSetValueExA(mRegKey, "DisplayGUID", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&mDisplayGUID),
                   sizeof(mDisplayGUID));
    writeText("FailureReason", mFailureReason);
    writeText("Warning", mWarning);
}

bool D3DTester::ReadText(const char* const name, std::string* const text) const
{
    std::array<char, kTextBytes> buffer{};
    // A value longer than the buffer makes the query fail, and the text then counts as missing.
    DWORD size = kTextBytes;
    if (RegQueryValueExA(mRegKey, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
        ERROR_SUCCESS)
        return false;
    // Cut at the first zero within the returned size, so a stored terminator is not kept.
    text->assign(buffer.data(), strnlen(buffer.data(), size));
    return true;
}

bool D3DTester::ReadNumber(const char* const name, uint32_t* const value) const
{
    DWORD size = sizeof(*value);
    // The size check refuses a value of any other length stored under the same name.
    return RegQueryValueExA(mRegKey, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
               ERROR_SUCCESS &&
           size == sizeof(*value);
}

// Returns false so a caller can return it directly; a later failure replaces an earlier one.
bool D3DTester::Fail(const std::string& message)
{
    mFailureReason = message;
    return false;
}

// Returns true so a check with only a warning still passes; a later warning replaces an earlier
// one.
bool D3DTester::Warn(const std::string& message)
{
    mWarning = message;
    return true;
}

void D3DTester::CheckDXError(const HRESULT result, const char* const step)
{
    if (FAILED(result))
        throw TestException("DXError - " + std::string(step) + ": " + GetDXErrorString(result));
}

void D3DTester::Cleanup()
{
    // Each pointer is released at most once and then set to null, so Cleanup can run again, as the
    // destructor does after TestD3D.
    const auto release = [](auto*& object) {
        if (object != nullptr) {
            object->Release();
            object = nullptr;
        }
    };
    release(mDD);
    release(mD3D);
    release(mD3DDevice);
    release(mPrimarySurface);
    release(mTextureSurface1);
    release(mTextureSurface2);
    if (mRegKey != nullptr) {
        RegCloseKey(mRegKey);
        mRegKey = nullptr;
    }
    // After the object it made.
    if (mLibrary != nullptr) {
        FreeLibrary(mLibrary);
        mLibrary = nullptr;
    }
}

} // namespace Zest
