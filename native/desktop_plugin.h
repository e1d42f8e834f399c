#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "native/native_bridge.h"

namespace st {

/// The plug-in on a desktop: the same calls as the Android class, answered on this machine. Ads end
/// as `--ads` says after a short wait in unscaled time, shares open the web share page in the
/// browser, analytics events go to "analytics.jsonl" in the data folder. Nothing leaves the machine
/// except the page the player's browser opens.
class DesktopPlugin : public NativeBridge {
public:
    enum class AdMode { Watch, Fail, None };

    static constexpr float kVideoSeconds = 2.0f;
    static constexpr float kFailedVideoSeconds = 0.5f;
    static constexpr float kInterstitialSeconds = 1.5f;
    /// "showOptionalAd" shows an interstitial on every this many plays.
    static constexpr int kPlaysPerInterstitial = 3;
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr const char* kSharesFolder = "Shares";

    /// The mode named by `--ads` ("" is watch); empty for an unknown name.
    static std::optional<AdMode> adModeOf(std::string_view name);
    /// The web share page for `text`.
    static std::string shareAddress(std::string_view text);

    explicit DesktopPlugin(AdMode ads = AdMode::Watch) : ads_(ads) {}

    bool createPlugin(const std::string& className) override;
    bool hasPlugin() const override { return !className_.empty(); }
    void call(const std::string& method, const std::vector<NativeArg>& args) override;
    bool callStatic(const std::string& method) override;
    void update(float unscaledSeconds) override;

    bool videoPlaying() const { return videoPlaying_; }

private:
    struct Timer {
        float remaining;
        NativeCallback callback;
    };

    void after(float seconds, const char* method, std::string argument = {});
    void showVideo();
    void showInterstitial();
    void share(const std::string& text, const std::string& imagePath);
    void report(const std::string& event);

    AdMode ads_;
    std::string className_;
    std::vector<Timer> timers_;
    bool videoPlaying_ = false;
    bool interstitialShowing_ = false;
};

}  // namespace st
