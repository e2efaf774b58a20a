#include "app/jetzt.h"
#include "runtime/os.h"

#ifdef _WIN32
// The Unicode entry point: the Windows layer reads the command line itself.
int wmain(int, wchar_t**) { return jetzt::Run(rtl::SystemOs(0, nullptr)); }
#else
int main(int argc, char** argv) { return jetzt::Run(rtl::SystemOs(argc, argv)); }
#endif
