// The first library's music interface on bass.so: fades step by step on Update, songs load
// once per id (also from the archive), play, pause, loop and start at offsets, at their
// volumes.

#include "framework/resources/PakInterface.h"
#include "framework/sound/BassInstance.h"
#include "framework/sound/BassMusicInterface.h"
#include "platform/win32/MessageBox.h"
#include "tests/framework/sound/MusicInterfaceTestSupport.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace Music::Bass;
using namespace Tests;

class BassMusicInterfaceTest : public MusicFolderTest {
protected:
    void SetUp() override
    {
        MusicFolderTest::SetUp();
        if (HasFatalFailure())
            return;
        mMusic = std::make_unique<Zest::BassMusicInterface>(nullptr);
        ASSERT_NE(Zest::gBassInstance, nullptr);
        mLiveObjects = LiveObjectsOf(Zest::gBassInstance->mModule);
        ASSERT_NE(mLiveObjects, nullptr);
    }

    void TearDown() override
    {
        // The library's volumes outlive the interface while the process holds the library:
        // the next test starts at full volume.
        if (mMusic != nullptr)
            mMusic->SetVolume(1.0);
        mMusic.reset();
        // One test installs a sink that captures a local vector by reference; clearing it here
        // keeps later message boxes from reaching that destroyed vector.
        Win32::SetMessageBoxSink(nullptr);
        MusicFolderTest::TearDown();
    }

    // Returns 0 for an id that was never loaded or was unloaded, so the helpers below still make a
    // library call instead of dereferencing null.
    DWORD Handle(const int songId) const
    {
        const Zest::BassMusicInfo* song = mMusic->FindSong(songId);
        return song == nullptr ? 0 : song->Handle();
    }

    // The channel volume the library was given, 0 to 100.
    DWORD LibraryVolume(const int songId) const
    {
        // Starts outside the 0 to 100 range so that a query that writes nothing fails the
        // comparison rather than matching a real volume.
        DWORD volume = 999;
        // Only the volume out-parameter is requested; the first and third out-parameters are
        // passed as null.
        Zest::gBassInstance->BASS_ChannelGetAttributes(Handle(songId), nullptr, &volume, nullptr);
        return volume;
    }

    // Both helpers pass the song's handle straight to the library; Active is compared against the
    // kActive state constants.
    DWORD Active(const int songId) const { return Zest::gBassInstance->BASS_ChannelIsActive(Handle(songId)); }
    QWORD Position(const int songId) const { return Zest::gBassInstance->BASS_ChannelGetPosition(Handle(songId)); }

    // Rebuilt by SetUp for every test, so no song or fade state carries over between tests.
    std::unique_ptr<Zest::BassMusicInterface> mMusic;
    // Counts objects the library currently holds; tests compare it before and after loads and
    // unloads.
    Music::LiveObjectsFunc mLiveObjects = nullptr;
};

// FadeIn starts the song at volume 0 and each Update adds the step; the step is cleared only on
// the update after the cap is reached.
TEST_F(BassMusicInterfaceTest, FadesMoveOneStepPerUpdateAndClampOneUpdateLate)
{
    Tone("song.ogg");
    ASSERT_TRUE(mMusic->LoadMusic(1, "song.ogg"));
    mMusic->FadeIn(1, 0, 0.25, false);
    EXPECT_TRUE(mMusic->IsPlaying(1));
    EXPECT_EQ(LibraryVolume(1), 0u);

    // With a step of 0.25 from 0, four updates reach 1.0 and the fifth update leaves 1.0 but ends
    // the fade.
    const std::vector<double> rising = {0.25, 0.5, 0.75, 1.0, 1.0};
    for (size_t step = 0; step < rising.size(); ++step) {
        mMusic->Update();
        SCOPED_TRACE(step);
        EXPECT_DOUBLE_EQ(mMusic->FindSong(1)->mVolume, rising[step]);
        // The library receives the volume times 100, truncated: 0.75 becomes 75.
        EXPECT_EQ(LibraryVolume(1), static_cast<DWORD>(rising[step] * 100));
        // Landing exactly on the cap fades once more; the fifth update ends the fade.
        EXPECT_EQ(mMusic->FindSong(1)->mVolumeAdd == 0.0, step == 4);
    }

    // Fading out from 1.0 by 0.25 reaches 0.0 on the fourth update, and the song is still playing
    // at that point.
    mMusic->FadeOut(1, true, 0.25);
    for (const double expected : {0.75, 0.5, 0.25, 0.0}) {
        mMusic->Update();
        EXPECT_DOUBLE_EQ(mMusic->FindSong(1)->mVolume, expected);
        EXPECT_TRUE(mMusic->IsPlaying(1)) << expected;
    }
    // The fifth update ends the fade, and because the stop flag was passed, the song stops and the
    // library reports it stopped.
    mMusic->Update();
    EXPECT_DOUBLE_EQ(mMusic->FindSong(1)->mVolume, 0.0);
    EXPECT_EQ(mMusic->FindSong(1)->mVolumeAdd, 0.0);
    EXPECT_FALSE(mMusic->IsPlaying(1));
    EXPECT_EQ(Active(1), kActiveStopped);
}

