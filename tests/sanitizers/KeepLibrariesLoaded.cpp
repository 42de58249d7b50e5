// Linked into every program of the sanitizer build, the planner and each test. Libraries stay
// loaded until the process ends: LeakSanitizer checks at exit, and what a library unloaded
// earlier still held would show as leaks in a module it can no longer name, so no suppression
// could describe them. Mesa's GL driver is such a library: Qt's X connection unloads it at quit.
extern "C" __attribute__((visibility("default"))) int dlclose(void *)
{
    return 0;
}
