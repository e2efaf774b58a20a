#include "app/parameter_check.h"

#include "lib/LxConst.h"
#include "lib/LxKonsole.h"
#include "lib/LxParameter.h"
#include "runtime/os.h"
#include "runtime/process.h"

namespace jetzt {
namespace {

constexpr char16_t kHelpSwitch[] = u"/?";
constexpr char16_t kHelpSwitchLetter[] = u"/H";

}  // namespace

bool CheckParameters() {
  LxParameter::TParamClass params({}, LxConst::TCharSet{'/'}, true);
  if (params.ParameterCount() <= 0) return true;
  rtl::Text first = params.Parameter(1);
  if (first == kHelpSwitch || first == kHelpSwitchLetter) {
    ShowHelp(false);
  } else {
    ShowHelp(true);
    LxKonsole::ConsoleWriteLn(rtl::Format(u"Der Parameter \"%s\" existiert nicht!", {first}));
  }
  return false;
}

void ShowHelp(bool WithBeep) {
  using LxKonsole::ConsoleWriteLn;
  if (WithBeep) rtl::Platform().MessageBeep();
  ConsoleWriteLn(u"Dieses Programm zeigt das aktuelle Datum und die aktuelle Uhrzeit an.");
  ConsoleWriteLn(u"");
  ConsoleWriteLn(
      rtl::Format(u"Syntax: %s [%s|%s]", {rtl::ProgramFileName(), kHelpSwitch, kHelpSwitchLetter}));
  ConsoleWriteLn(u"");
  ConsoleWriteLn(
      rtl::Format(u"%s oder %s  =  Zeigt diese Hilfe.", {kHelpSwitch, kHelpSwitchLetter}));
  ConsoleWriteLn(u"");
  ConsoleWriteLn(rtl::Format(u"Beispiel: %s", {rtl::ProgramFileName()}));
  ConsoleWriteLn(u"");
}

}  // namespace jetzt
