/*
 * Judges paths by their text alone: cuts one deleted mark, chooses between the executed path and
 * argv[0], and masks control characters in place; returned views and pointers refer to the
 * caller's string.
 */
#include "runtime/posix/program_path_policy.h"

namespace rtl {

namespace {
constexpr std::string_view kDeletedMark = " (deleted)";
}  // namespace

bool EndsInDeletedMark(std::string_view path) {
  // Strictly longer, so a name that is only the mark is never cut to nothing, and the subtraction
  // cannot wrap.
  return path.size() > kDeletedMark.size() &&
         path.substr(path.size() - kDeletedMark.size()) == kDeletedMark;
}

std::string_view WithoutDeletedMark(std::string_view path) {
  return EndsInDeletedMark(path) ? path.substr(0, path.size() - kDeletedMark.size()) : path;
}

bool IsDescriptorPath(std::string_view path) {
  for (std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
    // A bare folder is skipped as well, so the digit loop never passes on zero characters.
    if (path.size() <= folder.size() || path.substr(0, folder.size()) != folder) continue;
    // Digits alone, by hand: find_first_not_of would bring in memchr, one
    // more symbol for the dynamic loader to look up at every start.
    for (char c : path.substr(folder.size())) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  }
  return false;
}

const char* StartedProgramPath(const char* executed, bool vectorDescribesProgram,
                               const char* argv0) {
  auto names = [](const char* path) {
    // Must come first: back() on an empty view is undefined.
    if (path == nullptr || *path == '\0') return false;
    std::string_view view(path);
    return view.back() != '/' && !IsDescriptorPath(view);
  };
  if (vectorDescribesProgram && names(executed)) return executed;
  if (names(argv0)) return argv0;
  return nullptr;
}

void ShowControlsAsQuestionMarks(Text& name) {
  for (char16_t& unit : name) {
    // Surrogates lie above these ranges, so pairs stay whole.
    if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F)) unit = u'?';
  }
}

}  // namespace rtl
