// Start-up and shutdown of the application: Init, the main window and its display, the
// single-instance handshake, Start around the main loop, Shutdown and the crash hooks.

#include "framework/app/ZestAppBase.h"

#include "framework/app/CrashReporter.h"
#include "framework/app/common/Debug.h"
#include "framework/app/common/FileHelpers.h"
#include "framework/app/common/HandCursors.h"
#include "framework/app/common/MainThread.h"
#include "framework/app/common/MTRand.h"
#include "framework/app/common/PathHelpers.h"
#include "framework/app/common/RuntimeRandom.h"
#include "framework/app/common/StringHelpers.h"
#include "framework/directx/D3DTester.h"
#include "framework/directx/DDImage.h"
#include "framework/directx/DDInterface.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/PakInterface.h"
#include "framework/resources/manager/ResourceManager.h"
#include "framework/sound/BassMusicInterface.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/FModMusicInterface.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Exceptions.h"
#include "platform/win32/Files.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Library.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Process.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/SystemLibraries.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Window.h"

#include <algorithm>

namespace Zest {
namespace {

// Class name of the visible main window.
const char* const kMainWindowClass = "MainWindow";
// Class name of the hidden window that the music interface is given.
const char* const kHiddenWindowClass = "InvisWindow";

using SHGetFolderPathFunction = Win32::HRESULT (*)(Win32::HWND, int, Win32::HANDLE, Win32::DWORD, char*);

// Loads the library and finds its folder lookup; null (and no module) when either fails.
SHGetFolderPathFunction LoadSHGetFolderPath(const char* libraryName, Win32::HMODULE* module)
{
    *module = Win32::LoadLibraryA(libraryName);
    // A library that fails to load leaves the module handle null.
    if (*module == nullptr)
        return nullptr;
    auto function = reinterpret_cast<SHGetFolderPathFunction>(Win32::GetProcAddress(*module, "SHGetFolderPathA"));
    // When the function is missing, the library is freed again, so a caller never has to free a
    // module that returned no function.
    if (function == nullptr) {
        Win32::FreeLibrary(*module);
        *module = nullptr;
    }
    return function;
}

} // namespace

void ZestAppBase::Init()
{
    // The main thread is recorded before anything else, because Shutdown compares threads against
    // it.
    SetMainThreadId(Win32::GetCurrentThreadId());
    if (mShutDown)
        return;

    // Without both the display and sound libraries loaded, the program shows a message and exits
    // with code 1.
    if (mDDrawModule == nullptr || mDSoundModule == nullptr) {
        Win32::MessageBoxA(nullptr,
                           GetString("APP_REQUIRES_DIRECTX",
                                     "This application requires DirectX to run.  You can get DirectX at "
                                     "the folder the program was installed in: installing the program again "
                                     "puts its display and sound libraries (ddraw.so, dsound.so) back.")
                               .c_str(),
                           GetString("YOU_NEED_DIRECTX", "You need DirectX").c_str(), Win32::MB_ICONERROR);
        TerminateApp(1);
    }

    OnInitStarted();
    // Settings are read early, before the command line is parsed.
    LoadSettings();

    if (IsVistaOrLater()) {
        Win32::HMODULE shellModule = nullptr;
        // shell32 is tried first and shfolder second. Both use the same module slot.
        SHGetFolderPathFunction getFolderPath = LoadSHGetFolderPath("shell32.dll", &shellModule);
        if (getFolderPath == nullptr)
            getFolderPath = LoadSHGetFolderPath("shfolder.dll", &shellModule);
        if (getFolderPath != nullptr) {
            char folder[Win32::MAX_PATH] = {};
            if (getFolderPath(nullptr, Win32::CSIDL_COMMON_APPDATA, nullptr, 0, folder) == Win32::S_OK) {
                // The folder's trailing slash is dropped before the company and product names are
                // added. A folder F becomes F\company\product\.
                SetAppDataFolder(RemoveTrailingSlash(folder) + "\\" + mDataFolderCompany + "\\" + mProductName +
                                 "\\");
                mDemoFileName = InAppDataFolder(mDemoFileName);
            }
            // The library is freed once the single lookup is done.
            Win32::FreeLibrary(shellModule);
        }
    }

    // Before the command line, which may ask for a crash.
    KeepCrashInfoReady();
    if (!mCommandLineParsed)
        ParseCommandLine();
    // A screen saver may run beside another copy, so the single-instance rule is lifted.
    if (mScreenSaverMode)
        mSingleInstance = false;

    // The hook is asked first. Only when it returns false is the working directory changed here.
    if (!ChangeDirectoryHook(mStartFolder))
        Win32::SetCurrentDirectoryA(mStartFolder.c_str());
    if (gPakInterface != nullptr)
        gPakInterface->AddPakFile("main.pak");

    mNotifyMessage = Win32::RegisterWindowMessageA((mProductName + "Notify").c_str());
    // The mutex is named after the product. If it already exists, another copy is running.
    mMutex = Win32::CreateMutexA(nullptr, 1, (mProductName + "Mutex").c_str());
    // With single instance on, ActivateRunningCopy never returns.
    if (mMutex != nullptr && Win32::GetLastError() == Win32::ERROR_ALREADY_EXISTS)
        ActivateRunningCopy();

    // One seed for both generators; a demo to play replaces it by the recorded one.
    mRandomSeed = Win32::GetTickCount();
    // Both generators get the same seed.
    SeedRandom(mRandomSeed);
    SRand(mRandomSeed);
    if (mPlayingDemo) {
        std::string error;
        if (!LoadDemoFile(error)) {
            mPlayingDemo = false;
            ShowErrorPopup(error);
            // The demo that was asked for cannot be played: a failed start.
            TerminateApp(1);
        }
    }

    Win32::WNDCLASSA windowClass{};
    // Only the main window receives double clicks.
    windowClass.style = Win32::CS_DBLCLKS;
    windowClass.lpfnWndProc = &ZestAppBase::WindowProc;
    windowClass.hIcon = Win32::LoadIconA(nullptr, "IDI_MAIN_ICON");
    windowClass.lpszClassName = kMainWindowClass;
    // Both classes share WindowProc. The hidden one is registered with no icon and no double-click
    // style.
    Win32::RegisterClassA(&windowClass);
    windowClass.style = 0;
    windowClass.hIcon = nullptr;
    windowClass.lpszClassName = kHiddenWindowClass;
    Win32::RegisterClassA(&windowClass);
    mHiddenWindow = Win32::CreateWindowExA(0, kHiddenWindowClass, mWindowTitle.c_str(), 0, 0, 0, 0, 0, nullptr,
                                           nullptr, nullptr, nullptr);
    // The window keeps this object's address, which is how WindowProc finds the application.
    Win32::SetWindowLongPtrA(mHiddenWindow, Win32::GWL_USERDATA, reinterpret_cast<Win32::LONG_PTR>(this));

    mHandCursor = CreateHandCursor();
    mDragCursor = CreateDragCursor();

    OnBeforeWindowCreated();
    // The mouse covers the full logical size until InitDisplay sets the real rectangles.
    mWidgetManager->SetMouseRects(Rect(0, 0, mWidth, mHeight), Rect(0, 0, mWidth, mHeight));

    // A window that would fill the screen is made full screen instead, and this is marked as
    // forced. For example, 800×600 on an 800×600 desktop becomes full screen.
    if (mWindowed && (mWidth >= Win32::GetSystemMetrics(Win32::SM_CXSCREEN) ||
                      mHeight >= Win32::GetSystemMetrics(Win32::SM_CYSCREEN))) {
        mWindowed = false;
        mFullScreenForced = true;
    }
    CreateMainWindow();
    // The replay runs in the recorded mode and at the recorded refresh rate.
    if (mPlayingDemo)
        ReadDemoDisplayMode();

    if (mSoundManager == nullptr)
        mSoundManager = new DSoundManager(mNoSound ? nullptr : mMainWindow, mUseFmod);
    // The volumes are sent again once the devices exist, so a mute loaded from settings takes
    // effect.
    SetSfxVolume(mSfxVolume);
    mMusic = MakeMusicInterface(mHiddenWindow);
    SetMusicVolume(mMusicVolume);

    if (mScreenSaverMode)
        SetCursor(11);
    OnInitFinished();
    // The crash information is refreshed again after the flag is set.
    mInitialized = true;
    KeepCrashInfoReady();
}

MusicInterface* ZestAppBase::MakeMusicInterface(Win32::HWND window)
{
    // With sound off, the base MusicInterface is used.
    if (mNoSound)
        return new MusicInterface;
    if (mUseFmod)
        return new FModMusicInterface();
    return new BassMusicInterface(window);
}

void ZestAppBase::PlaceWindowedMainWindow(const uint32_t style)
{
    Win32::RECT outer{0, 0, mWidth, mHeight};
    // The client size is grown by the frame and caption to give the outer size.
    Win32::AdjustWindowRect(&outer, style, 0);
    const int outerWidth = outer.right - outer.left;
    const int outerHeight = outer.bottom - outer.top;
    Win32::RECT workArea{};
    Win32::SystemParametersInfoA(Win32::SPI_GETWORKAREA, 0, &workArea, 0);

    int x = 64;
    int y = 64;
    // A preferred position of -1 means none is saved. Otherwise the window is kept 4 pixels inside
    // the work area. For example, with a work area 1024 wide, an outer width of 816 and a
    // preferred x of 300: 300 + 816 ≥ 1020, so x = 1020 − 816 = 204.
    if (mPreferredX != -1) {
        x = std::max(mPreferredX, static_cast<int32_t>(workArea.left + 4));
        y = std::max(mPreferredY, static_cast<int32_t>(workArea.top + 4));
        if (x + outerWidth >= workArea.right - 4)
            x = workArea.right - 4 - outerWidth;
        if (y + outerHeight >= workArea.bottom - 4)
            y = workArea.bottom - 4 - outerHeight;
    }
    mMainWindow = Win32::CreateWindowExA(0, kMainWindowClass, mWindowTitle.c_str(), style, x, y, outerWidth,
                                         outerHeight, nullptr, nullptr, nullptr, nullptr);
    // A window with no saved position is centred across and placed 0.382 of the free height down.
    // For example, 200 free pixels gives y = top + 76. It is moved without repainting.
    if (mPreferredX == -1 && mMainWindow != nullptr) {
        const int freeWidth = (workArea.right - workArea.left) - outerWidth;
        const int freeHeight = (workArea.bottom - workArea.top) - outerHeight;
        x = workArea.left + freeWidth / 2;
        y = workArea.top + static_cast<int>(freeHeight * 0.382);
        Win32::MoveWindow(mMainWindow, x, y, outerWidth, outerHeight, 0);
    }
}

void ZestAppBase::CreateMainWindow()
{
    if (mMainWindow != nullptr) {
        // The old window's link to this object is cleared before it is destroyed. Messages sent
        // during destruction then do not reach the application.
        Win32::SetWindowLongPtrA(mMainWindow, Win32::GWL_USERDATA, 0);
        Win32::DestroyWindow(mMainWindow);
        mMainWindow = nullptr;
        mWidgetManager->mScreenImage = nullptr;
    }

    // A replay always runs in a window. Full screen is a topmost popup at the logical size.
    if (!mPlayingDemo && !mWindowed) {
        mMainWindow = Win32::CreateWindowExA(Win32::WS_EX_TOPMOST, kMainWindowClass, mWindowTitle.c_str(),
                                             Win32::WS_POPUP | Win32::WS_VISIBLE, 0, 0, mWidth, mHeight, nullptr,
                                             nullptr, nullptr, nullptr);
        mWindowIsWindowed = false;
    } else {
        uint32_t style = Win32::WS_POPUP | Win32::WS_CLIPCHILDREN | Win32::WS_CAPTION | Win32::WS_SYSMENU |
                         Win32::WS_MINIMIZEBOX;
        if (mAllowMaximize)
            style |= Win32::WS_MAXIMIZEBOX;
        PlaceWindowedMainWindow(style);
        mWindowIsWindowed = true;
    }
    Win32::SetWindowLongPtrA(mMainWindow, Win32::GWL_USERDATA, reinterpret_cast<Win32::LONG_PTR>(this));
    Win32::SetDisplayLostHandler(&ZestAppBase::StoreOnDisplayLost, this);

    // The display object is made only once.
    if (mDisplay == nullptr) {
        mDisplay = new DDInterface(this);
        bool is3D = false;
        // If a stored 3D choice exists, automatic enabling is turned off in favour of a test, and
        // a stored "on" also asks for the test.
        if (ReadRegBoolean("Is3D", &is3D)) {
            if (mAutoEnable3D) {
                mAutoEnable3D = false;
                mTest3D = true;
            }
            if (is3D)
                mTest3D = true;
            mDisplay->mIs3D = is3D;
        }
    }

    const int result = InitDisplay();
    // New tester results replace the stored choice.
    if (mDisplay->mD3DTester != nullptr && mDisplay->mD3DTester->mResultsNew)
        EraseRegValue("Is3D");

    // In windowed mode with a bad colour depth, the program tries full screen unless windowed mode
    // was forced. If both were forced, it exits.
    if (mWindowed && result == DDInterface::RESULT_INVALID_COLORDEPTH) {
        if (mWindowedForced) {
            ShowErrorPopup(GetString("PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."));
            TerminateApp(1);
        }
        mFullScreenForced = true;
        SetWindowedMode(false);
        return;
    }
    // Failing to get exclusive access or to change the display mode in full screen leads to a
    // windowed attempt.
    if (!mWindowed && (result == DDInterface::RESULT_EXCLUSIVE_FAIL || result == DDInterface::RESULT_DISPCHANGE_FAIL)) {
        if (mFullScreenForced) {
            // Neither mode can be had.
            ShowErrorPopup(GetString("PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."));
            TerminateApp(1);
        }
        mWindowedForced = true;
        // Makes the window and the display again, windowed, and finishes the set-up there.
        SetWindowedMode(true);
        return;
    }
    if (result != DDInterface::RESULT_OK) {
        // Any failure other than a 3D one, with 3D off, ends the program.
        if (result != DDInterface::RESULT_3D_FAIL && !Is3DEnabled()) {
            ShowErrorPopup(GetString("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") +
                           DDInterface::ResultToString(result) + " " + mDisplay->mErrorString);
            TerminateApp(1);
        }
        // Without 3D the display is made again; a failure there ends the program, so coming
        // back means it works, and the window still needs its state and timer below.
        Set3DEnabled(false, true);
    }

    // The old activation state is kept so that UpdateActiveState runs only on a change or after a
    // minimize.
    const bool hadActivation = mHasActivation;
    mHasActivation = Win32::GetActiveWindow() == mMainWindow;
    mSizeMinimized = false;
    if (mMinimized) {
        // Undoes the automatic mute that was applied while the window was inactive.
        if (mMuteWhenInactive)
            Unmute(true);
        mMinimized = false;
        UpdateActiveState();
    } else if (mHasActivation != hadActivation) {
        UpdateActiveState();
    }
    RebuildImageData();
    mWidgetManager->mScreenImage = mDisplay->GetScreenImage();
    mWidgetManager->MarkAllDirty();
    // The window timer fires every frame time.
    Win32::SetTimer(mMainWindow, kTimerId, static_cast<Win32::UINT>(mFrameTime), nullptr);
}

int ZestAppBase::InitDisplay()
{
    OnBeforeDisplayInit();
    // Images let go of their native data before the display's Init, and RebuildImageData restores
    // it afterwards.
    ReleaseImageExtraData();
    const int result = mDisplay->Init(mMainWindow, mWindowIsWindowed);
    // The refresh rate is synced even when Init fails.
    SyncRefreshRate();
    if (result == DDInterface::RESULT_OK) {
        // The display is centred in the logical area. For example, a logical width of 800 with a
        // display width of 640 gives x = 80.
        mScreenBounds = Rect((mWidth - mDisplay->mWidth) / 2, (mHeight - mDisplay->mHeight) / 2, mDisplay->mWidth,
                             mDisplay->mHeight);
        mWidgetManager->SetMouseRects(mScreenBounds, mDisplay->mPresentationRect);
        OnDisplayInitialized();
    }
    return result;
}

void ZestAppBase::Start()
{
    if (mShutDown)
        return;
    StartCursorThread();
    if (mStartLoadingThread)
        StartLoadingThread();

    Win32::ShowWindow(mMainWindow, Win32::SW_SHOWNORMAL);
    Win32::SetFocus(mMainWindow);
    // The 1 ms timer resolution is paired with timeEndPeriod once the loop ends.
    Win32::timeBeginPeriod(1);

    const uint32_t startTime = Win32::timeGetTime();
    mInMainLoop = true;
    mDisplayResetTick = startTime;
    mLastInputTick = startTime;
    mLastTimerTick = startTime;

    RunMainLoop();

    // Deferred widgets are deleted first. The loading thread is then waited for before statistics
    // and settings are written.
    DeleteDeferredWidgets();
    mInMainLoop = false;
    WaitForLoadingThread();
    WriteRunStatistics(startTime);

    Win32::timeEndPeriod(1);
    OnMainLoopFinished();
    SaveSettings();
}

void ZestAppBase::WriteRunStatistics(const uint32_t startTime)
{
    OutputDebug("Seconds       = %g\r\n", (Win32::timeGetTime() - startTime) / 1000.0);
    OutputDebug("Sleep Count   = %d\r\n", mSleepCount);
    OutputDebug("Update Count  = %d\r\n", mFixedUpdateCount);
    OutputDebug("Draw Count    = %d\r\n", mPresentCount.load());
    OutputDebug("Draw Time     = %d\r\n", mTotalDrawTime);
    OutputDebug("Screen Blt    = %d\r\n", mLastPresentDuration);
    if (mTotalDrawTime + mLastPresentDuration > 0)
        OutputDebug("Avg FPS       = %d\r\n", mPresentCount.load() * 1000 / (mTotalDrawTime + mLastPresentDuration));
}

void ZestAppBase::ActivateRunningCopy()
{
    if (!mSingleInstance)
        return;
    // The broadcast carries wParam 0, which is the only value OnNotifyMessage acts on.
    if (mNotifyMessage != 0)
        Win32::PostMessageA(Win32::HWND_BROADCAST, mNotifyMessage, 0, 0);
    // Handing over to the running copy is a success.
    TerminateApp(0);
}

void ZestAppBase::OnNotifyMessage(const uint32_t wParam, uint32_t)
{
    // Only a notice with wParam 0, received once a main window exists, restores the window and
    // brings it forward.
    if (wParam != 0 || mMainWindow == nullptr)
        return;
    if (Win32::IsIconic(mMainWindow))
        Win32::ShowWindow(mMainWindow, Win32::SW_RESTORE);
    Win32::SetForegroundWindow(mMainWindow);
}

void ZestAppBase::Shutdown()
{
    // Other threads only ask for a shutdown. The work runs on the main thread.
    if (!IsMainThread()) {
        mShutdownRequested = true;
        return;
    }
    // The exchange makes the rest run at most once.
    if (mShutDown.exchange(true))
        return;
    mExitNestedLoops = true;
    OnShutdown();
    if (mPlayingDemo) {
        SetMusicVolume(mKeptMusicVolume);
        SetSfxVolume(mKeptSfxVolume);
    }
    // The loop first waits for the cursor thread to clear its flag, then joins and closes its
    // handle.
    while (mCursorThreadRunning)
        Win32::Sleep(10);
    if (mCursorThread != nullptr) {
        Win32::WaitForSingleObject(mCursorThread, Win32::INFINITE);
        Win32::CloseHandle(mCursorThread);
        mCursorThread = nullptr;
    }
    if (mMusic != nullptr)
        mMusic->StopAllMusic();
    // Full screen mode restores the desktop's display mode.
    if (!mWindowIsWindowed && mDisplay != nullptr && mDisplay->mDD7 != nullptr)
        mDisplay->mDD7->RestoreDisplayMode();
    if (mMainWindow != nullptr)
        Win32::ShowWindow(mMainWindow, Win32::SW_HIDE);
    // Settings are saved only if they were loaded, so defaults never overwrite stored values.
    if (mSettingsLoaded)
        SaveSettings();
    ImageLib::FreeJPEG2000Codec();
}

void ZestAppBase::StoreOnDisplayLost(void* const context)
{
    auto* const app = static_cast<ZestAppBase*>(context);
    // A close under way has stored, or is storing, already. Once shut down, a failure is
    // written to the error log rather than shown: nothing can be shown any more.
    if (!app->mShutDown.exchange(true))
        app->OnShutdown();
    // A close writes the settings after its last calls to the display, one of which may be
    // the call that found it gone: they are written here whatever the close has done. A
    // second write stores the same values.
    if (app->mSettingsLoaded)
        app->SaveSettings();
}

// Ends the process at once with the given code, so callers never continue past it.
void ZestAppBase::TerminateApp(const int code) { Win32::ExitProcess(static_cast<Win32::UINT>(code)); }

void ZestAppBase::ReportResourceError(const bool exit)
{
    ShowErrorPopup(mResourceManager->GetErrorText());
    // The program cannot go on without its resources: a failed run.
    if (exit)
        TerminateApp(1);
}

void ZestAppBase::PrepareForCrashReport()
{
    // Before the report, music is silenced, the window is hidden, and the cursor is reapplied in
    // its crashed state.
    SetMusicVolume(0);
    if (mMainWindow != nullptr)
        Win32::ShowWindow(mMainWindow, Win32::SW_HIDE);
    mCrashed = true;
    ApplyCursor();
}

void ZestAppBase::KeepCrashInfoReady()
{
    // The demo saved after a crash cannot make its folder: it is made now.
    if (mRecordingDemo)
        CreateDirectories(GetFileDir(mDemoFileName));
    // Libraries loaded since (the display's and the sound's own) get their names.
    Win32::RefreshModuleTable();
    // The report text is gathered now, so a crash only has to hand it over.
    CrashAppText text;
    text.mSystemLines = CrashReporter::GetSystemInfo(this);
    text.mAppText = GetCrashInfoText();
    text.mSecondsLoaded = (Win32::GetTickCount() - mStartTick) / 1000;
    text.mProductName = mProductName;
    text.mProductVersion = mProductVersion;
    text.mAttachmentPath = GetCrashAttachment();
    CrashReporter::SetApplicationText(text);
}

std::string ZestAppBase::GetCrashInfoText()
{
    const uint32_t seconds = (Win32::GetTickCount() - mStartTick) / 1000;
    // The load time is shown as hours:minutes:seconds. For example, 3725 seconds reads 01:02:05.
    // The thread id is shown in hex.
    return "Product: " + mProductName + "\r\n" + "Version: " + mProductVersion + "\r\n" + "Time Loaded: " +
           FormatString("%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60) +
           "\r\nFullscreen: " + (mWindowed ? "No" : "Yes") + "\r\nPrimary ThreadId: " +
           FormatString("%X", GetMainThreadId()) + "\r\n";
}

} // namespace Zest
