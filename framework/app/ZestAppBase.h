#pragma once
// The application object: one per process. It owns the main window and a hidden second
// window, the display, the widget manager that roots the widget tree and the music, and
// runs start-up, the main loop with its fixed-step frame timing, the window procedure with
// its queue of deferred messages, the loading and cursor threads, and popups. A game
// derives its application from it, sets its identity fields in its constructor and fills
// the hooks (the empty virtual operations below).
//
// Calling order over a run: constructor, Init, Start, destructor. Init records the calling
// thread as the main thread (framework/app/common/MainThread.h) and the destructor forgets
// it. Everything runs on the main thread except LoadingThreadProc (the loading thread) and
// the cursor thread; the fields those threads share with the main thread are atomic.

#include "framework/app/common/Buffer.h"
#include "framework/app/common/CritSection.h"
#include "framework/app/common/Ratio.h"
#include "framework/graphics/AppInterface.h"
#include "framework/graphics/Geometry.h"
#include "framework/graphics/SharedImage.h"
#include "framework/resources/manager/ResourceManagerHost.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/Listeners.h"
#include "platform/win32/Types.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Win32 {
struct LASTINPUTINFO;
}

namespace Zest {

class Buffer;
class DDImage;
class DDInterface;
class DemoToolWindow;
struct DebugOverlays;
class Image;
class MemoryImage;
class MusicInterface;
class PopupRequests;
class ResourceManager;
class SoundManager;
class Widget;
class WidgetManager;

// One window message held for the main loop.
struct QueuedMessage {
    Win32::HWND mWindow;
    uint32_t mMessage;
    uint32_t mWParam;
    uint32_t mLParam;
};

// A named position in a demo: the fixed update it stands at.
struct DemoMarker {
    std::string mName;
    int32_t mUpdate = 0;
};

// A widget waiting to be deleted once the update nesting has unwound to mDepth.
struct DeferredDelete {
    int32_t mDepth;
    Widget* mWidget;
};

class ZestAppBase : public ButtonListener,
                    public DialogListener,
                    public ResourceManagerHost,
                    public DialogHost,
                    public EditFieldServices {
public:
    // The main window's timer, which drives the mouse-in-window poll.
    static constexpr uintptr_t kTimerId = 100;
    static constexpr int kCursorKindCount = 13;
    // At most this much owed time (milliseconds) is caught up after a stall.
    static constexpr double kMaxPendingTime = 200.0;

    // Where UpdateStep stands in its cycle (ZestAppMainLoop.cpp explains the cycle).
    enum class StepState : int32_t { PumpMessages, MayUpdate, UpdateRan, Finished };
    // The developer's single stepping: off, one step to run, or halted until the next.
    enum class SingleStepState : int32_t { Off, RunOneStep, Halted };
    // What the developer overlay shows.
    enum class OverlayMode : int32_t { FrameRate, MousePosition };

    ZestAppBase();
    ~ZestAppBase() override;
    ZestAppBase(const ZestAppBase&) = delete;
    ZestAppBase& operator=(const ZestAppBase&) = delete;

    // Frame timing (main loop).
    virtual bool ProcessFrame(bool allowSleep);
    virtual void RunFixedUpdate();
    virtual bool TryFixedUpdate();
    virtual void RunSmoothUpdate(float fraction);
    // Start-up.
    virtual void CreateMainWindow();
    // Screen modes and cursors.
    virtual void ApplyCursor();
    // Images in the display: re-made after a display change, dropped before one.
    virtual void RebuildImageData();
    virtual void ReleaseImageExtraData();
    virtual void ReleaseImageNativeData();
    // Runs once on the main thread after the loading thread has ended.
    virtual void OnLoadingThreadCompleted() {}
    virtual MusicInterface* MakeMusicInterface(Win32::HWND window);
    virtual void OnInitFinished() {}
    // First step of Shutdown on the main thread.
    virtual void OnShutdown() {}
    virtual void OnMainLoopFinished() {}
    // The derived class's loading work, run on the loading thread. The base destructor
    // waits for that thread only after the derived part is gone, so a derived class whose
    // loading uses its own members calls WaitForLoadingThread in its own destructor.
    virtual void LoadingThreadProc() {}
    virtual void SaveSettings();
    virtual void LoadSettings();
    virtual void OnBeforeWindowCreated() {}
    // Popups: every system message box is bracketed by these two.
    virtual void BeginPopup();
    virtual void EndPopup();
    virtual int ShowMessageBoxW(const std::wstring& text, const std::wstring& caption, uint32_t flags);
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, uint32_t flags);
    virtual void ShowErrorPopupW(const std::wstring& text);
    void ShowErrorPopup(const std::string& text) override;
    virtual void WriteErrorLog(const std::string& text);
    // The widget must already have left the tree.
    virtual void DeferDeleteWidget(Widget* widget);
    // Dialogs, web pages and the product version.
    // A new dialog with exactly these arguments, not yet added; null when none can be made.
    virtual Dialog* MakeDialog(int id, bool isModal, const std::string& header, const std::string& lines,
                               const std::string& footer, int buttonMode);
    // The page opening ended (clears mOpeningURL); success shuts down when that was asked.
    virtual void OnOpenURLFailed(const std::string& url);
    virtual void OnOpenURLSucceeded(const std::string& url);
    // Hands an http or https address to the desktop's browser; anything else is refused
    // (false, after OnOpenURLFailed). The outcome arrives later through the window messages.
    virtual bool OpenURL(const std::string& url, bool shutdownAfter);
    // The product version text of an executable, empty when it has none.
    virtual std::string GetProductVersion(const std::string& path);
    // Closes the dialog of that id, then makes and adds a new one.
    virtual Dialog* OpenDialog(int id, bool isModal, const std::string& header, const std::string& lines,
                               const std::string& footer, int buttonMode);
    Dialog* GetDialog(int id) override;
    virtual void AddDialog(Dialog* dialog);
    // Replaces (and deletes) a dialog open under that id. A dialog without a width is
    // placed half as wide as the application, centred, a fifth of the way down. The
    // application owns the dialog from here on.
    virtual void AddDialogWithId(int id, Dialog* dialog);
    virtual void CloseDialogObject(Dialog* dialog);
    void CloseDialog(int id) override;
    // Forgets the dialog; removeWidget also takes it out of the widget tree, deleteWidget
    // also deletes it later (and implies the removal). False when no dialog has that id.
    virtual bool CloseDialogEx(int id, bool removeWidget, bool deleteWidget);
    virtual int GetDialogCount();
    // A dialog's first button (1000) reaches the application as ButtonPress or ButtonClick
    // of the dialog's id + 2000, its second (1001) as the id + 3000.
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonClick(int dialogId, int buttonId) override;
    // For the crash reporter.
    virtual void PrepareForCrashReport();
    virtual std::string GetCrashInfoText();
    // Hands the crash reporter what a report needs of the application, which it cannot
    // ask for after a crash; makes the folder of a demo being recorded, and the reporter's
    // table of loaded modules, up to date.
    void KeepCrashInfoReady();
    virtual void AddCrashReportFields(std::map<std::string, std::string>& fields) {}
    // Orderly stop; safe more than once and from any thread.
    virtual void Shutdown();
    // The display went away under the running program, which ends when this returns:
    // stores what a close stores, and writes the settings that a close under way may not
    // have reached.
    static void StoreOnDisplayLost(void* app);
    // Command line.
    virtual void ParseCommandLine();
    virtual void ParseCommandLineText(const std::string& text);
    virtual void HandleCommandLineParam(const std::string& name, const std::string& value);
    // Single instance: a second copy wakes the first.
    virtual void OnNotifyMessage(uint32_t wParam, uint32_t lParam);
    virtual void ActivateRunningCopy();
    // Runs the application until shutdown.
    virtual void Start();
    // The whole start-up; a derived Init calls this first.
    virtual void Init();
    virtual void OnBeforeDisplayInit() {}
    virtual void OnDisplayInitialized() {}
    // True when the derived class changed the working folder itself.
    virtual bool ChangeDirectoryHook(const std::string& path) { return false; }
    // Sounds and volumes.
    virtual void PlaySoundEffectPanned(int soundId, int pan);
    virtual void PlaySoundEffect(int soundId);
    virtual double GetMasterVolume();
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    virtual void SetMasterVolume(double volume);
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    virtual void Mute(bool automatic);
    virtual void Unmute(bool automatic);
    virtual double GetLoadingProgress();
    SharedImageRef AcquireSharedImage(const std::string& file, const std::string& variant,
                                      bool* created) override;
    // Screen modes.
    virtual void ChangeScreenMode(bool windowed, bool use3D, bool force);
    virtual void SetWindowedMode(bool windowed);
    virtual void ReapplyScreenMode();
    virtual void SetDrawToBackBuffer(bool toBackBuffer);
    virtual void OnModalDialogOpened() {}
    virtual void OnModalDialogClosed() {}
    // Activation of the application.
    virtual void OnGotFocus() {}
    virtual void OnLostFocus() {}
    // Alt characters that are shortcuts and must not reach the system (no beep).
    virtual bool IsAltShortcut(uint32_t key);
    virtual bool HandleDebugKey(uint32_t key);
    // The developer overlays, drawn by DrawFrame while mShowOverlay is set
    // (ZestAppDebugKeys.cpp).
    void DrawFPS();
    void DrawMouseCoords(int x, int y);
    void DrawDemoTime();
    // The display's video memory and the images' texture use, in a message box.
    void ShowVideoStats();
    std::string GetVideoStatsText();
    // The next numbered PNG of what the screen shows, below the application-data folder
    // (ZestAppImageDump.cpp).
    void SaveScreenshot();
    // Every image the application holds, as pictures and a page that lists them.
    void DumpImageList();
    // Sees every key-down before it is queued; true consumes it.
    virtual bool PreviewKeyDown(uint32_t key, bool ctrlDown, bool altDown) { return false; }
    // The close button or Alt+F4 on the main window.
    virtual void OnCloseRequested() {}
    void On3DTestFinished() override {}
    virtual std::string GetCrashAttachment() { return ""; }
    virtual bool UnusedQuery(int first, int second) { return false; }
    // Draws the dirty widgets and presents; true when a frame was presented.
    virtual bool DrawFrame();
    virtual void RedrawScreen(Rect* clip);
    virtual void OnInitStarted() {}
    virtual void RunMainLoop();
    // One step of the main loop; false only while nested loops are being left.
    bool UpdateStep(bool* updated) override;
    // Steps until a fixed update ran (true) or the loop is being left (false).
    virtual bool RunOneUpdate();
    virtual bool CanRestoreWindow();

