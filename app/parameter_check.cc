/*
 * Decides from the first switch on the command line whether the run goes on to the date and time
 * or ends with help. CheckParameters writes help through ShowHelp and adds an error line for an
 * unknown switch.
 */
#include "app/parameter_check.h"

#include "lib/LxConst.h"
#include "lib/LxKonsole.h"
#include "lib/LxParameter.h"
#include "runtime/program_file_name.h"

namespace jetzt {
namespace {

constexpr char16_t kHelpSwitch[] = u"/?";
// The upper-case form is enough, because the switch is upper-cased before the comparison: "/h"
// arrives as "/H".
constexpr char16_t kHelpSwitchLetter[] = u"/H";

}  // namespace

bool CheckParameters(rtl::Os& os, rtl::StdOutputStream& out) {
  LxParameter::TParamClass params(LxParameter::SplitParameterString(u"", os),
                                  LxConst::TCharSet{'/'}, LxConst::TUpperCase(os));
  // Counts switches only, so a command line of plain file names also returns true.
  if (params.ParameterCount() <= 0) return true;
  rtl::Text first = params.Parameter(1);
  if (first == kHelpSwitch || first == kHelpSwitchLetter) {
    ShowHelp(os, out, false);
  } else {
    // Help comes first so that the error line stands last on the screen.
    ShowHelp(os, out, true);
    LxKonsole::ConsoleWriteLn(out, rtl::Format(u"Der Parameter \"%s\" existiert nicht!", {first}));
  }
  return false;
}

void ShowHelp(rtl::Os& os, rtl::StdOutputStream& out, bool WithBeep) {
  auto line = [&out](rtl::TextView text) { LxKonsole::ConsoleWriteLn(out, text); };
  if (WithBeep) os.MessageBeep();
  line(u"Dieses Programm zeigt das aktuelle Datum und die aktuelle Uhrzeit an.");
  line(u"");
  line(rtl::Format(u"Syntax: %s [%s|%s]",
                   {rtl::ProgramFileName(os), kHelpSwitch, kHelpSwitchLetter}));
  line(u"");
  line(rtl::Format(u"%s oder %s  =  Zeigt diese Hilfe.", {kHelpSwitch, kHelpSwitchLetter}));
  line(u"");
  line(rtl::Format(u"Beispiel: %s", {rtl::ProgramFileName(os)}));
  line(u"");
}

}  // namespace jetzt
