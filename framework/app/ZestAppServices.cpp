// Services of the application to the rest of the program: the set of live images and
// the broadcasts to it around display changes, loading, copying and sharing pictures, 3D,
// sound effects, volumes and muting, and the clipboard.

#include "framework/app/ZestAppBase.h"

#include "framework/app/common/StringHelpers.h"
#include "framework/directx/D3DInterface.h"
#include "framework/directx/D3DTester.h"
#include "framework/directx/DDImage.h"
#include "framework/directx/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/resources/ImageLib.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundInstance.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/win32/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Zest {

// Images.

void ZestAppBase::RegisterImage(MemoryImage* image)
{
    // With no display there is no lock to take, and no 3D data can exist yet, so the image is only
    // added to the set.
    if (mDisplay == nullptr) {
        mImageSet.insert(image);
        return;
    }
    const CritLock lock(mDisplay->mCritSect);
    mImageSet.insert(image);
}

// The image leaves the set and the display drops any 3D data it keeps for it, both under the
// display's lock. This keeps a later walk or a 3D clean-up from reaching an image that is being
// destroyed.
void ZestAppBase::UnregisterImage(MemoryImage* image)
{
    if (mDisplay == nullptr) {
        mImageSet.erase(image);
        return;
    }
    const CritLock lock(mDisplay->mCritSect);
    mImageSet.erase(image);
    Remove3DData(image);
}

// The display's lock is held over the walks of the image set: the loading thread adds
// images under it, also while a display change (a failed 3D frame, a mode switch) walks it.
void ZestAppBase::RebuildImageData()
{
    // Each registered image rebuilds its data through ReInit. Set3DEnabled and CreateMainWindow
    // call this right after InitDisplay has made the display again.
    if (mDisplay == nullptr)
        return;
    const CritLock lock(mDisplay->mCritSect);
    for (MemoryImage* image : mImageSet)
        image->ReInit();
}

// InitDisplay calls this before the display's Init, so every image gives up its native data while
// the old display still stands.
void ZestAppBase::ReleaseImageExtraData()
{
    if (mDisplay == nullptr)
        return;
    const CritLock lock(mDisplay->mCritSect);
    for (MemoryImage* image : mImageSet)
        image->DeleteNativeData();
}

// Asks each registered image to drop its cached buffers. It does nothing until a display exists.
void ZestAppBase::ReleaseImageNativeData()
{
    if (mDisplay == nullptr)
        return;
    const CritLock lock(mDisplay->mCritSect);
    for (MemoryImage* image : mImageSet)
        image->DeleteCachedBuffers();
}

// Only sets a flag. The deletion waits for ReleaseUnusedSharedImages, so many releases cost at
// most one walk of the table.
void ZestAppBase::SetSharedImagesUnused() { mSharedImagesUnused = true; }

void ZestAppBase::ReleaseUnusedSharedImages()
{
    // Returns at once unless SetSharedImagesUnused was called since the last sweep. This keeps a
    // sweep from running on every call.
    if (mDisplay == nullptr || !mSharedImagesUnused)
        return;
    const CritLock lock(mDisplay->mCritSect);
    // The iterator comes from erase, because an erased entry's iterator cannot be advanced. An
    // entry whose count is zero loses both its picture and its slot in the table.
    for (auto entry = mSharedImages.begin(); entry != mSharedImages.end();) {
        if (entry->second.mRefCount.load() == 0) {
            delete entry->second.mImage;
            entry = mSharedImages.erase(entry);
        } else {
            ++entry;
        }
    }
    mSharedImagesUnused = false;
}

DDImage* ZestAppBase::LoadImageFile(const std::string& path, const bool commitBits)
{
    const std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(path, true));
    // Without a display, the decoded picture is freed with the unique_ptr and nothing is made.
    if (picture == nullptr || mDisplay == nullptr)
        return nullptr;
    auto* image = new DDImage(mDisplay);
    image->mFilePath = path;
    // The decoded buffer becomes the image's picture as it is, without a copy.
    image->AdoptBits(picture->ReleaseBits(), picture->mWidth, picture->mHeight, commitBits);
    return image;
}

