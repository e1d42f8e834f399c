#pragma once

#include <string>

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace st {

/// The score of the last play, on the object's Label.
class ResultLabel : public eng::Component {
public:
    std::string _textFormat = "{0}";

    static void reflect(eng::FieldBinder<ResultLabel>& f) {
        f.field("_textFormat", &ResultLabel::_textFormat);
    }

    void onStart() override;

    /// A score as text: a whole number without a point, else the shortest decimal that reads back.
    static std::string ScoreText(float score);
};

/// The coins the last play earned, on the object's Label.
class ResultCoinLabel : public eng::Component {
public:
    std::string _textFormat = "+{0}";

    static void reflect(eng::FieldBinder<ResultCoinLabel>& f) {
        f.field("_textFormat", &ResultCoinLabel::_textFormat);
    }

    void onStart() override;
};

/// The new-record badge: stays only after a record, and cheers when the screen follows the play.
class NewRecordObject : public eng::Component {
public:
    void onStart() override;
};

}  // namespace st
