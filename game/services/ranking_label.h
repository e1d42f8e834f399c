#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/label.h"
#include "game/services/native_message_receiver.h"

namespace st {

/// The player's rank on the result screen. It asks the plug-in for the rank of the current mode and
/// asks again after every answer; the text only ever improves, written as the device language
/// writes a rank ("1位", "1st", "第1名"). Its object is named "RankingLabel",
/// which is where the plug-in sends its answers.
class RankingLabel : public eng::Component, public NativeMessageReceiver {
public:
    /// Its text label; the object's own when left empty.
    eng::Ref<eng::Label> label;
    /// The best rank shown so far, -1 before the first answer.
    int oldValue = -1;

    static void reflect(eng::FieldBinder<RankingLabel>& f) { f.field("label", &RankingLabel::label); }

    void onStart() override;
    /// One answer of the plug-in: the rank as decimal text. Text that is not a positive whole number
    /// is logged and leaves the label as it is.
    void UpdateRanking(const std::string& value);
    bool receiveNativeMessage(const std::string& method, const std::string& argument) override;

    /// The rank in `value` (decimal digits, surrounding spaces allowed), or nothing.
    static std::optional<int> ParseRank(std::string_view value);

private:
    /// Asks for the rank of the stored mode; false for a mode without a leaderboard.
    bool RequestRanking();
};

}  // namespace st
