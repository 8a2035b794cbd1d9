// Keeping the show with its soundtrack: the decision each frame, a whole pass against devices that
// run slow, fast or true, the audio layer's position on the dummy device, and a soundtrack that ends
// before the show.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "app/engine_reset.h"
#include "app/playback.h"
#include "app/shell.h"
#include "app/short_soundtrack.h"
#include "app/soundtrack.h"
#include "platform/audio.h"
#include "platform/build_folder.h"
#include "platform/os.h"
#include "sequence/director.h"

namespace {

TEST(SoundtrackSync, DecisionTable) {
    struct Case {
        const char* what;
        bool correcting;
        double driftMs, elapsedMs;
        SyncAction action;
        double holdBackMs;
        bool correctingAfter;
    };
    const double step = SYNC_SLEW * 16.0;
    const Case cases[] = {
        {"in step", false, 3.0, 16.0, SyncAction::Keep, 0.0, false},
        {"apart but within the start threshold", false, SYNC_START_MS, 16.0, SyncAction::Keep, 0.0, false},
        {"show ahead past the threshold", false, SYNC_START_MS + 1, 16.0, SyncAction::Slew, step, true},
        {"show behind past the threshold", false, -150.0, 16.0, SyncAction::Slew, -step, true},
        {"correcting inside the band goes on", true, 50.0, 16.0, SyncAction::Slew, step, true},
        {"correcting ends within the done threshold", true, SYNC_DONE_MS, 16.0, SyncAction::Keep, 0.0, false},
        {"a long frame takes no more than the drift", true, 12.0, 1000.0, SyncAction::Slew, 12.0, true},
        {"a clock that went back holds nothing back", true, 50.0, -5.0, SyncAction::Slew, 0.0, true},
        {"lost ahead: the soundtrack moves", true, SYNC_LOST_MS + 1, 16.0, SyncAction::MoveSoundtrack, 0.0, false},
        {"lost behind: the soundtrack moves", false, -2500.0, 16.0, SyncAction::MoveSoundtrack, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyncState state{c.correcting};
        const SyncStep got = syncStep(state, c.driftMs, c.elapsedMs);
        EXPECT_EQ(got.action, c.action) << c.what;
        EXPECT_DOUBLE_EQ(got.holdBackMs, c.holdBackMs) << c.what;
        EXPECT_EQ(state.correcting, c.correctingAfter) << c.what;
    }
}

struct PassFigures {
    double worstDriftMs = 0;
    double finalDriftMs = 0;
    int slewedFrames = 0;
    int moves = 0;
    bool showTimeRanBackwards = false;
};

// One 154-second pass at 60 frames a second against a device that plays `rate` seconds of sound a
// second, its position read with a deterministic wobble of up to `wobbleMs` (the buffer it is in).
PassFigures simulatePass(double rate, double wobbleMs, double startDriftMs = 0) {
    PassFigures figures;
    SyncState state;
    double clockOffsetMs = startDriftMs;  // what the show's clock is ahead of real time
    double soundOffsetMs = 0;             // where moves put the soundtrack
    double lastShowMs = -1;
    const double frameMs = 1000.0 / 60.0;
    for (int k = 1; k * frameMs < 154000.0; ++k) {
        const double realMs = k * frameMs;
        const double showMs = realMs + clockOffsetMs;
        if (showMs < lastShowMs) figures.showTimeRanBackwards = true;
        lastShowMs = showMs;
        const double wobble = wobbleMs * std::sin(k * 0.7);
        const double soundMs = realMs * rate + soundOffsetMs + wobble;
        const double drift = showMs - soundMs;
        figures.worstDriftMs = std::max(figures.worstDriftMs, std::fabs(drift - wobble));
        figures.finalDriftMs = drift - wobble;
        const SyncStep step = syncStep(state, drift, frameMs);
        if (step.action == SyncAction::Slew) {
            clockOffsetMs -= step.holdBackMs;
            ++figures.slewedFrames;
        } else if (step.action == SyncAction::MoveSoundtrack) {
            soundOffsetMs += drift;
            ++figures.moves;
        }
    }
    return figures;
}

TEST(SoundtrackSync, APassStaysWithinTheThresholdOnlyWhereTheDeviceDrifts) {
    // A true device with buffer-sized wobble is never touched.
    const PassFigures truth = simulatePass(1.0, 23.0);
    EXPECT_EQ(truth.slewedFrames, 0);
    EXPECT_EQ(truth.moves, 0);

    // Slow and fast devices (the dummy device runs up to 3% slow under load) stay within the start
    // threshold plus one frame's slew, with the show's time always moving forward.
    for (double rate : {0.97, 0.992, 1.01}) {
        SCOPED_TRACE(rate);
        const PassFigures drifting = simulatePass(rate, 23.0);
        EXPECT_LT(drifting.worstDriftMs, SYNC_START_MS + 30.0) << rate;
        EXPECT_GT(drifting.slewedFrames, 0) << rate;
        EXPECT_EQ(drifting.moves, 0) << rate;
        EXPECT_FALSE(drifting.showTimeRanBackwards) << rate;
    }

    // A show that starts far from its soundtrack moves the soundtrack once, then keeps with it.
    const PassFigures lost = simulatePass(1.0, 0.0, 3000.0);
    EXPECT_EQ(lost.moves, 1);
    EXPECT_LT(std::fabs(lost.finalDriftMs), SYNC_START_MS);
}

// The audio layer on the dummy device, with the soundtrack the build renders.
class SoundtrackPosition : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(build_folder::has("vortelle.ogg"));
        soundtrack = build_folder::file("vortelle.ogg");
        if (!audio::init(44100)) GTEST_SKIP() << "no audio device";
    }
    void TearDown() override { audio::shutdown(); }
    std::filesystem::path soundtrack;
};

