// Sorting the words of the command line into switches and other words.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/LxConst.h"
#include "runtime/text.h"

namespace rtl {
class Os;
}

namespace LxParameter {

using TStringArray = std::vector<rtl::Text>;

// The command-line arguments that os hands over, each trimmed, blank ones
// left out, with "|" after each that is not the last argument.
rtl::Text GetParameterString(rtl::Os& os);

// The non-empty fields of Text between the separators "|", untrimmed. An
// empty Text stands for GetParameterString(os).
TStringArray SplitParameterString(rtl::TextView Text, rtl::Os& os);

// Of the running process (lib/process_facade.cc): the same for its command
// line.
rtl::Text GetParameterString();
TStringArray SplitParameterString(rtl::TextView Text);

// A switch is a token that begins with a switch character and runs to the
// next one or the end of its word; the text before a word's first switch
// character is one of the other words (Dateien). Stored tokens are trimmed
// and never empty. Readers count from 1 and give an empty text outside.
class TParamClass {
 public:
  // The classification: the words as given (none are none), the second
  // character of every switch upper-cased by upperCase, or kept as it is
  // where upperCase carries no system.
  TParamClass(const TStringArray& Words, const LxConst::TCharSet& Parameterzeichen,
              LxConst::TUpperCase upperCase);
  // Of the running process (lib/process_facade.cc): Parameters with no
  // element means the words of its command line; ParameterInGbS
  // upper-cases by its system's rules. Outside a run there is no system:
  // given words are then classified with their case kept.
  TParamClass(const TStringArray& Parameters, const LxConst::TCharSet& Parameterzeichen,
              bool ParameterInGbS);

  std::int32_t DateienCount() const { return static_cast<std::int32_t>(FDateien.size()); }
  std::int32_t ParameterCount() const { return static_cast<std::int32_t>(FParameter.size()); }
  rtl::Text Dateien(std::int32_t Index) const { return GetDateien(Index); }
  rtl::Text Parameter(std::int32_t Index) const { return GetParameter(Index); }
  rtl::Text GetDateien(std::int32_t Index) const;
  rtl::Text GetParameter(std::int32_t Index) const;

 private:
  void ClassifyParameters(const TStringArray& words, const LxConst::TCharSet& Parameterzeichen,
                          LxConst::TUpperCase upperCase);
  void StoreToken(rtl::Text& token, bool isSwitch, LxConst::TUpperCase upperCase);

  TStringArray FDateien;
  TStringArray FParameter;
};

}  // namespace LxParameter
