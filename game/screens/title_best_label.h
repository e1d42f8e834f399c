#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "game/screens/best_label.h"

namespace st {

/// The best score of the current mode on the title screen; the same as BestLabel.
class TitleBestLabel : public BestLabel {};

/// Beside a TitleBestLabel: gives it the device language's format for the current mode before it
/// starts (words::bestFormat), so a time attack's best says which one it is and is not taken for
/// the endless record. Once written, the text shrinks to `fitWidth` units when wider (0: never).
class TitleBestFormat : public eng::Component {
public:
    float fitWidth = 0;

    static void reflect(eng::FieldBinder<TitleBestFormat>& f) {
        f.field("fitWidth", &TitleBestFormat::fitWidth);
    }

    void onCreated() override;
    /// After the label's own start (it comes after it on the object), so its text is written.
    void onStart() override;
};

}  // namespace st
