/*
 * Reduces the program's path to its file name, asking the system anew at each call.
 */
#include "runtime/program_file_name.h"

namespace rtl {

Text ProgramFileName(Os& os) { return ExtractFileName(os.ProgramPath(), os.PathDelimiters()); }

}  // namespace rtl