// Starts with a song that is loaded but not playing.
TEST_F(BassMusicInterfaceTest, MaxVolumeCapsAtOnceAndStopsLaterFadesAndSilentSongsDoNotFadeOut)
{
    Tone("song.ogg");
    ASSERT_TRUE(mMusic->LoadMusic(1, "song.ogg"));
    // On a song that is not playing, FadeOut sets no step but still records the stop flag.
    mMusic->FadeOut(1, true, 0.25);
    EXPECT_EQ(mMusic->FindSong(1)->mVolumeAdd, 0.0);
    EXPECT_TRUE(mMusic->FindSong(1)->mStopOnFade);

    mMusic->PlayMusic(1, 0, false);
    mMusic->SetSongVolume(1, 0.8);
    EXPECT_EQ(LibraryVolume(1), 80u);
    // A cap below the current 0.8 lowers the volume at once, both in mVolume and in the library.
    mMusic->SetSongMaxVolume(1, 0.5);
    EXPECT_DOUBLE_EQ(mMusic->FindSong(1)->mVolume, 0.5);
    EXPECT_EQ(LibraryVolume(1), 50u);

    mMusic->StopMusic(1);
    // Steps of 0.2 would pass 0.5 on the third update; ten updates show the volume stays at the
    // 0.5 cap.
    mMusic->FadeIn(1, 0, 0.2, false);
    for (int i = 0; i < 10; ++i)
        mMusic->Update();
    EXPECT_DOUBLE_EQ(mMusic->FindSong(1)->mVolume, 0.5);
    EXPECT_EQ(LibraryVolume(1), 50u);
}

TEST_F(BassMusicInterfaceTest, LoadingAnIdAgainKeepsTheFirstSongAndMakesNoSecond)
{
    Tone("first.ogg");
    Tone("second.ogg");
    WriteBytes(File("tune.mod"), MakeModule());
    // Taken after the files are written and before any load, so each difference below counts
    // library objects made by LoadMusic.
    const int before = mLiveObjects();
    ASSERT_TRUE(mMusic->LoadMusic(1, "first.ogg"));
    const DWORD first = Handle(1);
    EXPECT_EQ(mLiveObjects(), before + 1);

    // Repeat loads under id 1 report success even for a module file, yet they open nothing and
    // keep the first handle.
    EXPECT_TRUE(mMusic->LoadMusic(1, "second.ogg"));
    EXPECT_TRUE(mMusic->LoadMusic(1, "tune.mod"));
    EXPECT_EQ(mLiveObjects(), before + 1);
    EXPECT_EQ(Handle(1), first);

    // Unloading removes the id and releases the one library object it held.
    mMusic->UnloadMusic(1);
    EXPECT_EQ(mMusic->FindSong(1), nullptr);
    EXPECT_EQ(mLiveObjects(), before);
}

