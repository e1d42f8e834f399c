#pragma once

#include <string_view>

namespace st {

/// A method of the native plug-in's Java class as the game calls it.
struct PluginMethod {
    std::string_view name;
    bool isStatic;
    /// JNI signature: instance methods return void, static ones a boolean.
    std::string_view signature;
};

/// Every call the game makes into the plug-in. The Android class must declare exactly these.
inline constexpr PluginMethod kPluginMethods[] = {
    {"showOptionalAd", false, "(I)V"},
    {"showOptionalAdRank", false, "()V"},
    {"updateAd", false, "(I)V"},
    {"showWallAd", false, "()V"},
    {"_ShowMovieAd", false, "()V"},
    {"_ShowGameRect", false, "(Z)V"},
    {"_IsCanShowVideo", true, "()Z"},
    {"showLeaderBoard", false, "(I)V"},
    {"reportScore", false, "(II)V"},
    {"getUserRanking", false, "()V"},
    {"getUserRanking30s", false, "()V"},
    {"getUserRanking60s", false, "()V"},
    {"launchTwitterWithImage", false, "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"launchTwitterWithMessage", false, "(Ljava/lang/String;)V"},
    {"_IsCanShareTwitter", true, "()Z"},
    {"_RequestPermission", true, "()Z"},
    {"reportToFlurry", false, "(Ljava/lang/String;)V"},
    {"showReviewPopup", false, "()V"},
    {"showCommonWebJPN", false, "()V"},
    {"showCommonWebUSA", false, "()V"},
};

/// The entry for `name`, or null.
inline const PluginMethod* findPluginMethod(std::string_view name) {
    for (const PluginMethod& m : kPluginMethods)
        if (m.name == name) return &m;
    return nullptr;
}

/// Where the plug-in's callbacks go, and what they are called.
namespace NativeTarget {
inline constexpr const char* NativeManager = "NativeManager";
/// The result screen's rank label object; the plug-in answers rank requests to it by this name.
inline constexpr const char* RankingLabel = "RankingLabel";
}  // namespace NativeTarget

namespace NativeCallbackName {
inline constexpr const char* OnInitNative = "OnInitNative";
inline constexpr const char* PreparedMovieAd = "PreparedMovieAd";
inline constexpr const char* FinishedPlayingMovieAd = "FinishedPlayingMovieAd";
inline constexpr const char* StartInterstial = "StartInterstial";
inline constexpr const char* FinishInterstial = "FinishInterstial";
inline constexpr const char* UpdateRanking = "UpdateRanking";
}  // namespace NativeCallbackName

}  // namespace st