    // The framework's text table: the text of an id, or the caller's default.
    std::string GetString(const std::string& id, const std::string& defaultText) const;
    void SetString(const std::string& id, const std::wstring& text);

    // The window procedure of both window classes.
    static Win32::LRESULT WindowProc(Win32::HWND window, uint32_t message, Win32::WPARAM wParam,
                                     Win32::LPARAM lParam);
    // Hands the oldest queued message on; true while more remain.
    bool DispatchDeferredMessage();
    // Hands a button press or release at (x, y) to the manager (nothing for other mouse
    // messages): a press takes the mouse capture, the release of the last held button
    // gives it back.
    static void PassMouseButton(WidgetManager& manager, const QueuedMessage& message, int x, int y);
    void UpdateActiveState();
    void ClearKeysDown();

    int InitDisplay();
    // Shows the resource manager's first error and, when asked, ends the program.
    void ReportResourceError(bool exit);
    // Ends the process with the code at once; no destructor runs.
    [[noreturn]] void TerminateApp(int code);
    void ResetPendingTime();
    void AccumulatePendingTime();
    void DeleteDeferredWidgets();
    void StartLoadingThread();
    void StartCursorThread();
    void WaitForLoadingThread();
    // The idle check that freezes a windowed application while the system's screen saver
    // should be running.
    void CheckScreenSaver(uint32_t now);
    // Shows the popups that other threads asked for; main thread only.
    void ShowRequestedPopups();

