// The sound manager's music: songs from the pack and from disk files, the same music asked
// for twice, seeking, and the playlist that moves on when a song ends.
#include "sound/SoundManager.h"

#include "SoundTestFixture.h"

using namespace platform;

namespace {

// Builds small modules of known length and plays them through a manager of its own. Songs named
// with a pack go into musicCache, which holds one at a time, while a null pack makes playMusic
// keep the song in fileSong. Playlist tests add tracks, start one and then call updatePlaylist by
// hand, as nothing here advances the list on its own. Tests that need sound actually mixed shut
// the manager down and open it again on the disk driver.
class PlaylistTest : public soundtest::SoundManagerFixture {
protected:
    void SetUp() override {
        SoundManagerFixture::SetUp();
        soundInitWait = [](int) {};
        // Tracks of 10 s, and one of 160 ms to end quickly.
        dir.write("music/one.it", soundtest::moduleBytes(true, 125, 6, {64}, {0, 0}));
        dir.write("music/two.xm", soundtest::moduleBytes(false, 140, 6, {64}, {0, 0}));
        dir.write("music/three.it", soundtest::moduleBytes(true, 160, 6, {64}, {0, 0}));
        // 16 rows of 1000 * 1 / (250 * 0.4) = 10 ms each make the 160 ms.
        dir.write("music/short.it", soundtest::moduleBytes(true, 250, 1, {16}, {0}));
        ASSERT_EQ(manager.init(0, 44100, 1), 0);
    }

    // The tracks get indexes 0, 1 and 2 in this order, which the index checks rely on.
    void addThreeTracks(bool loop) {
        for (const char* name : {"music\\one.it", "music\\two.xm", "music\\three.it"}) {
            EXPECT_EQ(manager.addTrack(name, "zorp.pak", loop), 0);
        }
    }

    SoundItem* currentSong() {
        return manager.musicCache.count() > 0 ? *manager.musicCache.objects.at(0) : nullptr;
    }

    SoundManager manager;
};

TEST_F(PlaylistTest, TheSameMusicKeepsPlayingUnlessForced) {
    EXPECT_EQ(manager.playMusic("music\\one.it", "zorp.pak", true, false), 0);
    SoundItem* first = currentSong();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isPlaying());
    // Moving away from the start makes a restart visible, since the time would then fall below
    // position.
    first->seekSong(0.5f);
    const int position = FMUSIC_GetTime(first->song);
    EXPECT_GT(position, 0);
    // A result of 1 means that the song was already playing and nothing was done; 0 means that it
    // was started.
    EXPECT_EQ(manager.playMusic("music\\one.it", "zorp.pak", true, false), 1);
    EXPECT_EQ(currentSong(), first);
    EXPECT_GE(FMUSIC_GetTime(first->song), position) << "not restarted";

    EXPECT_EQ(manager.playMusic("music\\one.it", "zorp.pak", true, true), 0) << "forced: loaded anew";
    ASSERT_EQ(manager.musicCache.count(), 1);
    // The song is fetched again because the forced load replaced the item that first points to.
    EXPECT_LT(FMUSIC_GetTime(currentSong()->song), position);

    EXPECT_EQ(manager.playMusic("music\\two.xm", "zorp.pak", true, false), 0);
    EXPECT_EQ(manager.musicCache.count(), 1) << "the cache holds the one song";
    EXPECT_EQ(manager.currentMusic, "music\\two.xm");
    // A null name is refused, but the song that was playing is dropped all the same.
    EXPECT_EQ(manager.playMusic(nullptr, "zorp.pak", true, false), E_INVALIDARG);
    EXPECT_EQ(manager.musicCache.count(), 0);
}

// The old song is removed before the new one is known to load. If currentMusic kept the old name
// after the failure, asking for one.it again would look like a song already playing and return 1
// in silence.
TEST_F(PlaylistTest, MusicThatFailedToReplaceASongLeavesItFreeToStartAgain) {
    EXPECT_EQ(manager.playMusic("music\\one.it", "zorp.pak", true, false), 0);
    EXPECT_LT(manager.playMusic("music\\missing.it", "zorp.pak", true, false), 0);
    EXPECT_EQ(manager.musicCache.count(), 0);
    EXPECT_STREQ(manager.currentMusic.cStr(), "") << "the song it replaced is gone";
    EXPECT_EQ(manager.playMusic("music\\one.it", "zorp.pak", true, false), 0) << "and plays again when asked";
    ASSERT_NE(currentSong(), nullptr);
    EXPECT_TRUE(currentSong()->isPlaying());
}

