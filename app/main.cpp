#include "engine/platform/app.h"

int main(int argc, char** argv) { return eng::runApp(argc, argv, {}); }