    void SetCursor(int kind) override;
    bool Is3DEnabled() override;
    // The 3D test ran and found neither a reason against 3D nor a warning.
    bool Is3DRecommended();
    void Set3DEnabled(bool enabled, bool reinitialize);
    // Takes the display's refresh rate over (a replay keeps the recorded one) and records
    // the display mode while a demo records.
    void SyncRefreshRate();
    // Frees the shared images nobody refers to any more; after every fixed update.
    void ReleaseUnusedSharedImages();

    bool Is3DSupported();
    // A new image holding a copy of that part of the image.
    DDImage* CopyImageRect(Image* image, const Rect& rect);
    void CopyToClipboard(const std::string& text) override;
    std::string GetClipboardText() override;
    bool AllowsExtendedChars() override { return mAllowExtendedChars; }

    // Screen modes and cursors.
    void SetCustomCursorsEnabled(bool enabled);
    // The picture the display draws for that cursor kind (custom cursors on, or kind 12).
    void SetCustomCursorImage(int kind, Image* image);

    // Values in the settings store under "SOFTWARE" + mRegistryKeyName, and save files.
    // Every failure is a false result; a failed write leaves the old value or file whole.
    // While a demo records, each result (and the data read) goes into the demo; while one
    // plays, nothing is touched and the recorded result comes back.
    bool WriteRegValue(const std::string& name, uint32_t type, const uint8_t* data, uint32_t length);
    bool WriteRegString(const std::string& name, const std::string& text) override;
    bool WriteRegInteger(const std::string& name, int32_t value);
    bool WriteRegBoolean(const std::string& name, bool value);
    // `length` holds the buffer's size and receives the value's.
    bool ReadRegValue(const std::string& name, uint32_t* type, uint8_t* data, uint32_t* length);
    bool ReadRegInteger(const std::string& name, int32_t* value);
    bool ReadRegBoolean(const std::string& name, bool* value);
    void EraseRegValue(const std::string& name);
    // Writes a file of the operating system, making missing folders.
    bool WriteFileBytes(const std::string& path, const uint8_t* data, int32_t length);
    bool WriteFileFromBuffer(const std::string& path, const Buffer& buffer);
    // Reads the whole file, from the archive or the disk; at most maxBytes + 1 bytes, so
    // that a caller with a size limit can tell a longer file. `direct` reads the real file
    // also while a demo plays, and records nothing.
    bool ReadFileToBuffer(const std::string& path, Buffer* buffer, bool direct = false,
                          int32_t maxBytes = Buffer::kMaxBytes - 1);
    // Whether the file is there, in the archive or on the disk, readable or not.
    bool CheckFileExists(const std::string& path);

