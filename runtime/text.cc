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
  size_t copied = 0;  // the pattern before this is in out
  for (size_t i = 0; i + 1 < pattern.size() && next != args.end(); ++i) {
    if (pattern[i] == u'%' && (pattern[i + 1] == u's' || pattern[i + 1] == u'd')) {
      out.append(pattern.substr(copied, i - copied));
      out.append(*next++);
      copied = ++i + 1;
    }
  }
  out.append(pattern.substr(copied));
  return out;
}

Text IntToText(std::int64_t value, int minDigits) {
  Text out;
  AppendInt(out, value, minDigits);
  return out;
}

void AppendInt(Text& out, std::int64_t value, int minDigits) {
  // Digits from the end of a buffer that holds the longest number.
  char16_t digits[24];
  char16_t* first = digits + sizeof digits / sizeof digits[0];
  // Work on the magnitude as unsigned so that the smallest value is safe.
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    *--first = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  int count = static_cast<int>(digits + sizeof digits / sizeof digits[0] - first);
  if (value < 0) out.push_back(u'-');
  if (count < minDigits) out.append(static_cast<size_t>(minDigits - count), u'0');
  out.append(first, static_cast<size_t>(count));
}

Text ExtractFileName(TextView path, TextView delimiters) {
  size_t pos = path.find_last_of(delimiters);
  return Text(pos == TextView::npos ? path : path.substr(pos + 1));
}

}  // namespace rtl
