/* A file system of two files that fail the way network and user-space
 * file systems can:
 * - "f" takes every write and fails every close with ENOSPC, as such a
 *   file system over a full disk or quota does: the write calls succeed,
 *   the error comes at close. Its bytes are kept in memory.
 * - "again" answers every write with EAGAIN ("try again"), while poll, which
 *   the file system does not answer, reports it writable at once.
 *
 * Usage: failing_fs MOUNTPOINT  (runs in the foreground until unmounted:
 * umount MOUNTPOINT or fusermount3 -u MOUNTPOINT) */
#define FUSE_USE_VERSION 31
#include <errno.h>
#include <fuse.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static char* content;
static size_t contentSize;

static int IsFile(const char* path) { return strcmp(path, "/f") == 0; }
static int IsAgain(const char* path) { return strcmp(path, "/again") == 0; }

static int GetAttr(const char* path, struct stat* st, struct fuse_file_info* fi) {
  (void)fi;
  memset(st, 0, sizeof *st);
  if (strcmp(path, "/") == 0) {
    st->st_mode = S_IFDIR | 0755;
    st->st_nlink = 2;
    return 0;
  }
  if (!IsFile(path) && !IsAgain(path)) return -ENOENT;
  st->st_mode = S_IFREG | 0666;
  st->st_nlink = 1;
  st->st_size = IsFile(path) ? (off_t)contentSize : 0;
  return 0;
}

static int Open(const char* path, struct fuse_file_info* fi) {
  (void)fi;
  return IsFile(path) || IsAgain(path) ? 0 : -ENOENT;
}

static int Create(const char* path, mode_t mode, struct fuse_file_info* fi) {
  (void)mode;
  return Open(path, fi);
}

static int Truncate(const char* path, off_t size, struct fuse_file_info* fi) {
  (void)fi;
  if (IsAgain(path)) return 0;
  if (!IsFile(path)) return -ENOENT;
  if ((size_t)size < contentSize) contentSize = (size_t)size;
  return 0;
}

static int Read(const char* path, char* buf, size_t size, off_t offset,
                struct fuse_file_info* fi) {
  (void)fi;
  if (!IsFile(path)) return -ENOENT;
  if ((size_t)offset >= contentSize) return 0;
  if (size > contentSize - (size_t)offset) size = contentSize - (size_t)offset;
  memcpy(buf, content + offset, size);
  return (int)size;
}

static int Write(const char* path, const char* buf, size_t size, off_t offset,
                 struct fuse_file_info* fi) {
  (void)fi;
  if (IsAgain(path)) return -EAGAIN;
  if (!IsFile(path)) return -ENOENT;
  size_t end = (size_t)offset + size;
  if (end > contentSize) {
    char* grown = realloc(content, end);
    if (grown == NULL) return -ENOMEM;
    memset(grown + contentSize, 0, (size_t)offset > contentSize ? (size_t)offset - contentSize : 0);
    content = grown;
    contentSize = end;
  }
  memcpy(content + offset, buf, size);
  return (int)size;
}

/* close(2) of a descriptor of "f" reports this. */
static int Flush(const char* path, struct fuse_file_info* fi) {
  (void)fi;
  return IsFile(path) ? -ENOSPC : 0;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s MOUNTPOINT\n", argv[0]);
    return 2;
  }
  struct fuse_operations operations;
  memset(&operations, 0, sizeof operations);
  operations.getattr = GetAttr;
  operations.open = Open;
  operations.create = Create;
  operations.truncate = Truncate;
  operations.read = Read;
  operations.write = Write;
  operations.flush = Flush;
  /* Foreground, one thread, mounted at the given point. */
  char* fuseArgv[] = {argv[0], "-f", "-s", argv[1], NULL};
  return fuse_main(4, fuseArgv, &operations, NULL);
}
