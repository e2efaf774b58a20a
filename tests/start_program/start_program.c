/* Starts a program in the ways a shell cannot, so that the tests see the
 * name it shows when started so:
 *
 *   start_program fexecve FILE ARGV0 [ARG...]
 *     FILE opened and executed through its descriptor (fexecve), with the
 *     argument vector ARGV0 ARG...; ARGV0 may be empty. FILE may be relative
 *     to the working directory, which a path too long for one system call
 *     needs.
 *   start_program execveat DIR NAME ARGV0 [ARG...]
 *     NAME executed relative to a descriptor of the folder DIR (execveat).
 *
 * On success it is the program. Where it cannot start it, it says why on
 * standard error and exits with status 127. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

extern char** environ;

static int Usage(void) {
  fprintf(stderr,
          "usage: start_program fexecve FILE ARGV0 [ARG...]\n"
          "       start_program execveat DIR NAME ARGV0 [ARG...]\n");
  return 2;
}

static int Failed(const char* what, const char* path) {
  fprintf(stderr, "start_program: %s %s: %s\n", what, path, strerror(errno));
  return 127;
}

int main(int argc, char** argv) {
  if (argc >= 4 && strcmp(argv[1], "fexecve") == 0) {
    int fd = open(argv[2], O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Failed("open", argv[2]);
    fexecve(fd, argv + 3, environ);
    return Failed("fexecve", argv[2]);
  }
  if (argc >= 5 && strcmp(argv[1], "execveat") == 0) {
    int dir = open(argv[2], O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return Failed("open", argv[2]);
    /* The system call itself: the C library's wrapper is younger than
     * some systems that have the call. */
    syscall(SYS_execveat, dir, argv[3], argv + 4, environ, 0);
    return Failed("execveat", argv[3]);
  }
  return Usage();
}
