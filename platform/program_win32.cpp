// Programs on Windows: CreateProcessW with pipes as the child's standard streams, inside a job
// object that ends the child when the job's last handle closes, which is when this process ends,
// in whatever way it ends.
#include <windows.h>

#include <algorithm>
#include <thread>

#include "platform/program.h"
#include "platform/program_messages.h"
#include "platform/text.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

Text systemMessage(DWORD code) {
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  Text text = length ? fromWide(std::wstring_view(message, length)) : Text(u"error ");
  LocalFree(message);
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u'.'))
    text.pop_back();
  if (!length)
    text += widen(std::to_string(code));
  return text;
}

// One argument as CommandLineToArgvW and the C runtime split it back: as it stands when it holds
// no blank and no quote (cmd.exe reads quotes its own way), else quoted, with the backslashes
// before a quote (and before the closing quote) doubled.
void appendQuoted(std::wstring& line, const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  size_t backslashes = 0;
  for (wchar_t unit : argument) {
    if (unit == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(unit == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += unit;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

std::wstring commandLineOf(const std::vector<std::string>& argv) {
  std::wstring line;
  for (const std::string& argument : argv) {
    if (!line.empty())
      line += L' ';
    appendQuoted(line, toWide(utf8ToUtf16(argument)));
  }
  return line;
}

/// Closes the handles it holds as it goes out of scope.
struct Handles {
  HANDLE inputRead = nullptr, inputWrite = nullptr, outputRead = nullptr, outputWrite = nullptr;
  HANDLE job = nullptr, process = nullptr, thread = nullptr;
  ~Handles() {
    for (HANDLE handle : {inputRead, inputWrite, outputRead, outputWrite, job, process, thread}) {
      if (handle)
        CloseHandle(handle);
    }
  }
};

bool makePipes(Handles& handles) {
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  return CreatePipe(&handles.inputRead, &handles.inputWrite, &inherited, 0) &&
         SetHandleInformation(handles.inputWrite, HANDLE_FLAG_INHERIT, 0) &&
         CreatePipe(&handles.outputRead, &handles.outputWrite, &inherited, 0) &&
         SetHandleInformation(handles.outputRead, HANDLE_FLAG_INHERIT, 0);
}

bool makeJob(Handles& handles) {
  handles.job = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  return handles.job && SetInformationJobObject(handles.job, JobObjectExtendedLimitInformation,
                                                &limits, sizeof limits);
}

// Started suspended, so that it runs only once it is in the job.
bool start(const std::vector<std::string>& argv, Handles& handles) {
  std::wstring line = commandLineOf(argv);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = handles.inputRead;
  startup.hStdOutput = handles.outputWrite;
  startup.hStdError = handles.outputWrite;
  PROCESS_INFORMATION started = {};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started))
    return false;
  handles.process = started.hProcess;
  handles.thread = started.hThread;
  if (!AssignProcessToJobObject(handles.job, handles.process)) {
    TerminateProcess(handles.process, 1);
    return false;
  }
  ResumeThread(handles.thread);
  return true;
}

constexpr size_t kKeptOutputBytes = 4096;

}  // namespace

ProgramOutcome runProgram(const std::vector<std::string>& argv, std::string_view input,
                          std::chrono::milliseconds timeLimit, ErrorText& error) {
  Handles handles;
  if (!makePipes(handles) || !makeJob(handles) || !start(argv, handles)) {
    error.fail(u"%s: %s", utf8ToUtf16(argv[0]), systemMessage(GetLastError()));
    return ProgramOutcome::NotStarted;
  }
  // The child holds its own ends now; the pipes break when it ends.
  CloseHandle(handles.inputRead);
  CloseHandle(handles.outputWrite);
  handles.inputRead = handles.outputWrite = nullptr;
  bool inputWritten = false;
  std::thread writer([&] {
    std::string_view pending = input;
    DWORD written = 0;
    while (!pending.empty() &&
           WriteFile(handles.inputWrite, pending.data(),
                     static_cast<DWORD>(std::min<size_t>(pending.size(), 65536)), &written,
                     nullptr))
      pending.remove_prefix(written);
    inputWritten = pending.empty();
    CloseHandle(handles.inputWrite);
    handles.inputWrite = nullptr;
  });
  std::string output;
  std::thread reader([&] {
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(handles.outputRead, chunk, sizeof chunk, &got, nullptr) && got > 0) {
      if (output.size() < kKeptOutputBytes)
        output.append(chunk, got);
    }
  });
  const DWORD waited = WaitForSingleObject(handles.process, static_cast<DWORD>(timeLimit.count()));
  if (waited != WAIT_OBJECT_0) {
    TerminateJobObject(handles.job, 1);
    WaitForSingleObject(handles.process, INFINITE);
  }
  writer.join();
  reader.join();
  if (waited != WAIT_OBJECT_0)
    return programTimedOut(argv[0], timeLimit, error);
  DWORD status = 1;
  GetExitCodeProcess(handles.process, &status);
  if (status != 0)
    return programFailed(argv[0], "exited with status " + std::to_string(status), output, error);
  if (!inputWritten) {
    error.fail(u"%s did not read all of its input", utf8ToUtf16(argv[0]));
    return ProgramOutcome::Failed;
  }
  return ProgramOutcome::Succeeded;
}

}  // namespace platform
