// The check's result made once and rendered by each front door: the policy (--ignore, the cap,
// the counts, line order), JSON Lines, SARIF, several files and standard input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/check_main.h"
#include "check/findings/finding_table.h"
#include "check/output/json_report.h"
#include "check/findings/result.h"
#include "support/fake_check_host.h"

namespace story2ini {
namespace {

using testing::FakeIo;
using testing::run_check;

// What a sink was given, in order: "line code text" per finding, then the file's end.
class Recorder final : public check::ResultSink {
 public:
  std::vector<std::string> got;
  void finding(const check::Finding& f) override {
    got.push_back(std::to_string(f.line) + " " + check::code_of(f.kind) + " " +
                  std::string(f.texts.quoted));
  }
  void end_file(const check::FileResult&) override { got.push_back("end"); }
  void other_file(const std::string&, const check::Finding&) override {}
};

check::Finding at(check::Kind kind, std::uint64_t line, std::string_view quoted = {}) {
  check::Finding f;
  f.kind = kind;
  f.line = line;
  f.texts.quoted = quoted;
  return f;
}

TEST(Result, PolicyIgnoresCapsCountsAndOrdersOnce) {
  Recorder sink;
  check::FileResult r;
  check::PolicyOptions options;
  options.ignored[static_cast<std::size_t>(check::Kind::blanks_only)] = true;
  {
    check::Policy policy(sink, options, r);
    // Texts are copied: the walk's buffer they came from is gone before they are given on.
    std::string buffer = "said";
    policy.finding(at(check::Kind::zero_byte, 9, buffer));
    buffer = "XXXX";
    policy.finding(at(check::Kind::blanks_only, 3));
    // Invalid bytes repeat on every line: twenty are given on, the rest counted.
    for (std::uint64_t line = 10; line < 35; ++line) {
      policy.finding(at(check::Kind::invalid_sjis, line));
    }
    // A finding about the whole file goes first, whatever its line.
    policy.finding(at(check::Kind::utf8_no_mark, 1));
    policy.finding(at(check::Kind::long_line, 2));
    policy.release();
  }
  ASSERT_EQ(sink.got.size(), 23u);
  EXPECT_EQ(sink.got[0], "1 E115 ");
  EXPECT_EQ(sink.got[1], "2 W203 ");
  EXPECT_EQ(sink.got[2], "9 E122 said");
  EXPECT_EQ(sink.got[3], "10 W206 ");
  EXPECT_EQ(sink.got[22], "29 W206 ");
  EXPECT_EQ(r.ignored, 1u);
  EXPECT_EQ(r.count(check::Severity::error), 2u);
  EXPECT_EQ(r.count(check::Severity::warning), 26u);
  EXPECT_EQ(r.count(check::Severity::note), 0u);
  EXPECT_EQ(r.left_out[static_cast<std::size_t>(check::Kind::invalid_sjis)], 5u);
  EXPECT_EQ(check::exit_status(r), 2);
}

TEST(Result, ExitStatusIsTheWorstOfTheResult) {
  check::FileResult r;
  r.opened = true;
  EXPECT_EQ(check::exit_status(r), 0);
  r.counts[static_cast<std::size_t>(check::Severity::note)] = 3;
  EXPECT_EQ(check::exit_status(r), 0);
  r.counts[static_cast<std::size_t>(check::Severity::warning)] = 1;
  EXPECT_EQ(check::exit_status(r), 1);
  r.read_failed = true;
  EXPECT_EQ(check::exit_status(r), 2);
  r.read_failed = false;
  r.opened = false;
  EXPECT_EQ(check::exit_status(r), 2);
}

// A line per finding and a summary per file, every field written out; a Shift_JIS character
// before the zero byte makes the column in characters differ from the one in bytes.
TEST(Result, JsonLinesCarryEveryFindingAndASummaryPerFile) {
  FakeIo io;
  io.files["story.txt"] = std::string("[story]\n\x82\xA0" "a\0b\n", 14);
  const testing::CheckRun r = run_check(io, {"--format=json", "story.txt", "gone.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.report,
            "{\"type\":\"finding\",\"file\":\"story.txt\",\"code\":\"E122\",\"severity\":\"error\","
            "\"line\":2,\"column\":4,\"character_column\":3,\"end_line\":2,\"end_column\":4,"
            "\"offset\":11,\"end_offset\":11,\"message\":\"entry [story] 0 holds a zero byte "
            "(invisible in most editors): the game's text ends there, and with no closing quote "
            "the opening one stays: the game shows \\\"\\\\x82\\\\xA0a (a stray quote at its start, "
            "and nothing after the zero byte); remove the zero byte\",\"facts\":{\"section\":\"[story]\","
            "\"quoted\":\"\\\\x82\\\\xA0a\"}}\n"
            "{\"type\":\"summary\",\"file\":\"story.txt\",\"opened\":true,\"read_failed\":false,"
            "\"sections\":1,\"entries\":1,\"errors\":1,\"warnings\":0,\"notes\":0,\"ignored\":0,"
            "\"exit_status\":2}\n"
            "{\"type\":\"finding\",\"file\":\"gone.txt\",\"code\":\"E001\",\"severity\":\"error\","
            "\"line\":1,\"column\":null,\"character_column\":null,\"end_line\":1,"
            "\"end_column\":null,\"offset\":0,\"end_offset\":0,\"message\":\"cannot open it: no "
            "such file; check the name and the folder\",\"facts\":{\"named\":true}}\n"
            "{\"type\":\"summary\",\"file\":\"gone.txt\",\"opened\":false,\"read_failed\":false,"
            "\"sections\":0,\"entries\":0,\"errors\":0,\"warnings\":0,\"notes\":0,\"ignored\":0,"
            "\"exit_status\":2}\n");
}

// A finding's byte offset is where its byte lies in the file: CR LF line ends, a Ctrl-Z rule
// aside, and blocks of the reader before it all counted.
TEST(Result, FindingsKnowTheirByteInTheFile) {
  std::string lines;
  while (lines.size() < 300000) lines += "a line of the story\r\n";
  const std::vector<std::string> stories = {
      std::string("[story]\r\n\r\nab\0\r\n", 15),
      std::string("[story]\n") + lines + std::string("\x82\xA0\0\n", 4),
      std::string("[story]\n") + std::string(2100, 'y') + std::string("z\0\n", 3),
      std::string("[c]\rk=v\r\n[story]\na\0\n", 20),
  };
  for (const std::string& story : stories) {
    SCOPED_TRACE(story.substr(0, 40));
    FakeIo io;
    io.files["story.txt"] = story;
    const std::string report = run_check(io, {"--format=json"}).report;
    const std::string want = "\"code\":\"E122\"";
    const std::size_t at = report.find(want);
    ASSERT_NE(at, std::string::npos) << report;
    const std::size_t offset = report.find("\"offset\":", at);
    EXPECT_EQ(report.substr(offset, report.find(',', offset) - offset),
              "\"offset\":" + std::to_string(story.find('\0')));
  }
}

TEST(Result, JsonListHasAnObjectPerEntry) {
  FakeIo io;
  io.files["story.txt"] = "[story]\na\n[c]\nb\n";
  const testing::CheckRun r = run_check(io, {"--list", "--format=json"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report,
            "{\"type\":\"entry\",\"file\":\"story.txt\",\"line\":2,\"section\":\"[story]\","
            "\"number\":0,\"spoiled_at\":null}\n"
            "{\"type\":\"entry\",\"file\":\"story.txt\",\"line\":4,\"section\":\"[c]\","
            "\"number\":0,\"spoiled_at\":null}\n");
}

// A read that fails part-way is E002 in JSON too, after what came before, and the summary says
// so; --list --like gives each entry the original's lines it pairs with.
TEST(Result, JsonTellsAFailedReadAndEachEntrysPair) {
  FakeIo io;
  io.files["story.txt"] = "[story]\na\nb\nc\n";
  io.fail_read_at = 10;
  const testing::CheckRun failed = run_check(io, {"--format=json"});
  EXPECT_EQ(failed.status, 2);
  EXPECT_EQ(failed.report,
            "{\"type\":\"finding\",\"file\":\"story.txt\",\"code\":\"E002\",\"severity\":\"error\","
            "\"line\":1,\"column\":null,\"character_column\":null,\"end_line\":1,"
            "\"end_column\":null,\"offset\":0,\"end_offset\":0,\"message\":\"reading failed "
            "part-way; what is above covers the lines before the failure\",\"facts\":{}}\n"
            "{\"type\":\"summary\",\"file\":\"story.txt\",\"opened\":true,\"read_failed\":true,"
            "\"sections\":1,\"entries\":1,\"errors\":0,\"warnings\":0,\"notes\":0,\"ignored\":0,"
            "\"exit_status\":2}\n");
  FakeIo pair;
  pair.files["original.txt"] = "[story]\none\ntwo\n";
  pair.files["story.txt"] = "[story]\neins zwei\n";
  const testing::CheckRun listed = run_check(pair, {"--list", "--format=json", "--like=original.txt"});
  EXPECT_EQ(listed.report,
            "{\"type\":\"entry\",\"file\":\"story.txt\",\"line\":2,\"section\":\"[story]\","
            "\"number\":0,\"spoiled_at\":null,\"original\":\"original.txt\","
            "\"original_lines\":[2,3]}\n");
}

// The cap of twenty is for the text forms: JSON carries every finding.
TEST(Result, JsonIsNotCapped) {
  FakeIo io;
  std::string story = "[story]\n";
  for (int i = 0; i < 30; ++i) story += "\xFF\n";
  io.files["story.txt"] = story;
  const testing::CheckRun json = run_check(io, {"--format=json"});
  const testing::CheckRun text = run_check(io, {});
  const auto count = [](const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(json.report, "\"code\":\"W206\""), 30u);
  EXPECT_EQ(count(text.report, "[W206]"), 20u);
  EXPECT_EQ(json.status, text.status);
}

TEST(Result, SarifNamesRulesRegionsInCharactersAndArtifacts) {
  FakeIo io;
  io.files["story.txt"] = std::string("[story]\n\x82\xA0" "a\0b\n", 14);
  io.files["/dev/stdin"] = "[story]\nok\n";
  const testing::CheckRun r = run_check(io, {"--format=sarif", "story.txt", "-"});
  EXPECT_EQ(r.status, 2);
  const std::string& log = r.report;
  EXPECT_EQ(log.rfind("{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\","
                      "\"version\":\"2.1.0\",\"runs\":[{\"tool\":{\"driver\":{\"name\":"
                      "\"story2ini-check\",",
                      0),
            0u);
  EXPECT_NE(log.find("{\"id\":\"E122\",\"shortDescription\":{\"text\":\"a zero byte in an entry"),
            std::string::npos);
  EXPECT_NE(log.find("\"columnKind\":\"unicodeCodePoints\""), std::string::npos);
  EXPECT_NE(log.find("\"ruleId\":\"E122\",\"ruleIndex\":" +
                     std::to_string(static_cast<int>(check::Kind::zero_byte)) +
                     ",\"level\":\"error\""),
            std::string::npos);
  EXPECT_NE(log.find("\"artifactLocation\":{\"index\":0,\"uri\":\"story.txt\"},"
                     "\"region\":{\"startLine\":2,\"startColumn\":3,\"byteOffset\":11}"),
            std::string::npos);
  EXPECT_TRUE(log.ends_with(
      "],\"artifacts\":[{\"location\":{\"uri\":\"story.txt\"},\"encoding\":\"shift_jis\"},"
      "{\"location\":{\"description\":{\"text\":\"standard input\"}},\"encoding\":"
      "\"shift_jis\"}]}]}\n"));
}

TEST(Result, ArtifactUrisAreReferences) {
  EXPECT_EQ(check::artifact_uri("ch 1/story.txt"), "ch%201/story.txt");
  EXPECT_EQ(check::artifact_uri("/home/a/b.txt"), "file:///home/a/b.txt");
  EXPECT_EQ(check::artifact_uri("C:\\w\\b.txt"), "file:///C:/w/b.txt");
  EXPECT_EQ(check::artifact_uri("\xE7\xAB\xA0.txt"), "%E7%AB%A0.txt");
  EXPECT_EQ(check::artifact_uri("ab:c#d"), "ab%3Ac%23d");
}

TEST(Result, JsonStringsEscapeQuotesBackslashesAndControls) {
  EXPECT_EQ(check::json_string("a\"b\\c\n\x01\x7F\xE3\x81\x82"),
            "\"a\\\"b\\\\c\\u000a\\u0001\x7F\xE3\x81\x82\"");
}

// Standard input is "-" in every form; the files go in turn, with a total after them.
TEST(Result, StandardInputIsNamedDash) {
  FakeIo io;
  io.files["/dev/stdin"] = "[story]\n[a]\n[a]\ny\n";
  io.files["story.txt"] = "[story]\nok\n";
  const testing::CheckRun r = run_check(io, {"-", "story.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.report,
            "-:3: error: section [a] has the same name as the one at line 2 (the game tells "
            "neither capital from small letters nor blanks around the name apart): it finds only "
            "that one, so no entry here can be read; rename one of them [E106]\n"
            "-: 3 sections, 1 entry; 1 error, 0 warnings, 0 notes\n"
            "story.txt: 1 section, 1 entry; no problems found\n"
            "total of 2 files: 4 sections, 2 entries; 1 error, 0 warnings, 0 notes\n");
  // A file named "-" is reached as "./-".
  io.files["./-"] = "[story]\nok\n";
  EXPECT_EQ(run_check(io, {"./-"}).report, "./-: 1 section, 1 entry; no problems found\n");
}

// Standard input from a pipe cannot be read twice: --like and --html refuse it by its name.
TEST(Result, APipedStandardInputIsRefusedAsDash) {
  FakeIo io;
  io.files["/dev/stdin"] = "[story]\nb\n";
  io.kinds["/dev/stdin"] = FileKind::pipe;
  io.files["o.txt"] = "[story]\na\n";
  EXPECT_EQ(run_check(io, {"--like=o.txt", "-"}).report,
            "story2ini-check: --like reads each story more than once, which a pipe cannot give; "
            "save it to a file first: -\n");
  EXPECT_EQ(run_check(io, {"--html=p.html", "-"}).report,
            "story2ini-check: --html reads the story a second time, which a pipe cannot give; "
            "save it to a file first: -\n");
  EXPECT_EQ(io.files.count("p.html"), 0u);
}

// --like with a folder: each translation with its namesake there; one with none is told, and the
// run goes on.
TEST(Result, LikeAFolderComparesEachFileWithItsNamesake) {
  FakeIo io;
  io.files["orig/a.txt"] = "[story]\n[c]\none\ntwo\n";
  io.files["a.txt"] = "[story]\n[c]\neins\n";
  io.files["b.txt"] = "[story]\n[c]\nx\n";
  const testing::CheckRun r = run_check(io, {"--like=orig", "a.txt", "b.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.report.find("a.txt:2: error: section [c] has 1 entry, and the original's "
                          "(orig/a.txt, line 2) has 2: "),
            std::string::npos)
      << r.report;
  EXPECT_NE(r.report.find("orig/b.txt: error: cannot open it: no such file; check the name and "
                          "the folder [E001]\n"),
            std::string::npos)
      << r.report;
  EXPECT_TRUE(r.report.ends_with("\ntotal of 2 files: 2 sections, 1 entry; 1 error, 0 warnings, "
                                 "1 note; 1 file could not be read\n"))
      << r.report;
}

}  // namespace
}  // namespace story2ini