// Lookups ignore case: "a.png" with variant "" and "A.PNG" with variant "" share one entry.
SharedImageRef ZestAppBase::AcquireSharedImage(const std::string& file, const std::string& variant, bool* created)
{
    const auto key = std::make_pair(StringToUpper(file), StringToUpper(variant));
    SharedImageRef reference;
    SharedImage* entry = nullptr;
    bool isNew = false;
    {
        // The lock lives in a unique_ptr so that it is taken only when a display exists. It is
        // released at the closing brace, before any file is read.
        std::unique_ptr<CritLock> lock;
        if (mDisplay != nullptr)
            lock = std::make_unique<CritLock>(mDisplay->mCritSect);
        isNew = mSharedImages.find(key) == mSharedImages.end();
        // operator[] inserts an empty entry for a new key. Taking the reference inside the lock
        // keeps a concurrent DiscardSharedImage from seeing a zero count and erasing the entry in
        // between.
        entry = &mSharedImages[key];
        reference = entry;
    }
    if (created != nullptr)
        *created = isNew;
    if (isNew && mDisplay != nullptr)
        entry->mImage = !file.empty() && file[0] == '!' ? new DDImage(mDisplay) : LoadImageFile(file, false);
    return reference;
}

void ZestAppBase::DiscardSharedImage(SharedImageRef& reference)
{
    // The entry is saved before Release because Release may clear the reference's pointer.
    SharedImage* const entry = reference.mSharedImage;
    reference.Release();
    if (entry == nullptr)
        return;
    // The table is guarded by the display's lock. An entry someone else took meanwhile
    // stays: that user holds the picture as it is.
    std::unique_ptr<CritLock> lock;
    if (mDisplay != nullptr)
        lock = std::make_unique<CritLock>(mDisplay->mCritSect);
    if (entry->mRefCount.load() != 0)
        return;
    // The table is searched by the entry's address, since only the pointer is known here. This is
    // a linear walk over every shared image.
    const auto found = std::find_if(mSharedImages.begin(), mSharedImages.end(),
                                    [entry](const auto& item) { return &item.second == entry; });
    if (found == mSharedImages.end())
        return;
    delete entry->mImage;
    mSharedImages.erase(found);
}

DDImage* ZestAppBase::CopyImageRect(Image* image, const Rect& rect)
{
    if (image == nullptr || mDisplay == nullptr)
        return nullptr;
    auto* copy = new DDImage(mDisplay);
    // The copy is the size of the rectangle. Drawing the source at (-x, -y) puts the rectangle's
    // corner at (0, 0). For example, with rect (10, 20, 30, 40) the copy is 30×40 and the source
    // is drawn at (-10, -20).
    copy->Create(rect.mWidth, rect.mHeight);
    Graphics g(copy);
    g.DrawImage(image, -rect.mX, -rect.mY);
    copy->CopyAttributes(image);
    return copy;
}

MemoryImage* ZestAppBase::CopyImage(Image* image)
{
    // The whole image is copied as the rectangle (0, 0, width, height).
    return image == nullptr ? nullptr : CopyImageRect(image, Rect(0, 0, image->mWidth, image->mHeight));
}

const uint8_t* ZestAppBase::GetSaturationTable() { return mSaturationTable.data(); }

const NativeDisplay* ZestAppBase::GetNativeDisplay() { return mDisplay; }

void ZestAppBase::Remove3DData(MemoryImage* image)
{
    if (mDisplay != nullptr)
        mDisplay->Remove3DData(image);
}

bool ZestAppBase::RecoverBits(MemoryImage* image)
{
    // Is false when there is no display. Otherwise the display's 3D interface decides.
    return mDisplay != nullptr && mDisplay->mD3DInterface->RecoverBits(image);
}

