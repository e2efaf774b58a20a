#include "app/jetzt.h"
#include "runtime/os.h"

int main(int argc, char** argv) { return jetzt::Run(rtl::SystemOs(argc, argv)); }
