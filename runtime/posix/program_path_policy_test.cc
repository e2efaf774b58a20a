#include "runtime/posix/program_path_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace rtl {
namespace {

TEST(DeletedMarkTest, OnlyAtTheEndAndNeverTheWholeName) {
  struct Case {
    const char* path;
    const char* without;
  } const cases[] = {
      {"/usr/bin/jetzt (deleted)", "/usr/bin/jetzt"},         {"/usr/bin/jetzt", "/usr/bin/jetzt"},
      {"/tmp/a (deleted) (deleted)", "/tmp/a (deleted)"},  // one mark only
      {"/tmp/a (deleted)/jetzt", "/tmp/a (deleted)/jetzt"},   {" (deleted)", " (deleted)"},
      {"/usr/bin/jetzt(deleted)", "/usr/bin/jetzt(deleted)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithoutDeletedMark(c.path), c.without) << c.path;
    EXPECT_EQ(EndsInDeletedMark(c.path), std::string_view(c.path) != c.without) << c.path;
  }
}

TEST(DescriptorPathTest, OnlyTheDescriptorFolders) {
  struct Case {
    const char* path;
    bool isDescriptor;
  } const cases[] = {
      {"/dev/fd/3", true},
      {"/proc/self/fd/4", true},
      {"/dev/fd/12", true},
      {"/dev/fdx/3", false},
      {"/dev/fd", false},
      {"/dev/fd/", false},
      {"/usr/bin/jetzt", false},
      {"dev/fd/3", false},
      {"/tmp/dev/fd/3", false},
      {"", false},
      // A name relative to a folder's descriptor (execveat) names a file.
      {"/dev/fd/3/heute", false},
      {"/proc/self/fd/3/bin/heute", false},
      {"/dev/fd/3x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDescriptorPath(c.path), c.isDescriptor) << c.path;
}

TEST(StartedProgramPathTest, ExecutedPathOnlyWhereTheVectorIsTheProgramsOwn) {
  const char* const loader = "/lib64/ld-linux-x86-64.so.2";
  struct Case {
    const char* executed;
    bool vectorDescribesProgram;
    const char* argv0;
    const char* expected;
  } const cases[] = {
      {"/usr/bin/heute", true, "heute", "/usr/bin/heute"},   // found through PATH
      {"/usr/bin/heute", true, "anders", "/usr/bin/heute"},  // exec -a
      {loader, false, "bin/heute", "bin/heute"},             // an old loader started as the program
      {"/dev/fd/3", true, "/dev/fd/3", nullptr},             // fexecve
      {"/proc/self/fd/3", true, "anders", "anders"},
      {"/dev/fd/3", false, "", nullptr},
      {"/dev/fd/3/heute", true, "anders", "/dev/fd/3/heute"},  // execveat
      {"/dev/fd/3", true, "anders/", nullptr},                 // no file name
      {"bin/", true, "anders", "anders"},
      {nullptr, true, "bin/heute", "bin/heute"},  // no AT_EXECFN
      {"", true, nullptr, nullptr},
      {loader, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const char* path = StartedProgramPath(c.executed, c.vectorDescribesProgram, c.argv0);
    EXPECT_STREQ(path, c.expected)
        << (c.executed ? c.executed : "(none)") << " " << c.vectorDescribesProgram << " "
        << (c.argv0 ? c.argv0 : "(none)");
  }
}

TEST(ProgramPathOfLinkTest, DeletedMarkOnlyWhereNoFileIsSoNamedAndTheBuiltInNameLast) {
  struct Case {
    const char* link;
    bool markedPathNamesProgram;
    const char* expected;
  } const cases[] = {
      {"/usr/bin/jetzt", false, "/usr/bin/jetzt"},
      {"/usr/bin/jetzt (deleted)", false, "/usr/bin/jetzt"},           // removed while it runs
      {"/usr/bin/jetzt (deleted)", true, "/usr/bin/jetzt (deleted)"},  // really so named
      {"", false, "jetzt"},  // not to be read: no /proc, or too long a path
  };
  for (const Case& c : cases) {
    bool asked = false;
    std::string_view path = ProgramPathOfLink(c.link, [&] {
      asked = true;
      return c.markedPathNamesProgram;
    });
    EXPECT_EQ(path, c.expected) << c.link;
    // The files are compared only where the mark leaves a doubt.
    EXPECT_EQ(asked, EndsInDeletedMark(c.link)) << c.link;
  }
}

TEST(ShownNameTest, ControlCharactersAreQuestionMarks) {
  struct Case {
    const char16_t* name;
    const char16_t* shown;
  } const cases[] = {
      {u"heute", u"heute"},
      {u"\x1b]0;Titel\a", u"?]0;Titel?"},
      {u"\x1b[31mrot", u"?[31mrot"},
      {u"zwei\nZeilen\r", u"zwei?Zeilen?"},
      {u"\x01 \x1f~\x7f", u"? ?~?"},  // the edges of C0, and DEL
      // C1, which a UTF-8 terminal and an 8-bit one both obey; what
      // follows it is a letter.
      {u"\u0080\u009b31m\u009f\u00a0\u00e4", u"??31m?\u00a0\u00e4"},
      {u"\ufffd\u2028\U0001F600", u"\ufffd\u2028\U0001F600"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    Text text = c.name;
    ShowControlsAsQuestionMarks(text);
    EXPECT_EQ(text, c.shown);
  }
}

}  // namespace
}  // namespace rtl
