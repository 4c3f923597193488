// A temporary XDG_CONFIG_HOME for each test, so the profile is a real file in a folder of its own.
#pragma once

#include "WinAppBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

// Each test gets a fresh folder as XDG_CONFIG_HOME, and the profile path is taken only after the
// variable points there; TearDown puts the variable back and deletes the folder.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vux-settings-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern then names the folder it made; on failure
        // the assertion ends SetUp before the environment changes.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        // Kept as an optional so TearDown can tell a variable that was unset from one set to an
        // empty string.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_oldXdg = old;
        ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
        // Asked for after setenv, so the path is worked out with the test's folder in place.
        m_profile = AfxGetApp()->GetProfilePath().GetString();
    }
    void TearDown() override {
        if (m_oldXdg)
            ::setenv("XDG_CONFIG_HOME", m_oldXdg->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        // The error_code overload does not throw; a folder that cannot be removed is left behind
        // silently.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string Dir() const { return m_dir; }
    // The profile of the application object (the headless one unless the test makes another).
    std::string ProfilePath() const { return m_profile; }
    std::string ProfileFolder() const { return std::filesystem::path(m_profile).parent_path().string(); }
    std::string ProfileFileName() const { return std::filesystem::path(m_profile).filename().string(); }

    static void WriteText(const std::string& path, const std::string& text) {
        // Parent folders are made first, so a profile whose folder does not exist yet can still be
        // written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteProfile(const std::string& text) const { WriteText(ProfilePath(), text); }
    std::string ReadProfile() const { return ReadText(ProfilePath()); }

private:
    std::string m_dir;
    std::string m_profile;
    std::optional<std::string> m_oldXdg;
};