TEST_F(PlaylistTest, SongsFromDiskFilesAreKeptApart) {
    const std::string path = (dir.path() / "music" / "two.xm").string();
    EXPECT_EQ(manager.playMusic("music\\one.it", "zorp.pak", true, false), 0);
    // With no disk song at all the answer is also 1, so it does not prove that one was ever
    // played.
    EXPECT_EQ(manager.fileSongStopped(), 1);
    EXPECT_EQ(manager.playMusic(path.c_str(), nullptr, true, false), 0);
    ASSERT_NE(manager.fileSong, nullptr);
    EXPECT_EQ(manager.fileSongStopped(), 0);
    EXPECT_EQ(manager.currentMusic, path.c_str());
    EXPECT_EQ(manager.musicCache.count(), 1) << "the cached song is left alone";

    // The second argument is an index into the cache. Index 5 does not exist, hence the 1, yet the
    // disk song is moved all the same.
    EXPECT_EQ(manager.seekMusic(0.5f, 5), 1) << "no cached song there";
    EXPECT_GT(FMUSIC_GetTime(manager.fileSong->song), 0);
    EXPECT_EQ(manager.seekMusic(0.0f, 0), 0);
    EXPECT_LT(FMUSIC_GetTime(manager.fileSong->song), 2000) << "back at the start";

    // The disk song is released although the name given is that of the cached one, which is only
    // stopped and keeps its place in the cache.
    EXPECT_EQ(manager.stopMusic("music\\one.it"), 0);
    EXPECT_EQ(manager.fileSong, nullptr);
    EXPECT_EQ(manager.fileSongStopped(), 1);
    EXPECT_FALSE(currentSong()->isPlaying()) << "stopped, still cached";
    EXPECT_EQ(manager.musicCache.count(), 1);
    EXPECT_STREQ(manager.currentMusic.cStr(), "");
    EXPECT_EQ(manager.stopMusic(nullptr), E_INVALIDARG);

    EXPECT_EQ(manager.playMusic((path + "x").c_str(), nullptr, true, false), E_FAIL);
    EXPECT_EQ(manager.fileSong, nullptr);
}

TEST_F(PlaylistTest, PlayingAndSkippingKeepTheIndexInRange) {
    int count = -1;
    EXPECT_EQ(manager.playTrack(0), E_FAIL) << "no tracks";
    EXPECT_EQ(manager.nextTrack(), E_FAIL);
    EXPECT_EQ(manager.getTrackCount(&count), 0);
    EXPECT_EQ(count, 0);
    const char* name = nullptr;
    // The call fails on an empty list but still sets name to an empty string, so a caller that
    // ignores the result has something valid to print.
    EXPECT_EQ(manager.getTrackName(&name), E_FAIL);
    EXPECT_STREQ(name, "");
    addThreeTracks(true);
    EXPECT_EQ(manager.getTrackCount(nullptr), E_POINTER);
    EXPECT_EQ(manager.getTrackIndex(nullptr), E_POINTER);
    EXPECT_EQ(manager.getTrackName(nullptr), E_POINTER);
    EXPECT_EQ(manager.getTrackCount(&count), 0);
    EXPECT_EQ(count, 3);

    struct Step {
        int play; // -1: next track
        HRESULT result;
        int index;
    };
    // Index 7 is out of range and falls back to 0. Next goes to 1, and playing 1 again returns 1
    // because that song is already on. Next goes to 2, then wraps round to 0. Index -5 also falls
    // back to 0, which is already playing, so it returns 1. Track 2 then starts normally.
    const Step steps[] = {{7, 0, 0}, {-1, 0, 1}, {1, 1, 1}, {-1, 0, 2}, {-1, 0, 0}, {-5, 1, 0}, {2, 0, 2}};
    for (const Step& s : steps) {
        // Since -1 stands for nextTrack here, the negative index is tested with -5.
        EXPECT_EQ(s.play == -1 ? manager.nextTrack() : manager.playTrack(s.play), s.result) << s.play;
        int index = -1;
        manager.getTrackIndex(&index);
        EXPECT_EQ(index, s.index) << s.play;
        EXPECT_EQ(manager.playlistActive, 1);
    }
    EXPECT_EQ(manager.getTrackName(&name), 0);
    EXPECT_STREQ(name, "music\\three.it");
    EXPECT_EQ(manager.stopPlaylist(), 0);
    EXPECT_EQ(manager.playlistActive, 0);
    EXPECT_FALSE(currentSong()->isPlaying());
    // One past the last of three tracks: stopPlaylist has to check the index before it looks up
    // the track.
    manager.trackIndex = 3;
    EXPECT_EQ(manager.stopPlaylist(), E_FAIL);
}

