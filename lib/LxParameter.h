// Sorting the words of the command line into switches and other words.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/LxConst.h"
#include "runtime/text.h"

namespace LxParameter {

using TStringArray = std::vector<rtl::Text>;

// The command-line arguments, each trimmed, blank ones left out, with "|"
// after each that is not the last argument.
rtl::Text GetParameterString();

// The non-empty fields of Text between the separators "|", untrimmed. An
// empty Text stands for GetParameterString().
TStringArray SplitParameterString(rtl::TextView Text);

// A switch is a token that begins with a switch character and runs to the
// next one or the end of its word; the text before a word's first switch
// character is one of the other words (Dateien). Stored tokens are trimmed
// and never empty. Readers count from 1 and give an empty text outside.
class TParamClass {
 public:
  // Parameters with no element means: the words of the command line.
  // ParameterInGbS: upper-case the second character of every switch.
  TParamClass(TStringArray Parameters, const LxConst::TCharSet& Parameterzeichen,
              bool ParameterInGbS);

  std::int32_t DateienCount() const { return static_cast<std::int32_t>(FDateien.size()); }
  std::int32_t ParameterCount() const { return static_cast<std::int32_t>(FParameter.size()); }
  rtl::Text Dateien(std::int32_t Index) const { return GetDateien(Index); }
  rtl::Text Parameter(std::int32_t Index) const { return GetParameter(Index); }
  rtl::Text GetDateien(std::int32_t Index) const;
  rtl::Text GetParameter(std::int32_t Index) const;

 private:
  void ClassifyParameters(const TStringArray& words, const LxConst::TCharSet& Parameterzeichen,
                          bool ParameterInGbS);
  void StoreToken(rtl::Text& token, bool isSwitch, bool ParameterInGbS);

  TStringArray FDateien;
  TStringArray FParameter;
};

}  // namespace LxParameter
