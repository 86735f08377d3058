// The 3D capability test on the DirectDraw stand-in and its software device: the results
// kept in the settings store and when they are reused, the video memory, the card rule, the
// rendering checks against the device's faults, and demo playback.

#include "framework/directx/D3DTester.h"
#include "platform/win32/Desktop.h"
#include "platform/win32/Registry.h"
#include "tests/platform/ddraw/StandInFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/PictureApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace Win32;
using Tests::Ref;

// Where the results are stored, under HKEY_CURRENT_USER; the middle part matches mRegistryKeyName
// set in SetUp, and Test3D is the subkey.
constexpr const char* kKey = "SOFTWARE\\TesterTestCompany\\TesterTest\\Test3D";
// The device fault the tests use to make the test fail: it draws translucent pictures
// opaque.
constexpr const char* kAlphaFailure = "Alpha blend Not Supported";

class D3DTesterTest : public Tests::StandInTest {
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        fs::create_directories(mFolder.File("config"));
        // The card lists vhw.dat and vhwb.dat are opened by relative name, so the temporary folder
        // is made the working folder; TearDown returns to the start folder.
        fs::current_path(mFolder.Path());
        mApp.mRegistryKeyName = "TesterTestCompany\\TesterTest\\";
        // 1024 x 768 at 32 bits is the 3 MB of screen memory the video memory test adds to the
        // card's.
        SetDesktopSize(1024, 768);
    }

    void TearDown() override
    {
        fs::current_path(mStartFolder);
        StandInTest::TearDown();
    }

    // Copies of the tester's results, kept after the tester itself is destroyed at the end of Run.
    struct Outcome {
        std::string mFailureReason;
        std::string mWarning;
        bool mResultsNew = false;
        int32_t mDriverYear = 0;
        std::string mDescription;
    };

    // A test with the application's thresholds, 6 and 14 megabytes, on the stand-in.
    Outcome Run()
    {
        // A fresh tester each run: only what it stored carries over into the next run.
        Zest::D3DTester tester(&mApp);
        // These thresholds are compared with MinVidMemory and RecVidMemory when stored results are
        // weighed for reuse.
        tester.SetVidMemoryConstraints(6, 14);
        Ref<DDraw::IDirectDraw7> directDraw = MakeDirectDraw();
        tester.TestD3D(mWindow, directDraw.get());
        return {tester.mFailureReason, tester.mWarning, tester.mResultsNew, tester.mDriverYear, tester.mDescription};
    }

    static std::string StoredText(const char* name)
    {
        HKEY key = nullptr;
        // A missing key reads as "(no key)" and a missing value as "(none)", so a run that stored
        // nothing can be told apart from one that stored an empty text.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return "(no key)";
        char text[256] = {};
        DWORD size = sizeof(text);
        const LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(key);
        // strnlen within the returned size stops at the first zero or at the value's end, so a
        // string stored without its closing zero reads the same.
        return result == ERROR_SUCCESS ? std::string(text, strnlen(text, size)) : "(none)";
    }

    static void Store(const char* name, const DWORD type, const void* data, const DWORD size)
    {
        HKEY key = nullptr;
        // Creates the key when missing, so results can be stored before any run.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Stored results without a failure, for this card and these thresholds, with the
    // warning stored without its closing zero.
    void StoreCleanResults(const DWORD minimum, const DWORD recommended, const GUID& card)
    {
        const DWORD version = 2;
        Store("Version", REG_DWORD, &version, 4);
        Store("MinVidMemory", REG_DWORD, &minimum, 4);
        Store("RecVidMemory", REG_DWORD, &recommended, 4);
        Store("DisplayGUID", REG_BINARY, &card, sizeof(card));
        // One byte: the empty text with only its closing zero.
        Store("FailureReason", REG_SZ, "", 1);
        // The 14 characters of the text, with no zero after them.
        Store("Warning", REG_SZ, "stored warning", 14);
    }

    // Clean results would be reused by the next run.
    static void ForgetResults()
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        // Without a Version value the stored results are not taken, and the next case tests the
        // device again and stores new results.
        RegDeleteValueA(key, "Version");
        RegCloseKey(key);
    }

    GUID StandInCard()
    {
        // The card's identifier, stored as DisplayGUID so the stored results match this card.
        Ref<DDraw::IDirectDraw7> directDraw = MakeDirectDraw();
        DDraw::DDDEVICEIDENTIFIER2 identifier{};
        EXPECT_EQ(directDraw->GetDeviceIdentifier(&identifier, 0), DDraw::DD_OK);
        return identifier.guidDeviceIdentifier;
    }

    const fs::path mStartFolder = fs::current_path();
    Tests::TemporaryFolder mFolder;
    const Tests::ScopedEnvironment mConfig{"XDG_CONFIG_HOME", mFolder.File("config").c_str()};
    Tools::PictureApp mApp;
};

