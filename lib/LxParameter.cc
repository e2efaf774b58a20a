/*
 * Turns a command line into two lists, switches and other words. The arguments are first joined
 * into one text with "|" as separator, that text is cut at each "|", and every resulting word is
 * scanned for switch characters. Because joining and cutting share the separator, a "|" inside an
 * argument also parts words.
 */
#include "lib/LxParameter.h"

#include <utility>

#include "runtime/os.h"

namespace LxParameter {
namespace {

rtl::Text EntryAt(const TStringArray& list, std::int32_t index) {
  // Testing for values below 1 first keeps index - 1 from overflowing at INT32_MIN.
  if (index < 1 || index > static_cast<std::int32_t>(list.size())) return {};
  return list[static_cast<size_t>(index - 1)];
}

}  // namespace

rtl::Text GetParameterString(rtl::Os& os) {
  int count = os.ArgumentCount();
  rtl::Text joined;
  for (int i = 1; i <= count; ++i) {
    rtl::Text argument = rtl::Trim(os.Argument(i));
    if (argument.empty()) continue;
    joined.append(argument);
    // Depends on position alone: "a" followed by a blank last argument gives "a|".
    if (i < count) joined.push_back(u'|');
  }
  return joined;
}

TStringArray SplitParameterString(rtl::TextView Text, rtl::Os& os) {
  rtl::Text fromCommandLine;
  if (Text.empty()) {
    fromCommandLine = GetParameterString(os);
    // Text only views fromCommandLine, which therefore has to outlive this block.
    Text = fromCommandLine;
  }
  // First pass counts the fields, so that the array is sized once.
  size_t fields = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    // A field counts at its first character: "a||b" counts at 0 and 3.
    if (Text[i] != u'|' && (i == 0 || Text[i - 1] == u'|')) ++fields;
  }
  TStringArray result;
  result.reserve(fields);
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find(u'|', start);
    if (end == rtl::TextView::npos) end = Text.size();
    if (end > start) result.emplace_back(Text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

TParamClass::TParamClass(const TStringArray& Words, const LxConst::TCharSet& Parameterzeichen,
                         LxConst::TUpperCase upperCase) {
  ClassifyParameters(Words, Parameterzeichen, upperCase);
}

rtl::Text TParamClass::GetDateien(std::int32_t Index) const { return EntryAt(FDateien, Index); }

rtl::Text TParamClass::GetParameter(std::int32_t Index) const { return EntryAt(FParameter, Index); }

void TParamClass::ClassifyParameters(const TStringArray& words,
                                     const LxConst::TCharSet& Parameterzeichen,
                                     LxConst::TUpperCase upperCase) {
  FDateien.clear();
  FParameter.clear();
  for (const rtl::Text& word : words) {
    rtl::Text token;
    bool isSwitch = false;
    for (char16_t c : word) {
      if (Parameterzeichen.Contains(c)) {
        // Closes the token before c; at a word's start it is empty and gets dropped.
        StoreToken(token, isSwitch, upperCase);
        isSwitch = true;
      }
      token.push_back(c);
    }
    StoreToken(token, isSwitch, upperCase);
  }
}

void TParamClass::StoreToken(rtl::Text& token, bool isSwitch, LxConst::TUpperCase upperCase) {
  rtl::Text trimmed = rtl::Trim(token);
  // Cleared before the early return, so the caller's next token starts empty.
  token.clear();
  if (trimmed.empty()) return;
  if (!isSwitch) {
    FDateien.push_back(std::move(trimmed));
    return;
  }
  if (upperCase && trimmed.size() >= 2) {
    rtl::Text second(1, trimmed[1]);
    upperCase(second);
    // A result that is not exactly one unit long is ignored, keeping the original character.
    if (second.size() == 1) trimmed[1] = second[0];
  }
  FParameter.push_back(std::move(trimmed));
}

}  // namespace LxParameter
