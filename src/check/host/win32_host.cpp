#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "check/bytes/encoding.h"
#include "check/bytes/escaped_text.h"
#include "check/host/system_host.h"
#include "platform/io.h"

namespace story2ini::check {
namespace {

std::wstring wide(std::string_view text, UINT code_page, DWORD flags = 0) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(code_page, flags, text.data(), size, nullptr, 0);
  if (n <= 0) return {};
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(), size, w.data(), n);
  return w;
}

std::string utf8(std::wstring_view w) {
  if (w.empty()) return {};
  const int size = static_cast<int>(w.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), size, s.data(), n, nullptr, nullptr);
  return s;
}

// Wide text in `code_page`, a character it lacks as "?" (no look-alike put in its place).
std::string in_code_page(std::wstring_view w, UINT code_page) {
  if (w.empty()) return {};
  const int size = static_cast<int>(w.size());
  const DWORD flags = WC_NO_BEST_FIT_CHARS;
  const int n = WideCharToMultiByte(code_page, flags, w.data(), size, nullptr, 0, "?", nullptr);
  if (n <= 0) return {};
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(code_page, flags, w.data(), size, s.data(), n, "?", nullptr);
  return s;
}

// Code page 932 character by character, so that a byte Windows cannot take shows as \xNN and
// the rest still reads.
std::string from_cp932(std::string_view bytes) {
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += bytes[i++];
      continue;
    }
    const std::size_t length = is_sjis_lead(b) && i + 1 < bytes.size() &&
                                       is_sjis_trail(static_cast<unsigned char>(bytes[i + 1]))
                                   ? 2
                                   : 1;
    const std::wstring w = wide(bytes.substr(i, length), 932, MB_ERR_INVALID_CHARS);
    if (w.empty()) {
      append_escaped(out, b);
      ++i;
    } else {
      out += utf8(w);
      i += length;
    }
  }
  return out;
}

