// Test support for the settings file: a scratch XDG_CONFIG_HOME of the
// process's own, the file written there and read back, and what loading
// or saving the settings said on stderr. The settings are at their
// defaults before and after each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/bindings.h"
#include "shell/settings.h"
#include "stderr_capture.h"

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir =
            std::filesystem::temp_directory_path() / ("settings_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(Dir / "vkgame");
        const char *xdg = getenv("XDG_CONFIG_HOME");
        const char *home = getenv("HOME");
        SavedXdg = xdg ? xdg : "";
        SavedHome = home ? home : "";
        HadXdg = xdg != nullptr;
        setenv("XDG_CONFIG_HOME", Dir.c_str(), 1);
        reset_settings();
    }
    void TearDown() override
    {
        if (HadXdg)
            setenv("XDG_CONFIG_HOME", SavedXdg.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", SavedHome.c_str(), 1);
        std::filesystem::remove_all(Dir);
        reset_settings();
    }
    std::filesystem::path file() const { return Dir / "vkgame" / "vkgame.cfg"; }
    void write_file(const std::string &text) { std::ofstream(file(), std::ios::binary) << text; }
    std::string file_text() const
    {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs `step` and returns what it wrote on stderr.
    template <typename Step> static std::string capturing_stderr(Step step)
    {
        return stderr_of(step);
    }
    // Loads the settings and returns what it wrote on stderr.
    static std::string load_capturing_stderr()
    {
        return capturing_stderr([] { load_settings(); });
    }

    std::filesystem::path Dir;
    std::string SavedXdg, SavedHome;
    bool HadXdg = false;
};
