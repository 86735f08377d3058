#pragma once
// The 3D capability test, which decides whether the display may draw through Direct3D: the
// DirectDraw object, the video memory, the card against the optional card lists and the
// driver's age, then the Direct3D device. Its results (a failure that keeps 3D off, a
// warning that keeps it from being switched on by itself) are kept in the settings store
// under "Test3D" and reused while the card and the memory thresholds stay the same, and
// they pass through the demo stream so that a replay sees the recorded ones.

#include "framework/directx/D3DTestImage.h"
#include "platform/ddraw/D3D.h"
#include "platform/win32/Library.h"
#include "platform/win32/Registry.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace Zest {

class AppInterface;

// The test textures are A8R8G8B8; A4R4G4B4 when the device lacks that format.
extern bool gTestUse32BitTextures;

// The Direct3D 8 identity of the default adapter: its GUID, driver file and description;
// false without the library or the adapter.
bool GetD3D8AdapterInfo(DDraw::GUID& guid, std::string& driver, std::string& description);

class D3DTester {
public:
    // A failed DirectX step during the checks; its message becomes the failure.
    class TestException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    explicit D3DTester(AppInterface* app);
    virtual ~D3DTester();
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;

    // Video memory in megabytes that 3D needs and is recommended with.
    void SetVidMemoryConstraints(int32_t minMegabytes, int32_t recommendedMegabytes);
    // Runs the test (nothing while a demo plays back) and leaves its results in
    // mFailureReason, mWarning and mResultsNew; releases every object it made.
    void TestD3D(Win32::HWND window, DDraw::IDirectDraw7* directDraw);

    // Why 3D must not be used; empty when it may.
    std::string mFailureReason;
    // Why 3D should not be switched on by itself; empty when none.
    std::string mWarning;
    int32_t mMinVidMemory = 0;
    int32_t mRecVidMemory = 0;
    // The results come from a test run now, not from stored results.
    bool mResultsNew = false;
    // The year of the driver file's last change; 0 when it could not be read.
    int32_t mDriverYear = 0;
    // The adapter as the DirectDraw object names it.
    DDraw::GUID mDisplayGUID{};
    std::string mDriver;
    std::string mDescription;

    // The card rule: a card named in "vhwb.dat" (in the working folder) is refused; with
    // "vhw.dat" there, only a card it names is accepted; without it, a driver from 2002 on
    // or a card of a maker known to draw 3D well.
    bool IsSupportedCard(const std::string& description) const;

    // Throws "DXError - step: name" when the result is a failure.
    static void CheckDXError(Win32::HRESULT result, const char* step);

private:
    // The checks before the device is drawn with; false when the test ends there (the
    // stored results stand, or a failure was found).
    bool TestDevice(Win32::HWND window, DDraw::IDirectDraw7* directDraw);
    void CheckVideoMemory();
    void ReadDriverYear();
    // Whether a trimmed, non-empty line of the open list occurs in the description.
    static bool FileContains(std::FILE* file, const std::string& description);

    // Stored results without a failure: true. A failure stored, or results that do not fit
    // this card and these thresholds: false (and they are tested again).
    bool ReadFromRegistry();
    void WriteToRegistry();
    // A text value, cut at the length the store gave: its bytes are stored without a zero.
    bool ReadText(const char* name, std::string* text) const;
    bool ReadNumber(const char* name, uint32_t* value) const;

    // The device and the test texture of the rendering checks.
    void CreateTestDevice(Win32::HWND window);
    // The rendering checks, in order, until the first failure (D3DTesterBlending.cpp).
    bool TestBlending();
    bool TestAlphaBlend();
    bool TestAdditiveBlend();
    bool TestAlphaAddBlend();
    bool TestAlphaModulateBlend();
    bool TestClipProblem();
    struct BlendCheck;
    bool RunBlendCheck(const BlendCheck& check);
    // Clears the surface and sets the blend states; the scene stays open.
    void BeginBlendScene(DDraw::DWORD sourceBlend, const char* sourceStep, DDraw::DWORD destinationBlend,
                         const char* destinationStep);
    // Reads the test surface into mTestImage.
    void CopyPrimaryToTestImage();

    bool Fail(const std::string& message);
    bool Warn(const std::string& message);
    void Cleanup();

    AppInterface* const mApp;
    DDraw::IDirectDraw7* mDD = nullptr;
    DDraw::IDirect3D7* mD3D = nullptr;
    DDraw::IDirect3DDevice7* mD3DDevice = nullptr;
    // The 100 x 100 surface the checks draw on, and the test textures.
    DDraw::IDirectDrawSurface7* mPrimarySurface = nullptr;
    DDraw::IDirectDrawSurface7* mTextureSurface1 = nullptr;
    DDraw::IDirectDrawSurface7* mTextureSurface2 = nullptr;
    D3DTestImage mTestImage;
    Win32::HKEY mRegKey = nullptr;
    // The library the test loaded to make a DirectDraw object of its own.
    Win32::HMODULE mLibrary = nullptr;
    bool mWriteResults = false;
};

} // namespace Zest