// updatePlaylist returns 0 when it has started a new track and 1 when it has not. An argument of 1
// lets a looping playlist advance once its song has ended, while 0 only measures.
TEST_F(PlaylistTest, TheUpdateMeasuresAndMovesOnOnlyWhenASongEnds) {
    addThreeTracks(true);
    EXPECT_EQ(manager.updatePlaylist(1), 1) << "not started";
    EXPECT_EQ(manager.playTrack(0), 0);
    EXPECT_EQ(manager.updatePlaylist(0), 1);
    // Two orders of a 64-row pattern give 128 rows of 120 ms, or 15360 ms.
    EXPECT_FLOAT_EQ(musicLengthMs, 128 * 120.0f);

    manager.pauseAll();
    // No real length is negative, so a surviving -1 shows that the update wrote nothing.
    musicLengthMs = -1;
    EXPECT_EQ(manager.updatePlaylist(1), 1);
    EXPECT_EQ(musicLengthMs, -1) << "paused: nothing measured";
    manager.resumeAll();

    // A looping playlist whose song ended anyway stays, unless it may advance.
    FMUSIC_SetLooping(currentSong()->song, 0);
    FMUSIC_StopSong(currentSong()->song);
    EXPECT_EQ(manager.updatePlaylist(0), 1);
    EXPECT_EQ(manager.trackIndex, 0);
    EXPECT_EQ(manager.updatePlaylist(1), 0) << "a new track";
    EXPECT_EQ(manager.trackIndex, 1);
    EXPECT_EQ(manager.currentMusic, "music\\two.xm");
    EXPECT_TRUE(currentSong()->isPlaying());
}

TEST_F(PlaylistTest, WithoutLoopingTheNextTrackFollowsAtOnce) {
    // SetUp has already opened the manager, so it is closed here and opened again once the disk
    // output is in place.
    manager.shutdown();
    soundtest::DiskAudio disk(dir);
    ASSERT_EQ(manager.init(0, 44100, 1), 0);
    for (const char* name : {"music\\short.it", "music\\one.it"}) {
        manager.addTrack(name, "zorp.pak", false);
    }
    EXPECT_EQ(manager.playTrack(0), 0);
    // At 44100 Hz the 160 ms song takes 7056 frames, so it is well over by the end of this wait.
    ASSERT_TRUE(soundtest::waitForMixedFrames(44100));
    // These tracks do not loop, so the argument 0 is enough to advance.
    EXPECT_EQ(manager.updatePlaylist(0), 0);
    EXPECT_EQ(manager.trackIndex, 1);
    EXPECT_EQ(manager.currentMusic, "music\\one.it");
    EXPECT_GT(musicLengthMs, 0.0f);

    // A song from a disk file that ends gives way to the next track too.
    const std::string path = (dir.path() / "music" / "short.it").string();
    // Playing a disk file leaves trackIndex at 1. When the file ends, the update frees it and goes
    // on from that index, which wraps to 0 in a list of two.
    EXPECT_EQ(manager.playMusic(path.c_str(), nullptr, false, false), 0);
    ASSERT_TRUE(soundtest::waitForMixedFrames(44100));
    EXPECT_EQ(manager.updatePlaylist(0), 0);
    EXPECT_EQ(manager.fileSong, nullptr);
    EXPECT_EQ(manager.trackIndex, 0);
    EXPECT_EQ(manager.currentMusic, "music\\short.it");
}

TEST_F(PlaylistTest, MusicVolumeAndPauseReachTheSongs) {
    manager.shutdown();
    soundtest::DiskAudio disk(dir);
    ASSERT_EQ(manager.init(0, 44100, 1), 0);
    // Set before any song exists, so the silence below shows that a new song takes on the stored
    // level. The later change to 100 has to reach a song that is already playing.
    manager.setMusicVolume(0);
    EXPECT_EQ(manager.musicLevel, 0);
    EXPECT_EQ(manager.playMusic("music\\one.it", "zorp.pak", true, false), 0);
    ASSERT_TRUE(soundtest::waitForMixedFrames(8192));
    EXPECT_EQ(soundtest::peaks(disk.samples()), std::make_pair(0, 0)) << "played at the music level";
    manager.setMusicVolume(100);
    ASSERT_TRUE(soundtest::waitForMixedFrames(8192));
    EXPECT_GT(soundtest::peaks(disk.samples()).first, 1000);
    manager.pauseAll();
    const int held = FMUSIC_GetTime(currentSong()->song);
    // Frames keep being mixed during the pause, so the unchanged time comes from the pause and not
    // from an idle mixer.
    ASSERT_TRUE(soundtest::waitForMixedFrames(8192));
    EXPECT_EQ(FMUSIC_GetTime(currentSong()->song), held);
    manager.resumeAll();
    ASSERT_TRUE(soundtest::waitForMixedFrames(8192));
    EXPECT_GT(FMUSIC_GetTime(currentSong()->song), held);
}

} // namespace
