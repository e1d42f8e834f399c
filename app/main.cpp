#include "data/data_types.h"
#include "data/prefs/stored_values.h"
#include "engine/platform/app.h"

int main(int argc, char** argv) {
    eng::GameHooks hooks;
    hooks.registerTypes = st::registerDataTypes;
    hooks.decodePref = st::decodeStoredValue;
    hooks.encodePref = st::encodeStoredValue;
    return eng::runApp(argc, argv, hooks);
}