// Within half a second of `seconds`: the device may take a buffer or two between two calls.
bool near(double position, double seconds) { return position >= seconds && position < seconds + 0.5; }

TEST_F(SoundtrackPosition, StartsMovesAndRewindsWhereAsked) {
    const audio::Stream stream = audio::streamCreateFile(soundtrack.c_str());
    ASSERT_EQ(stream, 1);
    EXPECT_LT(audio::channelPosition(stream), 0.0) << "nothing plays yet";

    audio::channelPlayFrom(stream, 100.0);
    EXPECT_TRUE(near(audio::channelPosition(stream), 100.0)) << audio::channelPosition(stream);
    EXPECT_TRUE(audio::channelSetPosition(stream, 50.0));
    EXPECT_TRUE(near(audio::channelPosition(stream), 50.0)) << audio::channelPosition(stream);
    audio::channelPlay(stream, true);  // the loop's restart
    EXPECT_TRUE(near(audio::channelPosition(stream), 0.0)) << audio::channelPosition(stream);

    // The device's clock reads once it has taken its first buffer, which a slow (checked) build
    // may not have done yet.
    audio::DeviceClock clock;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!audio::deviceClock(clock) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(audio::deviceClock(clock));
}

TEST_F(SoundtrackPosition, TheEndOfTheSoundtrackStopsThePosition) {
    const audio::Stream stream = audio::streamCreateFile(soundtrack.c_str());
    ASSERT_EQ(stream, 1);
    audio::channelPlayFrom(stream, 153.8);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio::channelPlaying(stream) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio::channelPlaying(stream));
    EXPECT_LT(audio::channelPosition(stream), 0.0);
    EXPECT_FALSE(audio::channelSetPosition(stream, 10.0));

    // A restart after the end plays again from the start.
    audio::channelPlay(stream, true);
    EXPECT_TRUE(near(audio::channelPosition(stream), 0.0)) << audio::channelPosition(stream);
}

TEST_F(SoundtrackPosition, AMissingFileGivesASilentStream) {
    EXPECT_EQ(audio::streamCreateFile("/nonexistent/vortelle.ogg"), 0);
    audio::channelPlayFrom(0, 10.0);
    EXPECT_LT(audio::channelPosition(0), 0.0);
}

// The player with a soundtrack of 2.2 s on the dummy device, the show's clock virtual.
class ShortSoundtrack : public ::testing::Test {
protected:
    void SetUp() override {
        file = short_soundtrack::path();
        ASSERT_FALSE(file.empty()) << "no short soundtrack";
        resetEngine(gfx::Backend::Null);
        setPlaybackOptions(PlaybackOptions{});
        ::testing::internal::CaptureStderr();
        openSoundtrack(SoundtrackSource{file, "", ""});
        opened = ::testing::internal::GetCapturedStderr();
        if (shell.soundtrackStream == 0) GTEST_SKIP() << "no audio device: " << opened;
        showStart();
        enableDirector(true);
    }
    void TearDown() override { audio::shutdown(); }
    // Frames every 16 ms up to `toMs` of show time, each drawn in 4 ms and followed by the player's
    // step (which may hold the clock back by no more than the time since the frame read it).
    static void playTo(uint32_t fromMs, uint32_t toMs) {
        for (uint32_t ms = fromMs; ms <= toMs; ms += 16) {
            os::advanceVirtualClock(ms);
            directorUpdate();
            os::advanceVirtualClock(ms + 4);
            afterFrame();
        }
    }
    std::string file, opened;
};

TEST_F(ShortSoundtrack, OpeningItSaysOnceWhereTheShowTurnsSilent) {
    EXPECT_NEAR(shell.soundtrackSeconds, short_soundtrack::SECONDS, 0.01);
    EXPECT_EQ(opened, "vortelle: note: the soundtrack " + file +
                          " ends at 2.2 s; the rest of the show plays in silence\n");
}

// Past the sound's end the show's clock runs by the timer alone: a sound still heard there is neither
// followed nor moved past its end, a sound that has ended is not started again, nothing is said.
TEST_F(ShortSoundtrack, TheShowGoesOnPastTheSoundsEnd) {
    const double startTick = director.showStartTick;
    playSoundtrackFrom(1.4);  // 0.8 s of sound left; the show is 0.9 s ahead of it at 2.3 s
    ASSERT_TRUE(audio::channelPlaying(shell.soundtrackStream));
    ::testing::internal::CaptureStderr();
    playTo(2300, 2348);
    EXPECT_EQ(director.showStartTick, startTick) << "the clock was held back for a soundtrack whose end the show has passed";
    EXPECT_LT(audio::channelPosition(shell.soundtrackStream), short_soundtrack::SECONDS);

    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio::channelPlaying(shell.soundtrackStream) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    playTo(2364, 6000);
    EXPECT_EQ(director.showTime, 5996.0);
    EXPECT_FALSE(audio::channelPlaying(shell.soundtrackStream));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    // A seek past the end plays silence; one before it plays the sound from there.
    playSoundtrackFrom(3.0);
    EXPECT_FALSE(audio::channelPlaying(shell.soundtrackStream));
    playSoundtrackFrom(1.0);
    EXPECT_TRUE(audio::channelPlaying(shell.soundtrackStream));
}

}  // namespace
