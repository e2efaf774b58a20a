// Cutting a command-line text into words: the words come out as the rules
// say (checked against a second, character-by-character reading of the
// rules), and words quoted back into a command line cut to themselves.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "runtime/command_line.h"

namespace {

using rtl::Text;
using rtl::TextView;

bool IsBlank(char16_t c) { return c >= 1 && c <= 32; }

// The rules read one character at a time, with a state for the quotes.
std::vector<Text> Words(TextView commandLine) {
  std::vector<Text> words;
  std::size_t end = 0;
  while (end < commandLine.size() && commandLine[end] != 0) ++end;
  TextView text = commandLine.substr(0, end);
  std::size_t pos = 0;
  for (;;) {
    bool skipped = true;
    while (skipped) {
      skipped = false;
      while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
        skipped = true;
      }
      if (pos + 1 < text.size() && text[pos] == u'"' && text[pos + 1] == u'"') {
        pos += 2;
        skipped = true;
      }
    }
    Text word;
    bool quoted = false;
    for (; pos < text.size(); ++pos) {
      char16_t c = text[pos];
      if (c == u'"') {
        quoted = !quoted;
      } else if (!quoted && c <= 32) {
        break;
      } else {
        word.push_back(c);
      }
    }
    if (word.empty()) return words;
    words.push_back(word);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Text commandLine = jetzt_fuzz::InputText(data, size);
  std::vector<Text> words = rtl::CutCommandLine(commandLine);

  FUZZ_CHECK(words == Words(commandLine));
  Text quotedBack;
  for (const Text& word : words) {
    FUZZ_CHECK(!word.empty());
    FUZZ_CHECK(word.find(u'"') == Text::npos);
    FUZZ_CHECK(word.find(u'\0') == Text::npos);
    quotedBack += u"\"" + word + u"\" ";
  }
  FUZZ_CHECK(rtl::CutCommandLine(quotedBack) == words);
  return 0;
}