const DisplaySettings& ZestAppBase::GetDisplaySettings()
{
    // The struct is refilled from the current fields on each call. Callers get a reference to this
    // one member, so the values they see are the ones from their latest call.
    mDisplaySettings.mWidth = mWidth;
    mDisplaySettings.mHeight = mHeight;
    mDisplaySettings.mColorDepth = mColorDepth;
    mDisplaySettings.mAutoEnable3D = mAutoEnable3D;
    mDisplaySettings.mTest3D = mTest3D;
    mDisplaySettings.mMinVidMemory3D = mMinVidMemory3D;
    mDisplaySettings.mRecVidMemory3D = mRecVidMemory3D;
    mDisplaySettings.mHackAspect = mAspect;
    // Page flipping is turned off on tablet PCs.
    mDisplaySettings.mAllowPageFlipping = !mIsTabletPC;
    return mDisplaySettings;
}

bool ZestAppBase::IsPopupShowing() { return mPopupShowing; }

void ZestAppBase::SetVSyncTimingBroken() { mVSyncTimingBroken = true; }

// 3D.

bool ZestAppBase::Is3DEnabled() { return mDisplay != nullptr && mDisplay->mIs3D; }

bool ZestAppBase::Is3DSupported()
{
    // A missing display or tester counts as unsupported. An empty failure reason means the test
    // passed.
    const D3DTester* tester = mDisplay != nullptr ? mDisplay->mD3DTester : nullptr;
    return tester != nullptr && tester->mFailureReason.empty();
}

bool ZestAppBase::Is3DRecommended()
{
    const D3DTester* tester = mDisplay != nullptr ? mDisplay->mD3DTester : nullptr;
    // On top of what Is3DSupported needs, the test must also have left no warning.
    return tester != nullptr && tester->mFailureReason.empty() && tester->mWarning.empty();
}

void ZestAppBase::Set3DEnabled(const bool enabled, const bool reinitialize)
{
    // Asking for the state already in force does nothing. This return also ends the recursive call
    // below.
    if (mDisplay == nullptr || mDisplay->mIs3D == enabled)
        return;
    // The flag is set even when the display is not made again.
    m3DSwitchedThisSession = true;
    mDisplay->mIs3D = enabled;
    if (!reinitialize)
        return;
    // The widget manager lets go of the old screen image before InitDisplay replaces it.
    mWidgetManager->mScreenImage = nullptr;
    const int result = InitDisplay();
    if (result != DDInterface::RESULT_OK) {
        // If a 3D start fails, the call repeats with 3D off. The state then differs from the
        // request, so the second call makes the display again. If that also fails, it takes the
        // error branch.
        if (enabled) {
            Set3DEnabled(false, reinitialize);
            return;
        }
        ShowErrorPopup(GetString("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") +
                       DDInterface::ResultToString(result) + " " + mDisplay->mErrorString);
        TerminateApp(1);
    }
    RebuildImageData();
    mWidgetManager->mScreenImage = mDisplay->GetScreenImage();
    mWidgetManager->MarkAllDirty();
}

// Volumes. The music follows them now; sound effects once there is a sound manager.

double ZestAppBase::GetMusicVolume() { return mMusicVolume; }

double ZestAppBase::GetSfxVolume() { return mSfxVolume; }

bool ZestAppBase::IsMuted() { return mMuteCount > 0; }