TEST_F(D3DTesterTest, AFailureIsStoredAndTestedAgainAtTheNextStartAsNotNew)
{
    mControls->blendFault = DDraw::StandInControls::BlendFault::ignoresSourceAlpha;
    // The fault makes the rendering check fail on the first run.
    const Outcome first = Run();
    EXPECT_EQ(first.mFailureReason, kAlphaFailure);
    EXPECT_EQ(first.mWarning, "");
    EXPECT_TRUE(first.mResultsNew);
    EXPECT_GE(first.mDriverYear, 2002) << "the driver's date was not read";
    EXPECT_EQ(StoredText("FailureReason"), first.mFailureReason);

    // A stored failure is not reused: the device is tested again, but the results are reported as
    // not new.
    const Outcome second = Run();
    EXPECT_EQ(second.mFailureReason, first.mFailureReason);
    EXPECT_FALSE(second.mResultsNew);

    // Tested again, a mended device passes and its clean results are stored.
    mControls->blendFault = DDraw::StandInControls::BlendFault::none;
    // The fault is gone, so the retest passes; the results are still not new because results were
    // already stored.
    const Outcome third = Run();
    EXPECT_EQ(third.mFailureReason, "");
    EXPECT_FALSE(third.mResultsNew);
    EXPECT_EQ(StoredText("FailureReason"), "");
}

