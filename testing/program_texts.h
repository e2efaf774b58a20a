// The texts a run of the program writes on each path, one entry per write
// of the console module, with the fake system's defaults: program file
// C:\Tools\tool.exe, Monday 1 September 2025 09:05:07, built-in names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/text.h"

namespace jetzt_testing {

// The build's header and help lines, from tests/program_texts.in.
#include "program_texts.inc"

// LINES, each with CR LF, with PROGRAM replaced by the program's name.
template <std::size_t N>
std::vector<std::string> LinesOf(const char* const (&lines)[N], const std::string& program) {
  std::vector<std::string> texts;
  for (std::string line : lines) {
    for (std::size_t at = line.find("PROGRAM"); at != std::string::npos;
         at = line.find("PROGRAM", at + program.size())) {
      line.replace(at, 7, program);
    }
    texts.push_back(line + "\r\n");
  }
  return texts;
}

inline std::string Joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += text;
  return all;
}

// The header and the help of a run of PROGRAM, as one text each.
inline std::string Header(const std::string& program) {
  return Joined(LinesOf(kHeaderLines, program));
}
inline std::string Help(const std::string& program) { return Joined(LinesOf(kHelpLines, program)); }

// The header as the console module writes it: the notice line in two
// writes, the rest a write per line.
inline const std::vector<std::string>& HeaderTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> lines = LinesOf(kHeaderLines, "tool.exe");
    std::vector<std::string> writes;
    for (const std::string& line : lines) {
      std::size_t notice = line.find("(C) ");
      if (notice == std::string::npos) {
        writes.push_back(line);
      } else {
        writes.push_back(line.substr(0, notice));
        writes.push_back(line.substr(notice));
      }
    }
    return writes;
  }();
  return texts;
}

inline const std::vector<std::string>& HelpTexts() {
  static const std::vector<std::string> texts = LinesOf(kHelpLines, "tool.exe");
  return texts;
}

struct ProgramPath {
  const char* name;
  std::vector<rtl::Text> arguments;
  bool helpBeeps;  // the unknown switch beeps once the header is out
  std::vector<std::string> texts;
};

inline std::vector<ProgramPath> ProgramPaths() {
  auto joined = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  return {
      {"no arguments",
       {},
       false,
       joined(HeaderTexts(), {"Datum:   Mo., 1. September 2025\r\n", "Uhrzeit: 09:05:07\r\n"})},
      {"help", {u"/?"}, false, joined(HeaderTexts(), HelpTexts())},
      {"unknown switch",
       {u"/x"},
       true,
       joined(joined(HeaderTexts(), HelpTexts()), {"Der Parameter \"/X\" existiert nicht!\r\n"})},
  };
}

}  // namespace jetzt_testing
