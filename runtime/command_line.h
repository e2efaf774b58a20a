// Cutting one command-line text into words. Portable; the Windows layer
// serves the program's arguments with it.
#pragma once

#include <vector>

#include "runtime/text.h"

namespace rtl {

// The words of a command line, the program's name first. Before a word,
// characters with a code from 1 to 32 and a pair of double quotes are
// skipped; a word runs to the next character with a code from 0 to 32
// outside a quoted stretch. A double quote opens a stretch that runs to the
// next double quote or the end; the quotes are not part of the word. There
// is no escape character. Code 0 ends the text, and the words end at the
// first word that comes out empty.
std::vector<Text> CutCommandLine(TextView commandLine);

}  // namespace rtl
