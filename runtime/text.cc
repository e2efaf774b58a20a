#include "runtime/text.h"

namespace rtl {

Text Trim(TextView s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && s[begin] <= 32) ++begin;
  while (end > begin && s[end - 1] <= 32) --end;
  return Text(s.substr(begin, end - begin));
}

Text Format(TextView pattern, std::initializer_list<TextView> args) {
  // Room for the pattern and every argument: one allocation at most.
  std::size_t size = pattern.size();
  for (TextView arg : args) size += arg.size();
  Text out;
  out.reserve(size);
  auto next = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    char16_t c = pattern[i];
    if (c == u'%' && i + 1 < pattern.size() &&
        (pattern[i + 1] == u's' || pattern[i + 1] == u'd') &&
        next != args.end()) {
      out.append(*next++);
      ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

Text IntToText(std::int64_t value, int minDigits) {
  char16_t digits[24];
  int n = 0;
  // Work on the magnitude as unsigned so that the smallest value is safe.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  do {
    digits[n++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  Text out;
  if (value < 0) out.push_back(u'-');
  for (int pad = n; pad < minDigits; ++pad) out.push_back(u'0');
  while (n > 0) out.push_back(digits[--n]);
  return out;
}

Text ExtractFileName(TextView path, TextView delimiters) {
  size_t pos = path.find_last_of(delimiters);
  return Text(pos == TextView::npos ? path : path.substr(pos + 1));
}

Text AsciiToText(std::string_view ascii) {
  return Text(ascii.begin(), ascii.end());
}

}  // namespace rtl
