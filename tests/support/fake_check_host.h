#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_main.h"
#include "check/bytes/escaped_text.h"
#include "check/host/system_host.h"
#include "support/fake_io.h"

namespace story2ini::testing {

// The checker's host in memory: the report is kept, and story bytes beyond ASCII show as \xNN
// (unless the story is UTF-8), which keeps what a test expects free of any system's tables.
class FakeCheckHost final : public check::CheckHost {
 public:
  std::string report;
  check::OpenProblem problem = check::OpenProblem::missing;  // what the system says of a story

  void write(std::string_view utf8) override {
    if (fail_writes) {
      failed = true;
    } else {
      report.append(utf8);
    }
  }
  bool report_failed() const override { return failed; }
  void write_error(std::string_view utf8) override { errors.append(utf8); }
  std::string story_text(std::string_view bytes, bool utf8) override {
    if (utf8) return check::utf8_or_escaped(bytes);
    std::string out;
    for (const char c : bytes) {
      if (static_cast<unsigned char>(c) < 0x80) {
        out += c;
      } else {
        check::append_escaped(out, static_cast<unsigned char>(c));
      }
    }
    return out;
  }
  std::string argument_text(std::string_view bytes) override { return std::string(bytes); }
  // A name with files under it ("name/...") is a folder.
  check::OpenProblem why_not_opened(const char* name) override {
    if (io != nullptr) {
      const std::string folder = std::string(name) + "/";
      for (const auto& [file, bytes] : io->files) {
        if (file.compare(0, folder.size(), folder) == 0) return check::OpenProblem::directory;
      }
    }
    return problem;
  }
  bool takes_dropped_files() const override { return drop; }

  // The page's file (--html) in `io`'s files: a link is its file.
  bool same_file(const char* a, const char* b) override {
    if (io == nullptr) return false;
    const std::string x = target(a);
    return x == target(b) && io->files.count(x) > 0;
  }
  bool create_new_file(const std::string& name, std::intptr_t& file) override {
    if (io == nullptr || io->files.count(target(name)) > 0 || io->refuse_open.count(name) > 0) {
      return false;
    }
    return io->open_write(name.c_str(), file, kNoFile);
  }
  bool move_file(const std::string& from, const std::string& to) override {
    if (io == nullptr || fail_move || io->files.count(from) == 0) return false;
    io->files[target(to)] = io->files[from];
    io->files.erase(from);
    return true;
  }
  void remove_file(const std::string& name) override {
    if (io != nullptr) io->files.erase(name);
  }
  std::string target(const std::string& name) const {
    return io->links.count(name) > 0 ? io->links.at(name) : name;
  }

  FakeIo* io = nullptr;    // where the page goes
  bool fail_move = false;  // the page cannot take FILE's place
  bool drop = false;  // as the Windows host
  bool fail_writes = false;  // every write of the report fails, as on a full disk
  bool failed = false;
  std::string errors;  // standard error
};

struct CheckRun {
  int status = -1;
  std::string report;
  check::OpenProblem problem = check::OpenProblem::missing;  // what the system says of a story
};

// With STORY2INI_KEEP_STORIES set to a folder, every file a test gives the checker is kept there,
// named by its bytes' hash: tests/support/compare_builds.py runs two builds over them.
inline void keep_stories(const FakeIo& io) {
  const char* folder = std::getenv("STORY2INI_KEEP_STORIES");
  if (folder == nullptr || *folder == '\0') return;
  for (const auto& [name, bytes] : io.files) {
    const std::string path = std::string(folder) + "/test-" +
                             std::to_string(std::hash<std::string>{}(bytes)) + ".txt";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
}

// story2ini-check with these arguments (the program's name comes first by itself) over `io`.
inline CheckRun run_check(FakeIo& io, std::vector<std::string> args = {},
                          check::Language language = check::Language::english,
                          check::ReportForm form = check::ReportForm::gnu,
                          check::OpenProblem problem = check::OpenProblem::missing) {
  args.insert(args.begin(), "story2ini-check");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  keep_stories(io);
  FakeCheckHost host;
  host.problem = problem;
  host.io = &io;
  const int status =
      check::check_main(static_cast<int>(args.size()), argv.data(), io, host, language, form);
  return {status, host.report};
}

}  // namespace story2ini::testing
