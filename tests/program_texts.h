// The texts a run of the program writes on each path, one entry per write
// of the console module, with the fake system's defaults: program file
// C:\Tools\tool.exe, Monday 1 September 2025 09:05:07, built-in names.
#pragma once

#include <string>
#include <vector>

#include "runtime/text.h"

namespace jetzt_testing {

inline const std::vector<std::string>& HeaderTexts() {
  static const std::vector<std::string> texts = {
      "\r\n",
      "tool.exe V1.01 (D10.3)\r\n",
      "Datum und Uhrzeit auf der Konsole. ",
      "(C) Die Autoren von jetzt, 2009-2019\r\n",
      "    E-Mail: jetzt@example.org, Internet: https://example.org/jetzt\r\n",
      "\r\n",
  };
  return texts;
}

inline const std::vector<std::string>& HelpTexts() {
  static const std::vector<std::string> texts = {
      "Dieses Programm zeigt das aktuelle Datum und die aktuelle Uhrzeit an.\r\n",
      "\r\n",
      "Syntax: tool.exe [/?|/H]\r\n",
      "\r\n",
      "/? oder /H  =  Zeigt diese Hilfe.\r\n",
      "\r\n",
      "Beispiel: tool.exe\r\n",
      "\r\n",
  };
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
