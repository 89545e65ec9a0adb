#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/io.h"

namespace story2ini::testing {

// An in-memory file system behind the Io seam. Each knob makes one kind of trouble, so a test
// can show that the converter's bytes do not depend on how the system splits its transfers, and
// what happens when a transfer fails.
class FakeIo final : public Io {
 public:
  static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

  std::map<std::string, std::string> files;
  std::map<std::string, FileKind> kinds;     // absent: a disk file
  std::map<std::string, bool> refuse_open;   // the name cannot be opened at all
  std::map<std::string, std::string> links;  // a name that is another file's second name

  std::size_t max_read = kNever;       // longest read answered in full
  std::size_t fail_read_at = kNever;   // reads stop short at this offset, then fail
  bool fail_read_once = false;         // ... and only the first read there fails
  std::size_t max_write = kNever;      // longest write taken in full
  std::size_t fail_write_at = kNever;  // writes stop short at this offset, then fail
  int interrupt_every = 0;             // every n-th read or write call is interrupted
  long interrupt_call = 0;        // this one read or write call (counted from 1) is interrupted
  long short_call = 0;            // this one read or write call moves at most half its bytes
  bool fail_whole_write = false;  // a write that would cross fail_write_at takes nothing
  bool fail_close = false;

  bool console = false;
  bool fail_standard_output = false;
  std::string standard_output_bytes;
  std::vector<std::size_t> standard_output_writes;  // size of each write taken

  // What the converter did, for tests that count system calls.
  int reads = 0;
  std::size_t largest_read = 0;  // the most bytes one read asked for
  std::size_t bytes_read = 0;    // all that the reads gave
  int step_backs = 0;
  std::vector<std::size_t> file_writes;  // size of each write taken

  bool open_read(const char* name, FileHandle& file, FileKind& kind) override {
    if (refuse_open.count(name) || !files.count(name)) return false;
    kind = kinds.count(name) ? kinds[name] : FileKind::disk;
    file = add_open(name);
    return true;
  }

  bool open_write(const char* name, FileHandle& file, FileHandle keep) override {
    if (refuse_open.count(name)) return false;
    const std::string target = links.count(name) ? links[name] : name;
    if (keep != kNoFile && opens_.at(static_cast<std::size_t>(keep)).name == target) return false;
    files[target].clear();
    file = add_open(target);
    return true;
  }

  IoResult read(FileHandle file, char* data, std::size_t size) override {
    ++reads;
    largest_read = std::max(largest_read, size);
    if (interrupted()) return {IoStatus::interrupted, 0};
    if (calls_ == short_call) size = (size + 1) / 2;
    Open& f = opens_.at(static_cast<std::size_t>(file));
    const std::string& bytes = files[f.name];
    if (f.pos >= fail_read_at) {
      if (fail_read_once) fail_read_at = kNever;
      return {IoStatus::failed, 0};
    }
    std::size_t n = std::min({size, max_read, bytes.size() - std::min(bytes.size(), f.pos)});
    if (fail_read_at != kNever) n = std::min(n, fail_read_at - f.pos);
    bytes.copy(data, n, f.pos);
    f.pos += n;
    bytes_read += n;
    return {IoStatus::ok, n};
  }

  bool step_back(FileHandle file) override {
    ++step_backs;
    Open& f = opens_.at(static_cast<std::size_t>(file));
    const FileKind kind = kinds.count(f.name) ? kinds[f.name] : FileKind::disk;
    if (kind != FileKind::disk || f.pos == 0) return false;
    --f.pos;
    return true;
  }

  IoResult write(FileHandle file, const char* data, std::size_t size) override {
    if (interrupted()) return {IoStatus::interrupted, 0};
    if (file == kStandardOutput) {
      if (fail_standard_output) return {IoStatus::failed, 0};
      standard_output_bytes.append(data, size);
      standard_output_writes.push_back(size);
      return {IoStatus::ok, size};
    }
    std::string& bytes = files[opens_.at(static_cast<std::size_t>(file)).name];
    if (bytes.size() >= fail_write_at) return {IoStatus::failed, 0};
    if (fail_whole_write && fail_write_at - bytes.size() < size) return {IoStatus::failed, 0};
    if (calls_ == short_call) size = (size + 1) / 2;
    std::size_t n = std::min(size, max_write);
    if (fail_write_at != kNever) n = std::min(n, fail_write_at - bytes.size());
    bytes.append(data, n);
    file_writes.push_back(n);
    return {IoStatus::ok, n};
  }

  bool close(FileHandle file) override {
    Open& f = opens_.at(static_cast<std::size_t>(file));
    // A second close of a descriptor could close another file that took its number meanwhile.
    if (++f.closes > 1) return false;
    return !fail_close;
  }

  FileHandle standard_output() override { return kStandardOutput; }
  bool is_console(FileHandle file) override { return file == kStandardOutput && console; }

  // True while every file that was opened has been closed again, and none twice.
  bool all_closed() const {
    for (const Open& f : opens_) {
      if (f.closes != 1) return false;
    }
    return true;
  }

 private:
  static constexpr FileHandle kStandardOutput = 1000000;

  struct Open {
    std::string name;
    std::size_t pos = 0;
    int closes = 0;
  };

  FileHandle add_open(const std::string& name) {
    opens_.push_back({name});
    return static_cast<FileHandle>(opens_.size() - 1);
  }

  bool interrupted() {
    ++calls_;
    return calls_ == interrupt_call || (interrupt_every > 0 && calls_ % interrupt_every == 0);
  }

 public:
  long calls() const { return calls_; }

 private:
  std::vector<Open> opens_;
  long calls_ = 0;
};

}  // namespace story2ini::testing