    // Demos (the file, the event stream and the playback tools).
    // Reads mDemoFileName; false with the message when it cannot be played.
    bool LoadDemoFile(std::string& error);
    // The same from the file's bytes, read already.
    bool LoadDemoBytes(std::vector<uint8_t> bytes, std::string& error);
    // Writes the recorded demo as mDemoFileName (nothing unless recording).
    void SaveDemoFile();
    // The same from inside a signal handler, without allocating, with the stream closed by
    // the gap up to this update and the crash's mark; false when it could not be saved.
    bool SaveDemoAfterCrash();
    // The highest number of the files prefix + N + ".dmo" in the application-data folder,
    // 0 when there is none; with deleteOldest, deletes the lowest once keepCount are there.
    int32_t DemoFileNumbers(const std::string& prefix, int32_t keepCount, bool deleteOldest);
    // Recording: the gap part of an event header up to mFixedUpdateCount.
    void WriteDemoTimingBlock();
    // Playing: reads the next header when the last one was used; whether the current
    // header belongs to the current update.
    bool ReadDemoTimingBlock();
    // Playing: acts on the recorded input of the current update.
    void ReplayDemoInput();
    // Recording: keeps the buffer's bytes in the demo; playing: replaces them by the
    // recorded ones.
    void SyncDemoBuffer(Buffer& buffer);
    // Recording: an HTTP transfer's result and reply body at the current update.
    void RecordDemoHttpResult(int32_t transferId, int32_t result, const std::string& content);
    // Playing: true with the recorded result and body when the event due now is a result of
    // this transfer; an event of another transfer stays for that one.
    bool ReplayDemoHttpResult(int32_t transferId, int32_t* result, std::string* content);
    void SyncDemoString(std::string& text) override;
    void SyncDemoBool(bool& value) override;
    bool IsPlayingDemo() override { return mPlayingDemo; }
    std::string GetRegistryKeyName() override { return mRegistryKeyName; }
    bool IsMinimized() override { return mMinimized; }
    // True once the replay has read all of its stream; from then on the run goes on live.
    bool IsDemoStreamEnded() const { return mDemoStreamEnded; }
    // The playback tools: the list of markers ahead and the jump to a time before the end,
    // each in a window of its own over the stopped replay; and silencing the volumes.
    void ShowMarkerListDialog();
    void ShowDemoJumpDialog();
    void ToggleVolumes();

