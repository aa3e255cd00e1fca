// The sound layer through a real sound server (a private PulseAudio with a
// null sink): the layer's own output thread mixes into the server's
// stream with nobody feeding the mixer, nothing while the music is held
// or muted, and sessions start and close while it mixes.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "shell/midas.h"

namespace {

// The names of this process's threads.
std::string thread_names()
{
    std::string names;
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks) return names;
    while (dirent *task = readdir(tasks)) {
        std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name)) names += name + "\n";
    }
    closedir(tasks);
    return names;
}

// True once `count` has grown by `amount` within 20 s (the output runs at
// the pace of the sound; a loaded machine may hold it up).
bool grows_by(unsigned long (*count)(), unsigned long amount)
{
    const unsigned long start = count();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (count() < start + amount && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return count() >= start + amount;
}

class MidasServerTest : public testing::Test {
protected:
    // A private PulseAudio for the suite, SDL left to find it; skipped where
    // none is installed.
    static void SetUpTestSuite()
    {
        Dir =
            (std::filesystem::temp_directory_path() / ("midas_server_" + std::to_string(getpid())))
                .string();
        const std::string start = std::string(VK_SCRIPTS_DIR) + "/private_pulse.sh start " + Dir;
        FILE *out = popen(start.c_str(), "r");
        char server[512] = {};
        if (out && fgets(server, sizeof server, out)) server[strcspn(server, "\n")] = 0;
        Started = out && pclose(out) == 0 && server[0];
        if (!Started) return;
        Saved = getenv("PULSE_SERVER") ? getenv("PULSE_SERVER") : "";
        setenv("PULSE_SERVER", server, 1);
        const char *driver = getenv("SDL_AUDIODRIVER");
        SavedDriver = driver ? driver : "";
        unsetenv("SDL_AUDIODRIVER");
    }
    static void TearDownTestSuite()
    {
        const std::string stop = std::string(VK_SCRIPTS_DIR) + "/private_pulse.sh stop " + Dir;
        if (system(stop.c_str()) != 0) ADD_FAILURE() << "the private server did not stop";
        std::filesystem::remove_all(Dir);
        if (!Started) return;
        if (Saved.empty())
            unsetenv("PULSE_SERVER");
        else
            setenv("PULSE_SERVER", Saved.c_str(), 1);
        if (!SavedDriver.empty()) setenv("SDL_AUDIODRIVER", SavedDriver.c_str(), 1);
    }
    void SetUp() override
    {
        if (!Started) GTEST_SKIP() << "no private PulseAudio here";
        MIDASforceDriver(nullptr, nullptr);
    }
    void TearDown() override
    {
        MIDASclose();
        MIDASsetVolumes(100, 100);
    }
    static std::string Dir, Saved, SavedDriver;
    static bool Started;
};

std::string MidasServerTest::Dir, MidasServerTest::Saved, MidasServerTest::SavedDriver;
bool MidasServerTest::Started = false;

TEST_F(MidasServerTest, TheOutputThreadMixesNothingWhileHeldAndSessionsCloseWhileItMixes)
{
    // An idle null sink takes up to two seconds to start playing a new
    // stream, so three sessions: played while the output opens and held,
    // played once it is open and muted, played while it opens, stopped and
    // closed.
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        MIDASstartup();
        ASSERT_EQ(MIDASinit(), 1) << MIDASgetErrorMessage(MIDASgetLastError());
        ASSERT_EQ(MIDASopenChannels(9), 1);
        MIDASmodule module = MIDASloadModule("testmod.mod");
        ASSERT_NE(module, nullptr);
        ASSERT_EQ(MIDASallocAutoEffectChannels(4), 1);
        MIDASsample sample = MIDASloadWaveSample("Snd1.wav", 0);
        ASSERT_NE(sample, 0u);
        if (i == 1) MIDASwaitForDevice();
        const MIDASmodulePlayHandle music = MIDASplayModule(module, 1);
        ASSERT_NE(music, 0u);
        ASSERT_NE(MIDASplaySample(sample, MIDAS_CHANNEL_AUTO, 0, 22050, 64, 0), 0u);
        // Nobody feeds the mixer here: the layer's output thread does.
        ASSERT_TRUE(grows_by(MIDASmixedFrames, 44100 / 4)) << "nothing mixed";
        EXPECT_NE(thread_names().find("sound output\n"), std::string::npos)
            << "not mixed on the server output's thread:\n"
            << thread_names();
        if (i < 2) {
            // Held or muted, the calls return with no buffer being mixed,
            // and the server gets silence, nothing mixed, until the sound
            // comes back.
            if (i == 0)
                MIDASpauseModule(music);
            else
                MIDASsetVolumes(0, 0);
            const unsigned long held = MIDASmixedFrames();
            ASSERT_TRUE(grows_by(MIDASfedFrames, 4 * 4096)) << "the output stopped";
            EXPECT_EQ(MIDASmixedFrames(), held) << "mixed while held";
            if (i == 0)
                MIDASresumeModule(music);
            else
                MIDASsetVolumes(100, 100);
            EXPECT_TRUE(grows_by(MIDASmixedFrames, 4096)) << "not mixed again";
        }
        EXPECT_EQ(MIDASfreeSample(sample), 1);
        if (i == 2) { EXPECT_EQ(MIDASstopModule(music), 1); }
        EXPECT_EQ(MIDASclose(), 1);
    }
}

} // namespace
