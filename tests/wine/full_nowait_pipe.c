/* Runs a Windows program with its standard output on the write end of a
 * named pipe in non-blocking mode (PIPE_NOWAIT) that is already full and
 * never read: every write to it takes nothing and returns at once.
 *
 * Usage: full_nowait_pipe.exe LIMIT_SECONDS PROGRAM [ARGS...]
 * Exit status: the program's, where it ends within LIMIT_SECONDS; 101
 * where the pipe cannot be made or filled; 102 where the program had to be
 * ended at the limit (it is ended, never left running). Standard input and
 * error are passed on to the program.
 */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

enum { kSetupFailed = 101, kTimedOut = 102 };

static int Fail(const char* what) {
  fprintf(stderr, "full_nowait_pipe: %s failed, error %lu\n", what, GetLastError());
  return kSetupFailed;
}

/* The command line after its first N words, as the system hands it over. */
static wchar_t* AfterWords(wchar_t* line, int n) {
  while (n-- > 0) {
    int quoted = 0;
    while (*line != L'\0' && (quoted || (*line != L' ' && *line != L'\t'))) {
      if (*line == L'"') quoted = !quoted;
      ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
  }
  return line;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: full_nowait_pipe.exe LIMIT_SECONDS PROGRAM [ARGS...]\n");
    return 2;
  }
  DWORD limit = (DWORD)strtoul(argv[1], NULL, 10) * 1000;

  wchar_t name[64];
  swprintf(name, sizeof name / sizeof name[0], L"\\\\.\\pipe\\full-nowait-%lu",
           GetCurrentProcessId());
  HANDLE server = CreateNamedPipeW(name, PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 0,
                                   4096, 0, NULL);
  if (server == INVALID_HANDLE_VALUE) return Fail("CreateNamedPipe");
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, NULL, TRUE};
  HANDLE client = CreateFileW(name, GENERIC_WRITE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0,
                              &inherited, OPEN_EXISTING, 0, NULL);
  if (client == INVALID_HANDLE_VALUE) return Fail("CreateFile");
  DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
  if (!SetNamedPipeHandleState(client, &mode, NULL, NULL)) return Fail("SetNamedPipeHandleState");

  /* Fill the pipe until a write takes nothing; a pipe that takes more
   * than 64 MB is not filling. */
  static char block[4096];
  DWORD total = 0, written = 1;
  while (written > 0) {
    if (!WriteFile(client, block, sizeof block, &written, NULL)) return Fail("WriteFile");
    total += written;
    if (total > (64u << 20)) {
      fprintf(stderr, "full_nowait_pipe: the pipe takes more than 64 MB\n");
      return kSetupFailed;
    }
  }

  STARTUPINFOW startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = client;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process;
  if (!CreateProcessW(NULL, AfterWords(GetCommandLineW(), 2), NULL, NULL, TRUE, 0, NULL, NULL,
                      &startup, &process))
    return Fail("CreateProcess");
  CloseHandle(process.hThread);
  DWORD status = kTimedOut;
  if (WaitForSingleObject(process.hProcess, limit) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &status);
  } else {
    fprintf(stderr, "full_nowait_pipe: the program did not end within %s s\n", argv[1]);
    TerminateProcess(process.hProcess, kTimedOut);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  CloseHandle(process.hProcess);
  CloseHandle(client);
  CloseHandle(server);
  return (int)status;
}
