/*
 * Cuts the text in a single pass: each round skips blanks and empty quote pairs, then gathers one
 * word in pieces, leaving its quotes out.
 */
#include "runtime/command_line.h"

namespace rtl {

std::vector<Text> CutCommandLine(TextView commandLine) {
  TextView text = commandLine.substr(0, commandLine.find(u'\0'));
  std::vector<Text> words;
  size_t pos = 0;
  for (;;) {
    for (;;) {
      if (pos < text.size() && text[pos] <= 32) {
        ++pos;
      } else if (pos + 1 < text.size() && text[pos] == u'"' && text[pos + 1] == u'"') {
        pos += 2;
      } else {
        break;
      }
    }
    Text word;
    bool quoted = false;
    size_t start = pos;
    while (pos < text.size()) {
      char16_t c = text[pos];
      if (c == u'"') {
        word.append(text.substr(start, pos - start));
        quoted = !quoted;
        // The next piece starts behind the quote: a"b c"d gathers a, then b c, then d, giving ab
        // cd.
        start = ++pos;
      } else if (!quoted && c <= 32) {
        break;
      } else {
        ++pos;
      }
    }
    word.append(text.substr(start, pos - start));
    if (word.empty()) break;
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace rtl