// The check is case-insensitive (b.OGG), and a name without an extension is opened as a module.
TEST_F(BassMusicInterfaceTest, TheExtensionChoosesStreamOrModule)
{
    const std::string tone = [] {
        MakeOgg(fs::current_path() / "tone.ogg", 2, 44100, 4410, 441.0, 0.5);
        return ReadBytes(fs::current_path() / "tone.ogg");
    }();
    struct Case {
        const char* name;
        std::string bytes;
        bool stream;
    };
    const std::vector<Case> cases = {
        {"a.ogg", tone, true},
        {"b.OGG", tone, true},
        {"c.wav", MakeWav(2, 44100, 16, std::string(4000, '\0')), true},
        {"d.mp3", MakeSilentMp3(4), true},
        {"e.it", MakeModule(), false},
        {"music\\noextension", MakeModule(), false},
    };
    fs::create_directories(File("music"));
    int songId = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The name passed to LoadMusic keeps its backslash; only the path written to disk uses a
        // slash.
        std::string onDisk = test.name;
        std::replace(onDisk.begin(), onDisk.end(), '\\', '/');
        WriteBytes(File(onDisk), test.bytes);
        ASSERT_TRUE(mMusic->LoadMusic(++songId, test.name));
        const Zest::BassMusicInfo* song = mMusic->FindSong(songId);
        // Exactly one of the two handles is set for each case.
        EXPECT_EQ(song->mHStream != 0, test.stream);
        EXPECT_EQ(song->mHMusic != 0, !test.stream);
    }
}

