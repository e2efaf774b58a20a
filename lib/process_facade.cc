// The reusable modules' routines that by their interface take no system,
// settings or stream: each is one call of the routine that takes what it
// works on, with the parts of the running process. The program calls only
// the two start-ups here, as module start-up code; the rest is for a caller
// that has no parts to hand. This file and app/process_facade.cc are the
// only ones of the program that include runtime/process.h.
#include "lib/LxConst.h"
#include "lib/LxKonsole.h"
#include "lib/LxParameter.h"
#include "runtime/process.h"
#include "runtime/program_file_name.h"

namespace LxConst {

void Initialize() { AdjustNames(rtl::FormatSettings(), TUpperCase(rtl::Platform())); }

}  // namespace LxConst

namespace LxKonsole {

void Initialize() { SetProcessedModes(rtl::Platform()); }

void ConsoleWrite(rtl::TextView text) { ConsoleWrite(rtl::StdOut(), text); }

void ConsoleWriteLn(rtl::TextView text) { ConsoleWriteLn(rtl::StdOut(), text); }

void ShowProgramInfo(rtl::TextView Years, rtl::TextView Version) {
  ShowProgramInfo(rtl::StdOut(), rtl::ProgramFileName(rtl::Platform()), Years, Version);
}

}  // namespace LxKonsole

namespace LxParameter {

rtl::Text GetParameterString() { return GetParameterString(rtl::Platform()); }

TStringArray SplitParameterString(rtl::TextView Text) {
  return SplitParameterString(Text, rtl::Platform());
}

// The system is asked for only where it is needed: given words with their
// case kept need none, so that a classification outside a run works.
TParamClass::TParamClass(const TStringArray& Parameters, const LxConst::TCharSet& Parameterzeichen,
                         bool ParameterInGbS)
    : TParamClass(Parameters.empty() ? SplitParameterString(rtl::TextView()) : Parameters,
                  Parameterzeichen,
                  ParameterInGbS && rtl::InRun() ? LxConst::TUpperCase(rtl::Platform())
                                                 : LxConst::TUpperCase()) {}

}  // namespace LxParameter