bool is_console(HANDLE h) {
  DWORD mode = 0;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

DWORD WINAPI run_job(void* job) {
  (*static_cast<const std::function<void()>*>(job))();
  return 0;
}

class Win32CheckHost final : public CheckHost {
 public:
  void at_once(const std::function<void()>& beside, const std::function<void()>& here) override {
    HANDLE thread =
        CreateThread(nullptr, 0, run_job, const_cast<std::function<void()>*>(&beside), 0, nullptr);
    if (thread == nullptr) beside();  // no thread to be had: one after the other
    here();
    if (thread != nullptr) {
      WaitForSingleObject(thread, INFINITE);
      CloseHandle(thread);
    }
  }

  void write(std::string_view text) override {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
    if (is_console(out)) {
      // Wide characters show as they are, whatever the console's code page.
      const std::wstring w = wide(text, CP_UTF8);
      std::size_t done = 0;
      while (done < w.size()) {
        DWORD written = 0;
        const DWORD n = static_cast<DWORD>(w.size() - done > 8192 ? 8192 : w.size() - done);
        if (!WriteConsoleW(out, w.data() + done, n, &written, nullptr) || written == 0) {
          failed_ = true;
          return;
        }
        done += written;
      }
      return;
    }
    // Editors and shells decode a program's output with the console's code page (the ANSI one
    // when there is no console): the report goes out in it, a character it lacks as "?".
    Io& io = system_io();
    const UINT code_page = GetConsoleOutputCP() != 0 ? GetConsoleOutputCP() : GetACP();
    if (utf8_ || code_page == CP_UTF8) {
      if (!write_all(io, io.standard_output(), text.data(), text.size())) failed_ = true;
      return;
    }
    const std::string local = in_code_page(wide(text, CP_UTF8), code_page);
    if (!write_all(io, io.standard_output(), local.data(), local.size())) failed_ = true;
  }

  bool report_failed() const override { return failed_; }

  // In the console's code page, as the report (UTF-8 when there is none to be had).
  void write_error(std::string_view text) override {
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
    const UINT code_page = GetConsoleOutputCP() != 0 ? GetConsoleOutputCP() : GetACP();
    const std::string local =
        code_page == CP_UTF8 ? std::string(text) : in_code_page(wide(text, CP_UTF8), code_page);
    DWORD written = 0;
    WriteFile(err, local.data(), static_cast<DWORD>(local.size()), &written, nullptr);
  }

  void report_in_utf8() override { utf8_ = true; }

  std::string story_text(std::string_view bytes, bool as_utf8) override {
    return as_utf8 ? utf8_or_escaped(bytes) : from_cp932(bytes);
  }

  // The command line comes as wide characters, made UTF-8 (utf8_argument).
  std::string argument_text(std::string_view bytes) override { return utf8_or_escaped(bytes); }

  bool takes_dropped_files() const override { return true; }

  // Standard input has no name that Io can open on Windows (a pipe's has none at all).
  const char* standard_input_name() const override { return nullptr; }

  bool same_file(const char* a, const char* b) override {
    const auto look = [](const char* name) {
      return CreateFileW(wide(name, CP_UTF8).c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE x = look(a);
    HANDLE y = look(b);
    BY_HANDLE_FILE_INFORMATION p;
    BY_HANDLE_FILE_INFORMATION q;
    const bool same = x != INVALID_HANDLE_VALUE && y != INVALID_HANDLE_VALUE &&
                      GetFileType(x) == FILE_TYPE_DISK && GetFileType(y) == FILE_TYPE_DISK &&
                      GetFileInformationByHandle(x, &p) && GetFileInformationByHandle(y, &q) &&
                      !(p.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                      p.dwVolumeSerialNumber == q.dwVolumeSerialNumber &&
                      p.nFileIndexHigh == q.nFileIndexHigh && p.nFileIndexLow == q.nFileIndexLow;
    if (x != INVALID_HANDLE_VALUE) CloseHandle(x);
    if (y != INVALID_HANDLE_VALUE) CloseHandle(y);
    return same;
  }

  bool create_new_file(const std::string& name, std::intptr_t& file) override {
    HANDLE h = CreateFileW(wide(name, CP_UTF8).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    file = reinterpret_cast<std::intptr_t>(h);
    return true;
  }

  bool move_file(const std::string& from, const std::string& to) override {
    return MoveFileExW(wide(from, CP_UTF8).c_str(), wide(to, CP_UTF8).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }

  void remove_file(const std::string& name) override {
    DeleteFileW(wide(name, CP_UTF8).c_str());
  }
  OpenProblem why_not_opened(const char* name) override {
    const DWORD attributes = GetFileAttributesW(wide(name, CP_UTF8).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return OpenProblem::missing;
      }
      return error == ERROR_ACCESS_DENIED ? OpenProblem::denied : OpenProblem::other;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return OpenProblem::directory;
    return OpenProblem::other;
  }

 private:
  bool utf8_ = false;
  bool failed_ = false;
};

}  // namespace

Language system_language() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::japanese
                                                                    : Language::english;
}

ReportForm system_report_form() { return ReportForm::msvc; }

// A console that this process alone is attached to was made for it: started from Explorer.
// From a command prompt, cmd.exe shares the console; with output redirected there is nothing
// to keep open.
bool console_closes_with_program() {
  if (!is_console(GetStdHandle(STD_OUTPUT_HANDLE)) || !is_console(GetStdHandle(STD_INPUT_HANDLE))) {
    return false;
  }
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

void wait_for_enter(CheckHost& host, Language language) {
  host.write(language == Language::japanese ? "\nEnter キーを押すと閉じます。"
                                            : "\nPress Enter to close this window.");
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  wchar_t c = 0;
  DWORD read = 0;
  while (ReadConsoleW(in, &c, 1, &read, nullptr) && read == 1 && c != L'\r' && c != L'\n') {
  }
}

std::string utf8_argument(const wchar_t* argument) { return utf8(argument); }

// The one host of the program, made at first use.
CheckHost& system_check_host() {
  static Win32CheckHost host;
  return host;
}

}  // namespace story2ini::check