    // What the drawing code and the display need of the application.
    void RegisterImage(MemoryImage* image) override;
    void UnregisterImage(MemoryImage* image) override;
    void SetSharedImagesUnused() override;
    const uint8_t* GetSaturationTable() override;
    const NativeDisplay* GetNativeDisplay() override;
    void Remove3DData(MemoryImage* image) override;
    bool RecoverBits(MemoryImage* image) override;
    MemoryImage* CopyImage(Image* image) override;
    const DisplaySettings& GetDisplaySettings() override;
    bool IsPopupShowing() override;
    void SetVSyncTimingBroken() override;

    // What the resource manager needs of the application beyond that.
    void DiscardSharedImage(SharedImageRef& reference) override;
    DDImage* LoadImageFile(const std::string& path, bool commitBits) override;
    SoundManager* GetSoundManager() override;

    uint32_t mRandomSeed = 0;
    std::string mCompanyName;
    std::string mDataFolderCompany;
    std::string mProductName = "Product";
    std::string mWindowTitle = "ZestApp";
    std::string mRegistryKeyName;
    std::string mStartFolder;
    int32_t mPreferredX = -1;
    int32_t mPreferredY = -1;
    int32_t mWidth = 640;
    int32_t mHeight = 480;
    int32_t mColorDepth = 16;
    double mMusicVolume = 0.85;
    double mSfxVolume = 0.85;
    double mKeptMusicVolume = 0;
    double mKeptSfxVolume = 0;
    bool mNoSound = false;
    bool mUseFmod = false;
    bool mCommandLineParsed = false;
    bool mAllowExtendedChars = true;
    Win32::HANDLE mMutex = nullptr;
    bool mSingleInstance = true;
    uint32_t mNotifyMessage = 0;
    // For the derived class; the framework never takes it.
    CritSection mLock;
    std::array<uint8_t, 512> mSaturationTable{};
    WidgetManager* mWidgetManager = nullptr;
    bool mCrashed = false;
    std::atomic<bool> mShutDown = false;
    bool mExitNestedLoops = false;
    bool mWindowed = true;
    bool mWindowIsWindowed = true;
    bool mFullScreenForced = false;
    bool mWindowedForced = false;
    bool mInitialized = false;
    uint32_t mStartTick = 0;
    Win32::HWND mMainWindow = nullptr;
    Win32::HWND mHiddenWindow = nullptr;
    bool mScreenSaverMode = false;
    // Set by the first write to the error log of screen-saver mode, which starts it afresh.
    std::atomic<bool> mErrorLogStarted = false;
    bool mAllowMonitorPowerDown = true;
    std::list<QueuedMessage> mDeferredMessages;
    bool mPopupShowing = false;
    bool mSoftwareCursorAllowed = true;
    bool mIsTabletPC = false;
    DDInterface* mDisplay = nullptr;
    bool mDrawToBackBuffer = false;
    MusicInterface* mMusic = nullptr;
    bool mSettingsLoaded = false;
    std::string mProductVersion;
    std::array<Image*, kCursorKindCount> mCursorImages{};
    // The open dialogs by id (at most one per id), and in the order they were added.
    std::map<int32_t, Dialog*> mDialogs;
    std::list<Dialog*> mDialogOrder;
    bool mOpeningURL = false;
    bool mShutdownAfterURL = false;
    std::string mPendingURL;
    uint32_t mURLOpenTick = 0;
    uint32_t mLastTimerTick = 0;
    uint32_t mTimerRunStartTick = 0;
    int32_t mMuteCount = 0;
    int32_t mAutoMuteCount = 0;
    bool mFastForwardMuted = false;
    bool mMuteWhenInactive = true;
    std::set<MemoryImage*> mImageSet;
    // Keyed by upper-case (file, variant).
    std::map<std::pair<std::string, std::string>, SharedImage> mSharedImages;
    bool mSharedImagesUnused = false;
    int32_t mUpdatesSinceDraw = 0;
    int32_t mFrameTime = 10;
    bool mDrawing = false;
    bool mLastDrawSkipped = false;
    bool mUpdatedSinceDraw = true;
    double mStepFraction = 0;
    double mPendingTime = 0;
    uint32_t mPendingTimeStamp = 0;
    // Written at every display re-creation, mode change or long pause, for the derived
    // class to read.
    uint32_t mDisplayResetTick = 0;
    uint32_t mLastInputTick = 0;
    int32_t mSleepCount = 0;
    std::atomic<int32_t> mPresentCount = 0;
    int32_t mFixedUpdateCount = 0;
    StepState mStepState = StepState::PumpMessages;
    // How many UpdateStep calls are active (a modal loop steps from inside one).
    int32_t mStepDepth = 0;
    double mUpdateMultiplier = 1.0;
    bool mUpdatesPaused = false;
    int32_t mSeekTargetUpdate = 0;
    bool mSeekToEnd = false;
    bool mSeekDrawOnReach = false;
    uint32_t mLastPresentTick = 0;
    std::atomic<uint32_t> mNextPresentTick = 0;
    SingleStepState mSingleStepState = SingleStepState::Off;
    int32_t mCursorKind = 0;
    Win32::HCURSOR mHandCursor = nullptr;
    Win32::HCURSOR mDragCursor = nullptr;
    std::list<DeferredDelete> mDeferredDeletes;
    bool mMouseInWindow = false;
    bool mInMainLoop = false;
    bool mHasActivation = true;
    bool mMinimized = false;
    std::atomic<bool> mSizeMinimized = false;
    bool mWindowDisabled = false;
    bool mActive = true;
    int32_t mTotalDrawTime = 0;
    int32_t mRedrawCount = 0;
    int32_t mDirtyUpdateCount = 0;
    int32_t mStatsDrawTime = 0;
    int32_t mStatsDrawCount = 0;
    bool mShowOverlay = false;
    OverlayMode mOverlayMode = OverlayMode::FrameRate;
    // The overlays' pictures, made when first shown; they go before the display.
    std::unique_ptr<DebugOverlays> mDebugOverlays;
    DebugOverlays& GetDebugOverlays();
    void ShowOverlayText(DDImage* picture, const std::string& text);
    // Brings the overlays' pictures up to date, before the widgets are drawn.
    void UpdateDebugOverlays();
    // Puts them in the screen's bottom-right corner, over the widgets.
    void DrawDebugOverlays();
    int32_t mLastPresentDuration = 0;
    bool mStartLoadingThread = true;
    std::atomic<bool> mLoadingThreadStarted = false;
    std::atomic<bool> mLoadingThreadDone = false;
    bool mLoadingCompleted = false;
    bool mYieldToLoading = false;
    // Set by a derived class whose loading failed, for it to read after the handover.
    std::atomic<bool> mLoadingFailed = false;
    std::atomic<bool> mShutdownRequested = false;
    std::atomic<bool> mCursorThreadRunning = false;
    bool mCustomCursors = false;
    bool mForcePresent = false;
    bool mLastRunEndedCleanly = true;
    // Progress counters the derived class sets while loading.
    std::atomic<int32_t> mLoadingTotal = 0;
    std::atomic<int32_t> mLoadingDone = 0;
    std::atomic<bool> mRecordingDemo = false;
    std::atomic<bool> mPlayingDemo = false;
    bool mClosedByUser = false;
    std::string mDemoPrefix = "zestapp";
    std::string mDemoFileName = "zestapp.dmo";
    int32_t mDemoLength = 0;
    std::atomic<int32_t> mDemoMouseX = 0;
    std::atomic<int32_t> mDemoMouseY = 0;
    // The event stream, and the header being read while playing.
    Buffer mDemoBuffer;
    int32_t mLastDemoEventUpdate = 0;
    bool mDemoHeaderPending = true;
    bool mDemoEventIsInput = false;
    int32_t mDemoEventCode = 0;
    bool mDemoStreamEnded = false;
    std::vector<DemoMarker> mDemoMarkers;
    bool mDemoLoadingCompleted = false;
    bool mDebugKeysEnabled = false;
    bool mAllowMaximize = false;
    // The player's own modifier keys, as the window sees them: during a demo's playback the
    // widget manager's keys are the replayed ones.
    bool mCtrlDown = false;
    bool mAltDown = false;
    bool mShiftDown = false;
    int32_t mRefreshRate = 100;
    bool mVSyncTiming = false;
    bool mVSyncTimingBroken = false;
    int32_t mVSyncFastCount = 0;
    uint32_t mVSyncCheckTick = 0;
    int32_t mVSyncCheckUpdates = 0;
    bool mWaitForVSync = false;
    // Windowed presentation is paced by sleeping instead of waiting for the vertical blank.
    bool mPaceWindowedBySleep = true;
    bool m3DSwitchedThisSession = false;
    bool mAutoEnable3D = false;
    bool mTest3D = false;
    int32_t mMinVidMemory3D = 6;
    int32_t mRecVidMemory3D = 14;
    bool mStretchToFit = false;
    // The drawing area inside the window.
    Rect mScreenBounds;
    bool mForceAspect = false;
    Ratio mAspect{4, 3};
    std::map<std::string, std::wstring> mStrings;
    // The manifest's pictures, sounds and fonts, loaded by group.
    ResourceManager* mResourceManager = nullptr;
    // Sound effects; silent (without a window) when mNoSound.
    SoundManager* mSoundManager = nullptr;

private:
    // The window procedure's work for a window that has its application.
    Win32::LRESULT HandleMessage(Win32::HWND window, uint32_t message, Win32::WPARAM wParam, Win32::LPARAM lParam);
    // Appends a message to the queue under its rules; false when it was dropped.
    bool QueueMessage(Win32::HWND window, uint32_t message, Win32::WPARAM wParam, Win32::LPARAM lParam);
    void HandlePlaybackKey(uint32_t key);
    // The tool a playback key asked for, opened by the main loop outside the window
    // procedure.
    enum class PlaybackTool { None, MarkerList, JumpDialog };
    PlaybackTool mRequestedPlaybackTool = PlaybackTool::None;
    void OpenRequestedPlaybackTool();
    void RunPlaybackToolWindow(DemoToolWindow& tool);
    bool mPlaybackToolOpen = false;
    // Recording: the header of a system or input event at the current update.
    void RecordDemoSystemEvent(int32_t code);
    void RecordDemoInputEvent(int32_t code);
    // Recording: the events of a window message about to be handed on.
    void RecordDemoMessage(const QueuedMessage& message);
    void RecordDemoMousePosition(int x, int y);
    // Playing: whether a synchronised operation gets its answer from the stream (not after a
    // user close or the stream's end); when it does, its header has been taken.
    bool TakeDemoAnswer();
    // Playing: a length read from the stream, false (and the stream ended) when the bits
    // left cannot hold that many bytes.
    bool ReadDemoLength(int32_t* length);
    // Playing: a recorded length and that many bytes, which replace the buffer's contents;
    // false (the buffer untouched) when the length runs past the stream.
    bool ReadDemoBytes(Buffer* buffer);
    void EndDemoStream(const std::string& reason);
    bool ReplayRegistryRead(uint32_t* type, uint8_t* data, uint32_t* length);
    // Playing: the display mode recorded at start-up.
    void ReadDemoDisplayMode();
    void DispatchMouseMessage(const QueuedMessage& message);
    void DispatchKeyDown(const QueuedMessage& message);
    void HandleTimerMessage();
    // The frame timing's update step (state 1) and after-an-update step (state 2).
    // After a fixed update: the extra updates that vertical-sync timing owes, then the
    // smooth update.
    // False when a replayed update had to wait; the frame is then unfinished, and its
    // remaining updates and smooth update run at the next step that may update.
    bool RunFractionalUpdates(float fraction);
    bool FastForward();
    bool IsSeeking() const;
    bool mFrameUnfinished = false;
    uint32_t mLastFastForwardDrawTick = 0;
    void CheckVSyncTiming(uint32_t now);
    void RecoverDisplay();
    bool HandleScreenSaverMessage(Win32::HWND window, uint32_t message, Win32::WPARAM wParam);
    void PlaceWindowedMainWindow(uint32_t style);
    void WriteRunStatistics(uint32_t startTime);
    static uint32_t LoadingThreadMain(void* app);
    static uint32_t CursorThreadMain(void* app);
    void RunCursorThread();
    void Confirm3DSetting();
    Win32::HCURSOR SystemCursorFor(int kind) const;

