// Linked into the tests that open GL contexts: Mesa keeps a few small allocations until exit, which
// LeakSanitizer would report as leaks of ours. Every other sanitizer check stays on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
