#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace story2ini::check {

enum class Language { english, japanese };

// How a finding names its place, for the editors that jump to it: "story.txt:12:5:" as the GNU
// compilers write it (the column in bytes), or "story.txt(12,5):" as the Windows compilers do
// (the column in characters).
enum class ReportForm { gnu, msvc };

// Why a file could not be opened, as far as the system tells.
enum class OpenProblem { missing, directory, denied, other };


// What story2ini-check needs of the system beyond reading files (Io): somewhere to write its
// report, and text made fit to show. The report is UTF-8 until it reaches the system.
class CheckHost {
 public:
  virtual ~CheckHost() = default;
  // Writes part of the report.
  virtual void write(std::string_view utf8) = 0;
  // Whether a write of the report has failed (a full disk, say): the run then says so on
  // standard error, in a line of its own (UTF-8), and ends with exit status 2.
  virtual bool report_failed() const { return false; }
  virtual void write_error(std::string_view utf8) { (void)utf8; }
  // A story's bytes as UTF-8: taken as UTF-8 when `utf8`, as code page 932 otherwise. Bytes that
  // are no character come out as \xNN.
  virtual std::string story_text(std::string_view bytes, bool utf8) = 0;
  // The same appended to `out` as a page shows it (see append_html), where the system has a way
  // quicker than the two steps; false, with `out` untouched, where it has none.
  virtual bool append_story_html(std::string& out, std::string_view bytes, bool utf8) {
    (void)out, (void)bytes, (void)utf8;
    return false;
  }
  // A file name from the command line as UTF-8.
  virtual std::string argument_text(std::string_view bytes) = 0;
  virtual OpenProblem why_not_opened(const char* name) = 0;
  // The name under which Io opens standard input ("-" on the command line).
  virtual const char* standard_input_name() const { return "/dev/stdin"; }
  // --encoding=utf-8: the report goes to a pipe or a file as UTF-8 where the system would write
  // it in its own code page. (A console shows characters, whatever their encoding.)
  virtual void report_in_utf8() {}
  // Whether a story can be dropped onto the program's icon to be checked (what to advise when
  // story.txt is not in the current folder).
  virtual bool takes_dropped_files() const { return false; }
  // Runs `beside` and `here` at the same time where the system can, else one after the other;
  // returns when both are done. They share nothing but the files they read.
  virtual void at_once(const std::function<void()>& beside, const std::function<void()>& here) {
    beside();
    here();
  }

  // --html writes one file, FILE, by way of a new one beside it, which takes its place once it
  // is whole: a page cut short by a full disk never stands in for a good one.
  // Whether the names `a` and `b` are one existing ordinary file (a link is its file).
  virtual bool same_file(const char* a, const char* b) {
    (void)a;
    (void)b;
    return false;
  }
  // Creates `name`, which must not exist yet (nothing at that name is followed or emptied), for
  // writing through Io; false when it exists or cannot be made.
  virtual bool create_new_file(const std::string& name, std::intptr_t& file) {
    (void)name;
    (void)file;
    return false;
  }
  // Puts `from` in the place of `to`, which goes, in one step where the system has one.
  virtual bool move_file(const std::string& from, const std::string& to) {
    (void)from;
    (void)to;
    return false;
  }
  virtual void remove_file(const std::string& name) { (void)name; }
};

}  // namespace story2ini::check
