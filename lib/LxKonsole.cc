/*
 * Writes texts and lines to the program's output and composes its information text from fixed
 * parts and the caller's name, years and version. ConsoleWriteLn joins text and line end first, so
 * that each line goes out in a single Write. SetProcessedModes stands apart from this and changes
 * only the modes of the two standard handles.
 */
#include "lib/LxKonsole.h"

#include <cstddef>
#include <cstdint>

#include "build_settings.h"
#include "runtime/os.h"
#include "runtime/std_output.h"

namespace LxKonsole {
namespace {

constexpr char16_t kBuildTag[] = u"D10.3";
constexpr char16_t kNoticeFirst[] = u"Datum und Uhrzeit auf der Konsole. ";
constexpr char16_t kNoticeSecond[] = u"(C) Die Autoren von jetzt, ";
constexpr char16_t kContactEmail[] = JETZT_CONTACT_EMAIL;
constexpr char16_t kWebsite[] = JETZT_WEBSITE;

void SetProcessedMode(rtl::Os& os, rtl::StdHandle handle) {
  std::uint32_t mode = 0;
  // The flag is added to the mode just read, so the other bits stay; a handle whose mode cannot be
  // read is left alone.
  if (os.GetConsoleMode(handle, mode)) os.SetConsoleMode(handle, mode | rtl::kConsoleProcessedMode);
}

}  // namespace

void SetProcessedModes(rtl::Os& os) {
  SetProcessedMode(os, rtl::StdHandle::Output);
  SetProcessedMode(os, rtl::StdHandle::Input);
}

void ConsoleWrite(rtl::StdOutputStream& out, rtl::TextView text) { out.Write(text); }

void ConsoleWriteLn(rtl::StdOutputStream& out, rtl::TextView text) {
  // A line of usual length is put together on the stack: no allocation in
  // the run's most frequent call. Always on the heap, a run takes 1,900
  // start-up instructions more (docs/performance.md, "Kept for speed").
  constexpr std::size_t kShortLine = 160;
  if (text.size() <= kShortLine) {
    // Two units more than the limit, for the line end: a text of 160 fills all 162. No NUL is
    // needed, as the view carries the length.
    char16_t line[kShortLine + 2];
    text.copy(line, text.size());
    line[text.size()] = u'\r';
    line[text.size() + 1] = u'\n';
    out.Write(rtl::TextView(line, text.size() + 2));
    return;
  }
  rtl::Text line;
  line.reserve(text.size() + 2);
  line.append(text);
  line.append(u"\r\n");
  out.Write(line);
}

void ShowProgramInfo(rtl::StdOutputStream& out, rtl::TextView programFileName, rtl::TextView Years,
                     rtl::TextView Version) {
  ConsoleWriteLn(out, rtl::Format(u"%s %s (%s)", {programFileName, Version, kBuildTag}));
  // No line end here, so both halves of the notice and the years share one line.
  ConsoleWrite(out, kNoticeFirst);
  ConsoleWriteLn(out, rtl::Format(u"%s%s", {kNoticeSecond, Years}));
  ConsoleWriteLn(out, rtl::Format(u"    E-Mail: %s, Internet: %s", {kContactEmail, kWebsite}));
}

}  // namespace LxKonsole