// Stored results without a failure stand while the card and thresholds are the same; the
// test goes no further (the device's fault would be a failure).
TEST_F(D3DTesterTest, CleanStoredResultsAreReusedOnlyForTheSameCardAndThresholds)
{
    struct Case {
        const char* name;
        DWORD minimum;
        DWORD recommended;
        bool otherCard;
        bool reused;
    };
    const Case cases[] = {
        {"the same card and thresholds", 6, 14, false, true},
        {"another minimum", 5, 14, false, false},
        {"another recommendation", 6, 16, false, false},
        {"another card", 6, 14, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GUID card = StandInCard();
        // Flipping one bit of the identifier makes it another card's.
        if (c.otherCard)
            card.Data1 ^= 1;
        StoreCleanResults(c.minimum, c.recommended, card);
        // With the fault a real test would fail, so an empty failure reason shows the stored
        // results were reused.
        mControls->blendFault = DDraw::StandInControls::BlendFault::ignoresSourceAlpha;
        const Outcome tester = Run();
        if (c.reused) {
            EXPECT_EQ(tester.mFailureReason, "");
            // The warning comes back from the store intact, although it was stored without a
            // closing zero.
            EXPECT_EQ(tester.mWarning, "stored warning");
            EXPECT_FALSE(tester.mResultsNew);
        } else {
            EXPECT_EQ(tester.mFailureReason, kAlphaFailure);
            EXPECT_EQ(tester.mWarning, "") << "a stored warning survived results that did not fit";
            EXPECT_TRUE(tester.mResultsNew) << "results of another card or thresholds were taken as these";
        }
    }
}

// The screen's memory counts with the card's; 1024 x 768 at 32 bits is 3 MB.
TEST_F(D3DTesterTest, VideoMemoryBelowTheThresholdsFailsOrWarns)
{
    struct Case {
        const char* name;
        DWORD total;
        std::string failure;
        std::string warning;
    };
    const Case cases[] = {
        {"2 MB and the screen's 3", 2u << 20, "Not enough video memory.", ""},
        {"10 MB and the screen's 3", 10u << 20, "", "Low video memory."},
        {"nearly 4 GB, whose sum passes 32 bits", 0xFFF00000u, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mControls->totalVideoMemory = c.total;
        const Outcome tester = Run();
        EXPECT_EQ(tester.mFailureReason, c.failure);
        EXPECT_EQ(tester.mWarning, c.warning);
        EXPECT_EQ(StoredText("FailureReason"), tester.mFailureReason) << "the results were not stored";
        // Removes the stored Version so the next case runs the test again.
        ForgetResults();
    }

    mControls->totalVideoMemory = 64u << 20;
    // When the memory query fails, the run warns with the call and error name instead of failing.
    mControls->failures.push_back({"IDirectDraw7::GetAvailableVidMem", 0, DDraw::DDERR_NODIRECTDRAWHW});
    const Outcome tester = Run();
    EXPECT_EQ(tester.mWarning, "GetAvailableVidMem failed: DDERR_NODIRECTDRAWHW");
}

TEST_F(D3DTesterTest, CardListsAndTheDriversAgeDecideTheCardRule)
{
    struct Case {
        const char* name;
        const char* refused;  // vhwb.dat, null: none
        const char* accepted; // vhw.dat, null: none
        int32_t driverYear;
        const char* description;
        bool supported;
    };
    // The cases show names matched without regard to case and to blanks or tabs around them, as
    // parts of the description; the refused list winning over the accepted one; an accepted list
    // refusing cards it lacks; and without lists, drivers from 2002 accepted, older ones only for
    // a description containing "ati " with its blank, or RADEON.
    const Case cases[] = {
        {"refused although also accepted", "  Fast Card \n", "fast card\n", 2005, "The FAST CARD 3000", false},
        {"not on the accepted list", nullptr, "other card\n\n", 2005, "Fast Card", false},
        {"on the accepted list", "slow card\n", "\tfast\t\n", 1999, "Fast Card", true},
        {"no lists, a new driver", nullptr, nullptr, 2002, "Unknown", true},
        {"no lists, an old driver of a known maker", nullptr, nullptr, 2001, "My ATI Rage", true},
        {"no lists, an old driver by name alone", nullptr, nullptr, 1998, "RADEON 7000", true},
        {"no lists, an old driver of another maker", nullptr, nullptr, 2001, "Another Card", false},
        {"'ati' without its blank is no maker", nullptr, nullptr, 2001, "Cinematic", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are removed each case so none carries over from the previous one.
        fs::remove("vhwb.dat");
        fs::remove("vhw.dat");
        if (c.refused != nullptr)
            mFolder.Write("vhwb.dat", c.refused);
        if (c.accepted != nullptr)
            mFolder.Write("vhw.dat", c.accepted);
        Zest::D3DTester tester(&mApp);
        // The driver year is set directly, since IsSupportedCard is called without a run.
        tester.mDriverYear = c.driverYear;
        EXPECT_EQ(tester.IsSupportedCard(c.description), c.supported);
    }

    // In a run, a refused card is a warning; the test goes on.
    fs::remove("vhw.dat");
    // The list names the device's description, so the run finds the card refused.
    mFolder.Write("vhwb.dat", "software display\n");
    const Outcome tester = Run();
    EXPECT_EQ(tester.mWarning, "Unsupported video card: " + tester.mDescription);
    EXPECT_EQ(tester.mFailureReason, "");
}

// The rendering checks tell each kind of faulty device apart; the first failure ends them,
// and of the warnings the last stands.
TEST_F(D3DTesterTest, EachFaultyDeviceGivesItsText)
{
    using Fault = DDraw::StandInControls::BlendFault;
    struct Case {
        const char* name;
        Fault blend;
        bool uneven;
        bool shifted;
        DDraw::DWORD formats;
        DDraw::DWORD desktopBits;
        const char* failingMethod;
        std::string failure;
        std::string warning;
    };
    // Formats 3 gives both texture formats, 2 only the 16-bit one and 0 none, as the case names
    // have them.
    const Case cases[] = {
        {"a sound device", Fault::none, false, false, 3, 32, nullptr, "", ""},
        {"a sound device on a 16-bit desktop", Fault::none, false, false, 3, 16, nullptr, "", ""},
        {"source alpha ignored", Fault::ignoresSourceAlpha, false, false, 3, 32, nullptr, kAlphaFailure, ""},
        {"no additive blend", Fault::noAdditive, false, false, 3, 32, nullptr, "Additive blend not supported.", ""},
        {"no alpha-scaled addition", Fault::noAlphaAdditive, false, false, 3, 32, nullptr,
         "AlphaAdd blend not supported.", ""},
        {"no diffuse alpha", Fault::noDiffuseAlpha, false, false, 3, 32, nullptr,
         "AlphaModulated blend not supported.", ""},
        {"results varying a little", Fault::none, true, false, 3, 32, nullptr, "",
         "AlphaModulated blend test not uniform."},
        {"a shift where the surface cuts the picture", Fault::none, false, true, 3, 32, nullptr, "",
         "Clip problem detected."},
        {"16-bit textures only", Fault::none, false, false, 2, 32, nullptr, "",
         "A8R8G8B8 texture format not supported."},
        {"no texture format", Fault::none, false, false, 0, 32, nullptr,
         "A4R4G4B4 and A8R8G8B8 texture formats not supported.", ""},
        {"no device", Fault::none, false, false, 3, 32, "IDirect3D7::CreateDevice", "DXError - CreateDevice: DDERR_NODIRECTDRAWHW",
         ""},
        {"a draw failing", Fault::none, false, false, 3, 32, "IDirect3DDevice7::DrawPrimitive",
         "DXError - DrawPrimitive: DDERR_NODIRECTDRAWHW", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every control is reset so faults from the previous case do not carry over.
        mControls->Reset();
        mControls->blendFault = c.blend;
        mControls->unevenBlend = c.uneven;
        mControls->shiftsClippedPrimitives = c.shifted;
        mControls->textureFormats = c.formats;
        mControls->desktopBits = c.desktopBits;
        if (c.desktopBits == 16) {
            // Colour masks for a 16-bit desktop with 5 bits of red, 6 of green and 5 of blue.
            mControls->redMask = 0xF800;
            mControls->greenMask = 0x07E0;
            mControls->blueMask = 0x001F;
        }
        if (c.failingMethod != nullptr)
            mControls->failures.push_back({c.failingMethod, 0, DDraw::DDERR_NODIRECTDRAWHW});
        const Outcome tester = Run();
        EXPECT_EQ(tester.mFailureReason, c.failure);
        EXPECT_EQ(tester.mWarning, c.warning);
        // Each case is new because ForgetResults removed the previous case's Version.
        EXPECT_TRUE(tester.mResultsNew);
        EXPECT_EQ(StoredText("FailureReason"), c.failure);
        ForgetResults();
    }
}

// A replay asks nothing of DirectDraw or the store.
TEST_F(D3DTesterTest, DemoPlaybackMakesNoDirectXCallAndStoresNothing)
{
    mApp.mPlayingDemo = true;
    // GetDeviceIdentifier is made to fail, so any DirectX call during the replay would show as a
    // failure.
    mControls->failures.push_back({"IDirectDraw7::GetDeviceIdentifier", 0, DDraw::DDERR_NODIRECTDRAWHW});
    const Outcome tester = Run();
    EXPECT_EQ(tester.mFailureReason, "");
    // The key is never created, so nothing was stored.
    EXPECT_EQ(StoredText("FailureReason"), "(no key)");
}

} // namespace
