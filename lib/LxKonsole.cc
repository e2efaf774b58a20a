#include "lib/LxKonsole.h"

#include <cstddef>
#include <cstdint>

#include "build_settings.h"
#include "runtime/os.h"
#include "runtime/process.h"

namespace LxKonsole {
namespace {

constexpr char16_t kBuildTag[] = u"D10.3";
constexpr char16_t kNoticeFirst[] = u"Datum und Uhrzeit auf der Konsole. ";
constexpr char16_t kNoticeSecond[] = u"(C) Die Autoren von jetzt, ";
constexpr char16_t kContactEmail[] = JETZT_CONTACT_EMAIL;
constexpr char16_t kWebsite[] = JETZT_WEBSITE;

void SetProcessedMode(rtl::StdHandle handle) {
  rtl::Os& os = rtl::Platform();
  std::uint32_t mode = 0;
  if (os.GetConsoleMode(handle, mode)) os.SetConsoleMode(handle, mode | rtl::kConsoleProcessedMode);
}

}  // namespace

void Initialize() {
  SetProcessedMode(rtl::StdHandle::Output);
  SetProcessedMode(rtl::StdHandle::Input);
}

void ConsoleWrite(rtl::TextView text) { rtl::StdOut().Write(text); }

void ConsoleWriteLn(rtl::TextView text) {
  // A line of usual length is put together on the stack.
  constexpr std::size_t kShortLine = 160;
  if (text.size() <= kShortLine) {
    char16_t line[kShortLine + 2];
    text.copy(line, text.size());
    line[text.size()] = u'\r';
    line[text.size() + 1] = u'\n';
    ConsoleWrite(rtl::TextView(line, text.size() + 2));
    return;
  }
  rtl::Text line;
  line.reserve(text.size() + 2);
  line.append(text);
  line.append(u"\r\n");
  ConsoleWrite(line);
}

void ShowProgramInfo(rtl::TextView Years, rtl::TextView Version) {
  ConsoleWriteLn(rtl::Format(u"%s %s (%s)", {rtl::ProgramFileName(), Version, kBuildTag}));
  ConsoleWrite(kNoticeFirst);
  ConsoleWriteLn(rtl::Format(u"%s%s", {kNoticeSecond, Years}));
  ConsoleWriteLn(rtl::Format(u"    E-Mail: %s, Internet: %s", {kContactEmail, kWebsite}));
}

}  // namespace LxKonsole
