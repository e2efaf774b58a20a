// The C++ runtime's initial terminate handler, in place of libstdc++'s
// verbose one. That one names the exception's type, for which it links the
// C++ runtime's demangler: 50 KB of code and 220 relocations that every
// start of the program would map and relocate (docs/performance.md, "Kept
// for speed"). This
// program sets its own handler (rtl::RunProcess) before anything of its
// own can throw; until then, the runtime's plain default applies: abort.
//
// Linked as an object of the program itself, never from a library: a
// library member is only taken where something already asks for the
// symbol, and by then libstdc++'s own definition would have been taken.
#include <cstdlib>
#include <exception>  // declares it

// NOLINTNEXTLINE(bugprone-reserved-identifier)
void __gnu_cxx::__verbose_terminate_handler() { std::abort(); }