// Missing, empty and unreadable files all fail without registering the id; only the damaged module
// raises a message box.
TEST_F(BassMusicInterfaceTest, MissingEmptyAndDamagedSongsAreRefusedAndOnlyDamagedModulesShowTheErrorCode)
{
    std::vector<std::string> boxes;
    Win32::SetMessageBoxSink([&boxes](const Win32::MessageBoxRequest& request) {
        boxes.push_back(request.caption + "|" + request.text);
        return Win32::IDOK;
    });
    WriteBytes(File("bad.ogg"), "not a song at all");
    WriteBytes(File("bad.mod"), "not a song at all");
    WriteBytes(File("empty.mod"), "");
    EXPECT_FALSE(mMusic->LoadMusic(1, "missing.ogg"));
    EXPECT_FALSE(mMusic->LoadMusic(2, "missing.mod"));
    EXPECT_FALSE(mMusic->LoadMusic(3, "bad.ogg"));
    EXPECT_FALSE(mMusic->LoadMusic(5, "empty.mod"));
    // No box has appeared before the damaged module is loaded, so the single box below comes from
    // that one call.
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(mMusic->LoadMusic(4, "bad.mod"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Error|BASS ERROR CODE : 4 "});
    for (const int songId : {1, 2, 3, 4, 5})
        EXPECT_EQ(mMusic->FindSong(songId), nullptr);
}

TEST_F(BassMusicInterfaceTest, PlayPauseResumeAndStop)
{
    Tone("one.ogg");
    Tone("two.ogg");
    ASSERT_TRUE(mMusic->LoadMusic(1, "one.ogg"));
    ASSERT_TRUE(mMusic->LoadMusic(2, "two.ogg"));
    mMusic->PlayMusic(1, 0, false);
    EXPECT_TRUE(mMusic->IsPlaying(1));
    EXPECT_FALSE(mMusic->IsPlaying(2));
    EXPECT_DOUBLE_EQ(mMusic->FindSong(1)->mVolume, 1.0);
    EXPECT_EQ(LibraryVolume(1), 100u);
    // Mixing 4410 frames with the song at full volume gives channel 0 an RMS above 0.2, so sound
    // is really produced.
    EXPECT_GT(Rms(Mix(4410), 0), 0.2);

    mMusic->PauseMusic(1);
    EXPECT_FALSE(mMusic->IsPlaying(1));
    EXPECT_EQ(Active(1), kActivePaused);
    // The position read before mixing must equal the one read after, which shows that a paused
    // song does not advance.
    const QWORD pausedAt = Position(1);
    Mix(4410);
    EXPECT_EQ(Position(1), pausedAt);
    mMusic->ResumeMusic(1);
    EXPECT_TRUE(mMusic->IsPlaying(1));

    // Only songs that were playing are paused, and only paused songs resume.
    mMusic->PauseAllMusic();
    EXPECT_EQ(Active(1), kActivePaused);
    EXPECT_EQ(Active(2), kActiveStopped);
    mMusic->ResumeAllMusic();
    EXPECT_EQ(Active(1), kActivePlaying);
    EXPECT_EQ(Active(2), kActiveStopped);

    mMusic->StopMusic(1);
    EXPECT_FALSE(mMusic->IsPlaying(1));
    // Stopping also sets the stored volume to 0.
    EXPECT_DOUBLE_EQ(mMusic->FindSong(1)->mVolume, 0.0);

    mMusic->PlayMusic(1, 0, false);
    mMusic->PlayMusic(2, 0, false);
    mMusic->StopAllMusic();
    EXPECT_FALSE(mMusic->IsPlaying(1));
    EXPECT_FALSE(mMusic->IsPlaying(2));
    // Both songs are still loaded here, so UnloadAllMusic must release exactly two objects.
    const int loaded = mLiveObjects();
    mMusic->UnloadAllMusic();
    EXPECT_EQ(mLiveObjects(), loaded - 2);
    EXPECT_EQ(mMusic->FindSong(1), nullptr);
}

// A song is played for 4410 frames so its position is past the start.
TEST_F(BassMusicInterfaceTest, StreamOffsetsContinueRestartOrJump)
{
    Tone("song.ogg");
    ASSERT_TRUE(mMusic->LoadMusic(1, "song.ogg"));
    mMusic->PlayMusic(1, 0, false);
    Mix(4410);
    const QWORD played = Position(1);
    EXPECT_GT(played, 0u);

    // An offset of -1 resumes from the current position; 0 restarts at the start, and a positive
    // offset jumps there.
    mMusic->PlayMusic(1, -1, false);
    EXPECT_EQ(Position(1), played);
    EXPECT_TRUE(mMusic->IsPlaying(1));
    mMusic->PlayMusic(1, 0, false);
    EXPECT_EQ(Position(1), 0u);
    mMusic->PlayMusic(1, 5000, false);
    EXPECT_EQ(Position(1), 5000u);
    // FadeIn accepts the same offset and sets the position in the same way.
    mMusic->FadeIn(1, 8000, 0.1, false);
    EXPECT_EQ(Position(1), 8000u);
}

// The tone is shorter than each 44100-frame mix, so it is still playing only if it loops.
TEST_F(BassMusicInterfaceTest, SongsLoopUnlessToldNotTo)
{
    Tone("song.ogg", 22050);
    ASSERT_TRUE(mMusic->LoadMusic(1, "song.ogg"));
    mMusic->PlayMusic(1, 0, false);
    Mix(44100);
    EXPECT_TRUE(mMusic->IsPlaying(1));
    // Passing true as the last argument makes the song play once, and FadeIn behaves the same way.
    mMusic->PlayMusic(1, 0, true);
    Mix(44100);
    EXPECT_FALSE(mMusic->IsPlaying(1));
    mMusic->FadeIn(1, 0, 0.5, true);
    Mix(44100);
    EXPECT_FALSE(mMusic->IsPlaying(1));
}

// For a module, the offset selects the order position rather than a stream position.
TEST_F(BassMusicInterfaceTest, ModulesStartAtTheOrderGiven)
{
    WriteBytes(File("tune.mod"), MakeModule());
    ASSERT_TRUE(mMusic->LoadMusic(1, "tune.mod"));
    ASSERT_TRUE(mMusic->LoadMusic(2, "tune.mod"));
    mMusic->PlayMusic(1, 1, false);
    mMusic->FadeIn(2, 1, 0.1, false);
    for (const int songId : {1, 2}) {
        EXPECT_TRUE(mMusic->IsPlaying(songId)) << songId;
        // Only the low 16 bits of the library's value are compared with the order given.
        EXPECT_EQ(Zest::gBassInstance->BASS_MusicGetOrderPosition(Handle(songId)) & 0xFFFF, 1u) << songId;
    }
    EXPECT_GT(Rms(Mix(4410), 0), 0.0);
}

TEST_F(BassMusicInterfaceTest, GlobalVolumeAndAmplify)
{
    WriteBytes(File("tune.mod"), MakeModule());
    ASSERT_TRUE(mMusic->LoadMusic(1, "tune.mod"));
    mMusic->SetVolume(0.5);
    EXPECT_EQ(Zest::gBassInstance->BASS_GetConfig(kConfigModuleVolume), 50u);
    EXPECT_EQ(Zest::gBassInstance->BASS_GetConfig(kConfigStreamVolume), 50u);
    mMusic->SetMusicAmplify(1, 2.0);
    EXPECT_EQ(Zest::gBassInstance->BASS_MusicGetAttribute(Handle(1), kMusicAmplify), 200u);
}

// Every call with an id that was never loaded must return without effect, and the id stays absent
// afterwards.
TEST_F(BassMusicInterfaceTest, SongIdsNeverLoadedAreIgnored)
{
    mMusic->PlayMusic(7, 0, false);
    mMusic->FadeIn(7, 0, 0.5, false);
    mMusic->FadeOut(7, true, 0.5);
    mMusic->SetSongVolume(7, 0.5);
    mMusic->SetSongMaxVolume(7, 0.5);
    mMusic->PauseMusic(7);
    mMusic->ResumeMusic(7);
    mMusic->StopMusic(7);
    mMusic->UnloadMusic(7);
    mMusic->Update();
    EXPECT_FALSE(mMusic->IsPlaying(7));
    EXPECT_EQ(mMusic->FindSong(7), nullptr);
}

TEST_F(BassMusicInterfaceTest, SongsInsideTheArchiveLoadByTheirArchiveNames)
{
    Tone("pack/music/song.ogg");
    WriteBytes(File("pack/music/tune.mod"), MakeModule());
    // Packs the folder into main.pak with the tool; both paths are quoted for the shell.
    const std::string command = std::string(PAK_TOOL) + " pack '" + File("pack").string() + "' '"
        + File("main.pak").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The loose files are deleted, so the loads below can succeed only by reading from the
    // archive.
    fs::remove_all(File("pack"));
    ASSERT_TRUE(Zest::gPakInterface->AddPakFile(File("main.pak").string()));

    // The backslash name and the slash name both resolve inside the archive.
    ASSERT_TRUE(mMusic->LoadMusic(1, "music\\song.ogg"));
    ASSERT_TRUE(mMusic->LoadMusic(2, "music/tune.mod"));
    mMusic->PlayMusic(1, 0, false);
    // A first block is mixed and discarded, and only the following 4410 frames are measured
    // against the sine's RMS.
    Mix(1024);
    EXPECT_NEAR(Rms(Mix(4410), 0), SineRms(0.5), 0.03);
    mMusic->StopMusic(1);
    mMusic->PlayMusic(2, 0, false);
    EXPECT_GT(Rms(Mix(4410), 0), 0.01);
}

// The tests name a library that is not there, or one without the first library's entry
// points; the program names ".\bass.dll".
class BassMusicInterfaceDeathTest : public ::testing::Test {
protected:
    // The threadsafe death-test style runs the statement in a freshly started copy of the test
    // binary.
    void SetUp() override { testing::FLAGS_gtest_death_test_style = "threadsafe"; }

    // Writes each box to stderr, so the death test can match its caption, its text and whether it
    // has the error icon.
    static void CaptureBoxes()
    {
        Win32::SetMessageBoxSink([](const Win32::MessageBoxRequest& request) {
            std::fprintf(stderr, "box caption=[%s] text=[%s] error icon=%d\n", request.caption.c_str(),
                request.text.c_str(), (request.type & Win32::MB_ICONERROR) == Win32::MB_ICONERROR);
            return Win32::IDOK;
        });
    }
};

TEST_F(BassMusicInterfaceDeathTest, AMissingLibraryEndsTheProgramWithAFailure)
{
    // The pattern is anchored at the end of stderr: if "went on" were printed after the box, the
    // match would fail, so construction must exit with code 1.
    EXPECT_EXIT(
        {
            CaptureBoxes();
            Zest::BASS_INSTANCE binding("nosuchlibrary.dll");
            std::fprintf(stderr, "went on\n");
        },
        testing::ExitedWithCode(1), "box caption=\\[Error\\] text=\\[Can't find bass\\.dll\\.\\] error icon=1\n$");
}

TEST_F(BassMusicInterfaceDeathTest, AMissingEntryPointEndsTheProgramWithAFailure)
{
    // This library loads but lacks the init entry point, so the binding must report that entry
    // point and exit with code 1.
    EXPECT_EXIT(
        {
            CaptureBoxes();
            Zest::BASS_INSTANCE binding("fmod.dll");
            std::fprintf(stderr, "went on\n");
        },
        testing::ExitedWithCode(1),
        "box caption=\\[Error\\] text=\\[BASS_Init function not found in bass\\.dll\\] error icon=1\n$");
}

} // namespace
