# The documents' examples show the header of version 1.01 built with the
# default addresses. The example checks read the build's own settings
# (generated/program_texts.sh beside the program, or JETZT_PROGRAM_TEXTS)
# and put the documented values in their place, in the program's output
# and in the examples alike: a build of another version or with other
# addresses passes the checks, and a manual page that CMake filled in with
# the build's settings compares like the Markdown documents. The address in
# a last-resort report changes with the build and the place of the failure:
# any eight hexadecimal digits stand for it.
# Usage, after opening.sh: need_build_texts PROGRAM before begin, which
# loads them; then as_documented <TEXT >TEXT.

as_documented() {
  # shellcheck disable=SC2154  # from the build's texts
  V=$project_version E=$jetzt_contact_email W=$jetzt_website Y=$jetzt_years perl -pe '
    s/ V\Q$ENV{V}\E \(D10\.3\)/ V1.01 (D10.3)/g;
    s/(Die Autoren von jetzt, )\Q$ENV{Y}\E/${1}2009-2019/g;
    s/(E-Mail: )\Q$ENV{E}\E(, Internet: )\Q$ENV{W}\E/${1}jetzt\@example.org${2}https:\/\/example.org\/jetzt/g;
    s/^(Exception \w+ in Modul .+ bei )[0-9A-F]{8}\.$/${1}XXXXXXXX./'
}
