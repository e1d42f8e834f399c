#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "game/screens/best_label.h"

namespace st {

/// The best score of the current mode on the title screen; the same as BestLabel.
class TitleBestLabel : public BestLabel {};

/// Beside a TitleBestLabel: gives it the device language's format for the current mode before it
/// starts (words::bestFormat), so a time attack's best says which one it is and is not taken for
/// the endless record.
class TitleBestFormat : public eng::Component {
public:
    static void reflect(eng::FieldBinder<TitleBestFormat>&) {}

    void onCreated() override;
};

}  // namespace st
