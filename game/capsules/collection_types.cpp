/*
 * Adds the collection screen's components to the registry, each under a string equal to its class
 * name. The strings are written out by hand, so a class and its registered name have to be changed
 * together if they are to stay equal.
 */
#include "game/capsules/collection_types.h"

#include "engine/assets/registry.h"
#include "game/capsules/collection_button.h"
#include "game/capsules/content.h"
#include "game/capsules/content_controller.h"
#include "game/capsules/skin_button.h"
#include "game/capsules/skin_popup.h"
#include "game/capsules/skin_popup_button.h"
#include "game/capsules/tab_button.h"
#include "game/capsules/tab_controller.h"

namespace st {

void registerCollectionTypes(eng::ComponentRegistry& registry) {
    // These first three types share one header, collection_button.h.
    registry.add<MainGridController>("MainGridController");
    registry.add<CollectionButton>("CollectionButton");
    registry.add<CollectionBackButton>("CollectionBackButton");
    registry.add<SkinButton>("SkinButton");
    registry.add<SkinPopup>("SkinPopup");
    registry.add<SkinPopupButton>("SkinPopupButton");
    registry.add<Content>("Content");
    registry.add<ContentController>("ContentController");
    registry.add<TabController>("TabController");
    registry.add<TabButton>("TabButton");
}

}  // namespace st
