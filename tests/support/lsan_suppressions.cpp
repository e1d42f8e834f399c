// LeakSanitizer asks for this in sanitizer builds: SDL's event queue uses the desktop bus here too.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
