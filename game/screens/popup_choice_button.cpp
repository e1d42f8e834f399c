/*
 * Turns a click on a pop-up's button into one call on the PopupChoice that the button belongs to.
 * OnClick asks Popup for the receiver, and _choice then picks which of its three handlers runs.
 * The base handlers defined here only log a warning, so a pop-up overrides just the choices it
 * offers.
 */
#include "game/screens/popup_choice_button.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "game/screens/popup_choice.h"

namespace st {
namespace {

// PopupChoice is not itself a component, so the cast goes across from the component to that
// interface. The first match in component order wins, and one that is waiting to be destroyed is
// passed over.
PopupChoice* ChoiceOn(const eng::SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* choice = dynamic_cast<PopupChoice*>(c.get()); choice && !c->isDestroyPending())
            return choice;
    return nullptr;
}

const char* ChoiceName(PopupChoiceButton::Choice choice) {
    switch (choice) {
        case PopupChoiceButton::Choice::Yes: return "Yes";
        case PopupChoiceButton::Choice::No: return "No";
        case PopupChoiceButton::Choice::Get: return "Get";
        default: return "unknown";
    }
}

}  // namespace

void PopupChoice::OnYesClick() { eng::Log::warning("This pop-up offers no Yes"); }
void PopupChoice::OnNoClick() { eng::Log::warning("This pop-up offers no No"); }
void PopupChoice::OnGetClick() { eng::Log::warning("This pop-up offers no Get"); }

PopupChoice* PopupChoiceButton::Popup() const {
    // A _popup that resolves is final: if its object carries no PopupChoice the result is null,
    // without a search through the parents.
    if (const eng::SceneObject* named = _popup.get()) return ChoiceOn(*named);
    for (const eng::SceneObject* o = &object(); o; o = o->parent())
        if (PopupChoice* choice = ChoiceOn(*o)) return choice;
    return nullptr;
}

void PopupChoiceButton::OnClick() {
    PopupChoice* popup = Popup();
    if (!popup) {
        eng::Log::error(std::string("PopupChoiceButton: no pop-up for the ") + ChoiceName(_choice) +
                        " button '" + object().path() + "'");
        return;
    }
    switch (_choice) {
        case Choice::Yes: popup->OnYesClick(); break;
        case Choice::No: popup->OnNoClick(); break;
        case Choice::Get: popup->OnGetClick(); break;
        default:
            eng::Log::error("PopupChoiceButton: unknown choice " + std::to_string(static_cast<int>(_choice)) +
                            " on '" + object().path() + "'");
    }
}

}  // namespace st