    DisplaySettings mDisplaySettings;
    Win32::HMODULE mDDrawModule = nullptr;
    Win32::HMODULE mDSoundModule = nullptr;
    // The system's time of the last user input, when it offers one.
    Win32::HMODULE mUser32Module = nullptr;
    Win32::BOOL (*mGetLastInputInfo)(Win32::LASTINPUTINFO* info) = nullptr;
    // Presentation failed and the display is being recovered.
    bool mPresentationFailing = false;
    uint32_t mLastDisplayRecheckTick = 0;
    // No updates and no drawing while the system's screen saver should be running.
    bool mIdleFrozen = false;
    uint32_t mLastIdleCheckTick = 0;
    bool mScreenSaverSettingsRead = false;
    uint32_t mScreenSaverReadTick = 0;
    int32_t mScreenSaverTimeout = 0;
    bool mScreenSaverEnabled = false;
    // Screen-saver mode: the mouse position and real moves seen so far, and the close
    // under way.
    bool mScreenSaverCursorKnown = false;
    Win32::POINT mScreenSaverCursor{};
    int32_t mScreenSaverMoves = 0;
    bool mScreenSaverClosing = false;
    uint32_t mMonitorPowerDownTick = 0;
    Win32::HANDLE mLoadingThread = nullptr;
    Win32::HANDLE mCursorThread = nullptr;
    PopupRequests* mPopupRequests = nullptr;
};

// The process's application, or null while there is none.
ZestAppBase* GetZestApp();

} // namespace Zest
