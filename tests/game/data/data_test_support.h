#pragma once

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/project_setting.h"
#include "game/data/user/user_data.h"
#include "tests/support/temp_dir.h"

namespace st::test {

/// Rows of a tab-separated vector file that the runtime wrote (tests/game/data/dotnet/,
/// tools/dotnet/make-vectors).
inline std::vector<std::vector<std::string>> vectorRows(const std::string& file) {
    std::ifstream in(std::filesystem::path(ST_TEST_DATA_DIR) / "dotnet" / file);
    EXPECT_TRUE(in) << file;
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> row;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            row.push_back(line.substr(start, tab - start));
        row.push_back(line.substr(start));
        rows.push_back(std::move(row));
    }
    return rows;
}

/// Sets TZ for the scope of a test and puts the old value back.
class ScopedZone {
public:
    explicit ScopedZone(const std::string& zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~ScopedZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> old_;
};

/// Sets environment variables (null: unsets them) for the scope of a test and puts the old values back.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (auto [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            set(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            set(it->first.c_str(), it->second ? it->second->c_str() : nullptr);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

/// The player's locale for the scope of a test: the locale variables are cleared and LC_ALL names it.
inline ScopedEnvironment playerLocale(const char* name) {
    return ScopedEnvironment{{"LC_ALL", name}, {"LC_NUMERIC", nullptr}, {"LANG", nullptr}};
}

/// Whether the C library has the locale `name`. A missing one is a failure in CI (CI=true), where
/// scripts/install-deps generates the locales the tests need.
inline bool localeInstalled(const char* name) {
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (l) {
        freelocale(l);
        return true;
    }
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true")
        ADD_FAILURE() << "the locale " << name << " is needed in CI (scripts/install-deps generates it)";
    return false;
}

/// A fresh run of the player data over a real store in a temporary folder: PrefsUtility (and UserData
/// over it) use `store`, whose file is `file()`. Every cached value and settings object is forgotten
/// before and after each test.
class PlayerDataTest : public ::testing::Test {
protected:
    PlayerDataTest() : store_(dir_ / "prefs.dat") {}
    void SetUp() override {
        forget();
        PrefsUtility::SetStore(&store_);
    }
    void TearDown() override {
        PrefsUtility::SetStore(nullptr);
        forget();
    }

    static void forget() {
        UserData::ResetState();
        ProjectSetting::ForgetEntity();
        CacheData::ForgetEntity();
    }

    /// Ends this run and starts the next on the same file: what was not flushed is lost.
    void newRun() {
        forget();
        store_ = eng::PrefStore(file());
        ASSERT_TRUE(store_.load());
    }

    /// What the file holds now.
    eng::PrefStore onDisk() const {
        eng::PrefStore disk(file());
        EXPECT_TRUE(disk.load());
        return disk;
    }

    std::filesystem::path file() const { return dir_ / "prefs.dat"; }
    eng::PrefStore& store() { return store_; }
    const eng::test::TempDir& dir() const { return dir_; }

private:
    eng::test::TempDir dir_;
    eng::PrefStore store_;
};

}  // namespace st::test
