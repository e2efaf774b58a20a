// Joining, splitting and classifying arguments. The input's first line
// holds the options: its first character's bit 0 asks for the upper-cased
// second character of switches, bit 1 takes the words from the command line
// (otherwise they are handed to the class); the rest of the line are the
// switch characters. Every further line is one word or argument.
//
// The class is checked against a plain reading of the rules and against
// facts that hold whatever the rules' details.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "lib/LxConst.h"
#include "lib/LxParameter.h"
#include "runtime/process.h"
#include "testing/process_fixture.h"

namespace {

using rtl::Text;
using rtl::TextView;
using Texts = std::vector<Text>;

bool IsTrimmed(TextView t) { return t.empty() || (t.front() > 32 && t.back() > 32); }

// Cuts every unit up to 32 from both ends, NUL included; a text of nothing else becomes empty.
Text Trimmed(TextView t) {
  while (!t.empty() && t.front() <= 32) t.remove_prefix(1);
  while (!t.empty() && t.back() <= 32) t.remove_suffix(1);
  return Text(t);
}

// The separator depends on an argument's position, not on what follows it: "a" and a blank
// argument give "a|", while "a", a blank one and "b" give "a|b".
Text Joined(const Texts& arguments) {
  Text out;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    Text t = Trimmed(arguments[i]);
    if (t.empty()) continue;
    out += t;
    if (i + 1 < arguments.size()) out += u'|';
  }
  return out;
}

// Empty fields are dropped, so "a||b|" gives "a" and "b", and a trailing separator left by Joined
// adds nothing.
Texts Fields(TextView text) {
  Texts fields;
  Text field;
  for (char16_t c : text) {
    if (c != u'|') {
      field.push_back(c);
    } else if (!field.empty()) {
      fields.push_back(field);
      field.clear();
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

struct Classified {
  Texts dateien;
  Texts parameter;
};

// Each word is cut in front of every switch character. What precedes the first one goes to
// dateien; each later piece keeps its switch character and goes to parameter. With "/" as a switch
// character, "a.txt/x/y" gives "a.txt" in dateien and "/x" and "/y" in parameter.
Classified Classify(const Texts& words, const bool (&isSwitchChar)[256], bool upperSecond) {
  Classified out;
  for (const Text& word : words) {
    std::size_t start = 0;
    bool isSwitch = false;
    // Files the piece from start up to end, judged by isSwitch as it stands, so it has to run
    // before either is changed for the next piece.
    auto store = [&](std::size_t end) {
      Text token = Trimmed(TextView(word).substr(start, end - start));
      if (token.empty()) return;
      if (!isSwitch) {
        out.dateien.push_back(token);
        return;
      }
      // Counted after trimming, so "/x" becomes "/X"; a lone "/" has no second unit to change.
      if (upperSecond && token.size() >= 2) {
        Text second(1, token[1]);
        rtl::Platform().UpperCase(second);
        token[1] = second[0];
      }
      out.parameter.push_back(token);
    };
    for (std::size_t i = 0; i < word.size(); ++i) {
      // The range test comes first because the table has only 256 entries.
      if (word[i] <= 255 && isSwitchChar[word[i]]) {
        store(i);
        isSwitch = true;
        start = i;
      }
    }
    // The last piece has no switch character behind it to trigger its storing.
    store(word.size());
  }
  return out;
}

// The switch characters are held twice: as a plain table for Classify and as the set handed to the
// class under test.
struct Case {
  bool upperSecond = false;
  bool fromCommandLine = false;
  bool isSwitchChar[256] = {};
  LxConst::TCharSet switchChars;
  Texts words;
};
// Check takes no arguments, so the case reaches it through this pointer, which is valid only while
// the run lasts.
const Case* g_case = nullptr;

// Reads one of the two lists through its 1-based accessor and also requires an empty text for
// indexes outside 1 to count.
Texts All(const LxParameter::TParamClass& p, bool switches) {
  Texts out;
  int count = switches ? p.ParameterCount() : p.DateienCount();
  for (int i = 1; i <= count; ++i) out.push_back(switches ? p.Parameter(i) : p.Dateien(i));
  for (int outside : {0, -1, count + 1, INT32_MIN, INT32_MAX})
    FUZZ_CHECK((switches ? p.Parameter(outside) : p.Dateien(outside)).empty());
  return out;
}

int Check() {
  const Case& c = *g_case;
  FUZZ_CHECK(LxParameter::GetParameterString() == Joined(c.words));
  Texts fromCommandLine = Fields(Joined(c.words));
  for (const Text& word : c.words)  // an empty text stands for the command line
    FUZZ_CHECK(LxParameter::SplitParameterString(word) ==
               (word.empty() ? fromCommandLine : Fields(word)));
  FUZZ_CHECK(LxParameter::SplitParameterString(u"") == fromCommandLine);

  // An empty list makes the class read the command line, so a case without words takes that path
  // whatever its option bit says.
  Texts given = c.fromCommandLine ? Texts() : c.words;
  LxParameter::TParamClass p(given, c.switchChars, c.upperSecond);
  Texts words = given.empty() ? fromCommandLine : given;
  Classified expected = Classify(words, c.isSwitchChar, c.upperSecond);
  Texts dateien = All(p, false);
  Texts parameter = All(p, true);
  FUZZ_CHECK(dateien == expected.dateien);
  FUZZ_CHECK(parameter == expected.parameter);

  bool anySwitchChar = false;
  bool anyVisibleSwitchChar = false;
  for (const Text& word : words) {
    for (char16_t ch : word) {
      bool member = ch <= 255 && c.isSwitchChar[ch];
      FUZZ_CHECK(member == c.switchChars.Contains(ch));
      anySwitchChar |= member;
      // A blank switch character can be trimmed away, leaving no piece: the word " " with " " as a
      // switch character gives no parameter. Only one above 32 is sure to leave one.
      anyVisibleSwitchChar |= member && ch > 32;
    }
  }
  if (!anySwitchChar) FUZZ_CHECK(parameter.empty());
  if (anyVisibleSwitchChar) FUZZ_CHECK(!parameter.empty());
  for (const Text& t : dateien) {
    FUZZ_CHECK(!t.empty() && IsTrimmed(t));
    for (char16_t ch : t) FUZZ_CHECK(!c.switchChars.Contains(ch));
  }
  for (const Text& t : parameter) FUZZ_CHECK(!t.empty() && IsTrimmed(t));
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Text> lines = jetzt_fuzz::Lines(jetzt_fuzz::InputText(data, size));
  Case c;
  // Lines returns at least one line even for empty input, so this index and the begin() + 1 below
  // are valid.
  const Text& options = lines[0];
  if (!options.empty()) {
    c.upperSecond = (options[0] & 1) != 0;
    c.fromCommandLine = (options[0] & 2) != 0;
    for (std::size_t i = 1; i < options.size(); ++i) {
      // Without this the cast below would fold a larger code into the set: 0x12F would become "/".
      if (options[i] > 255) continue;
      c.isSwitchChar[options[i]] = true;
      c.switchChars.Include(static_cast<unsigned char>(options[i]));
    }
  }
  c.words.assign(lines.begin() + 1, lines.end());

  jetzt_testing::FakeOs os;
  os.arguments = c.words;
  g_case = &c;
  jetzt_testing::RunInProcess(os, Check);
  // The case is a local, so the pointer must not outlive this call.
  g_case = nullptr;
  return 0;
}