void ZestAppBase::SetMusicVolume(const double volume)
{
    // The chosen volume is always kept. While any mute is in force the device gets 0, so Unmute
    // can restore the level.
    mMusicVolume = volume;
    if (mMusic != nullptr)
        mMusic->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

void ZestAppBase::SetSfxVolume(const double volume)
{
    mSfxVolume = volume;
    // Sound effects follow the same rule as music: the device gets 0 while muted, and the stored
    // level is kept.
    if (mSoundManager != nullptr)
        mSoundManager->SetVolume(mMuteCount > 0 ? 0.0 : volume);
}

SoundManager* ZestAppBase::GetSoundManager() { return mSoundManager; }

// Returns 0 when there is no sound manager.
double ZestAppBase::GetMasterVolume() { return mSoundManager != nullptr ? mSoundManager->GetMasterVolume() : 0.0; }

void ZestAppBase::SetMasterVolume(const double volume)
{
    if (mSoundManager == nullptr)
        return;
    // The level goes to the manager's master volume directly and is also kept as the effects
    // volume. The mute count is not consulted here.
    mSfxVolume = volume;
    mSoundManager->SetMasterVolume(volume);
}

void ZestAppBase::PlaySoundEffect(const int soundId)
{
    if (mSoundManager == nullptr)
        return;
    // An id with no sound instance plays nothing.
    if (SoundInstance* const sound = mSoundManager->GetSoundInstance(soundId))
        sound->Play(false, true);
}

void ZestAppBase::PlaySoundEffectPanned(const int soundId, const int pan)
{
    if (mSoundManager == nullptr)
        return;
    if (SoundInstance* const sound = mSoundManager->GetSoundInstance(soundId)) {
        // The pan is set before Play so that the sound starts at that position.
        sound->SetPan(pan);
        sound->Play(false, true);
    }
}

void ZestAppBase::Mute(const bool automatic)
{
    // Mutes nest as a count, and each one needs its own Unmute. Automatic mutes are also counted
    // apart, so SaveSettings stores only the player's own. For example, one player mute plus one
    // automatic mute gives counts 2 and 1, and Muted is saved as 1.
    ++mMuteCount;
    if (automatic)
        ++mAutoMuteCount;
    // Sending the current levels again makes the devices drop to 0 now.
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void ZestAppBase::Unmute(const bool automatic)
{
    // An extra Unmute leaves the counts at zero rather than going negative.
    if (mMuteCount > 0) {
        --mMuteCount;
        if (automatic)
            --mAutoMuteCount;
    }
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

// Clipboard.

void ZestAppBase::CopyToClipboard(const std::string& text)
{
    // During a replay the clipboard is not touched, and the same is true when it cannot be opened.
    if (mPlayingDemo || !Win32::OpenClipboard(mMainWindow))
        return;
    // Emptying the clipboard makes this window its owner, which lets SetClipboardData place data
    // on it.
    Win32::EmptyClipboard();
    // One more byte holds the terminating zero.
    const Win32::HGLOBAL narrow = Win32::GlobalAlloc(Win32::GMEM_MOVEABLE, text.size() + 1);
    if (narrow != nullptr) {
        std::memcpy(Win32::GlobalLock(narrow), text.c_str(), text.size() + 1);
        Win32::GlobalUnlock(narrow);
        // Once SetClipboardData succeeds, the clipboard owns the block, so it is not freed here.
        Win32::SetClipboardData(Win32::CF_TEXT, narrow);
    }
    const std::wstring wide = StringToWString(text);
    // A UTF-16 copy is offered as well, sized in wchar_t units plus one for the terminator.
    const Win32::HGLOBAL unicode = Win32::GlobalAlloc(Win32::GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (unicode != nullptr) {
        std::memcpy(Win32::GlobalLock(unicode), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
        Win32::GlobalUnlock(unicode);
        Win32::SetClipboardData(Win32::CF_UNICODETEXT, unicode);
    }
    Win32::CloseClipboard();
}

std::string ZestAppBase::GetClipboardText()
{
    std::string text;
    if (!mPlayingDemo && Win32::OpenClipboard(mMainWindow)) {
        const Win32::HANDLE data = Win32::GetClipboardData(Win32::CF_TEXT);
        if (data != nullptr) {
            const auto* chars = static_cast<const char*>(Win32::GlobalLock(data));
            if (chars != nullptr)
                text.assign(chars, strnlen(chars, Win32::GlobalSize(data)));
            Win32::GlobalUnlock(data);
        }
        Win32::CloseClipboard();
    }
    // A replay pastes what the recording pasted.
    SyncDemoString(text);
    return text;
}

} // namespace Zest
