// The words of a finding (declared in finding_table.h): a row's template with the finding's facts
// filled in.
#include "check/findings/finding_table.h"

#include <string_view>
#include <utility>


namespace story2ini::check {
namespace {

// This file is UTF-8, and so must be the program's strings: a build that reads or stores it
// otherwise fails here instead of printing mojibake.
static_assert(std::string_view("警告") == "\xE8\xAD\xA6\xE5\x91\x8A");

std::string num(std::uint64_t n) { return std::to_string(n); }
std::string num(std::int32_t n) { return std::to_string(n); }

std::string hex_byte(unsigned b) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[(b >> 4) & 15u] + digits[b & 15u];
}

// A byte, or a pair of them: "0x85 0x40".
std::string hex_code(unsigned code) {
  return code > 0xFF ? hex_byte(code >> 8) + " " + hex_byte(code & 0xFFu) : hex_byte(code);
}

// How a look-alike of the marker differs from it, in words.
std::string differences(unsigned differs, bool ja) {
  struct Word {
    unsigned bit;
    const char* en;
    const char* ja;
  };
  static const Word words[] = {
      {kOtherCase, "capital letters", "大文字が使われている"},
      {kBlankBefore, "a blank before it", "前に空白がある"},
      {kBlankAfter, "a blank after it", "後ろに空白がある"},
      {kBlankInside, "a blank inside it", "かっこの内側に空白がある"},
      {kWideBrackets, "full-width brackets", "かっこが全角"},
      {kByteOrderMark, "a byte-order mark before it", "前に BOM がある"},
      {kNoLineEnd, "no line break after it", "後ろに改行がない"},
      {kWideLetters, "full-width letters", "文字が全角"},
      {kCarriageReturn, "a CR in it that most editors do not show",
       "多くのエディターでは見えない CR がある"},
  };
  std::string out;
  for (const Word& w : words) {
    if ((differs & w.bit) == 0) continue;
    if (!out.empty()) out += ja ? "、" : ", ";
    out += ja ? w.ja : w.en;
  }
  return out;
}

// Why a header is unclosed, as a clause after the sentence that says so.
std::string unclosed_clause(Unclosed why, bool ja) {
  switch (why) {
    case Unclosed::cr_before:
      return ja ? "（その前で、改行を伴わない CR が行を終えています）"
                : " (a CR without a line feed ends the line before it)";
    case Unclosed::lead_byte:
      return ja ? "（「]」が 2 バイト文字の後半として読まれます）"
                : " (its ']' is taken as the second half of a two-byte character)";
    case Unclosed::no_bracket:
      break;
  }
  return {};
}

std::string stray_words(const Finding& f, bool ja) {
  if (f.code_point != 0) {
    static const char digits[] = "0123456789ABCDEF";
    std::string u = "U+";
    for (int shift = 12; shift >= 0; shift -= 4) u += digits[(f.code_point >> shift) & 15u];
    return ja ? "見えない文字（" + u + "）" : "an invisible character (" + u + ")";
  }
  if (f.code == '?') {
    return ja ? "「?」（Web ページのゼロ幅スペースなど、見えない文字を Shift_JIS で保存すると"
                "こうなります）"
              : "'?' (what an invisible character, such as a zero-width space from a web page, "
                "becomes when saved as Shift_JIS)";
  }
  return ja ? "バイト " + hex_byte(f.code) + "（多くのエディターでは見えません）"
            : "the byte " + hex_byte(f.code) + " (invisible in most editors)";
}

// A fact of the finding as the words show it; false when `name` is no fact.
bool fact(std::string_view name, const Finding& f, const ShownTexts& t, bool ja, std::string& out) {
  // The story's own texts, by the names their fields have.
  const std::pair<std::string_view, const std::string*> texts[] = {
      {"section", &t.section}, {"header", &t.header}, {"key", &t.key},      {"name", &t.name},
      {"into", &t.into},       {"after", &t.after},   {"quoted", &t.quoted}};
  for (const auto& [text_name, text] : texts) {
    if (text_name == name) {
      out = *text;
      return true;
    }
  }
  if (name == "entry") {  // "[chapter1] 3" in English, "[chapter1] の 3" in Japanese
    out = t.section + (ja ? " の " : " ") + num(f.first);
  } else if (name == "last") {
    out = num(f.last);
  } else if (name == "pieces") {
    out = num(f.pieces);
  } else if (name == "shift") {  // how far a long line moves the entries after it
    out = num(f.pieces - 1);
  } else if (name == "bytes") {
    out = num(f.bytes);
  } else if (name == "lines") {
    out = num(f.lines) + (ja ? " 行" : f.lines == 1 ? " line" : " lines");
  } else if (name == "other_line") {
    out = num(f.other.line);
  } else if (name == "other_last") {
    out = num(f.other_last);
  } else if (name == "other_file") {
    out = f.other.file;
  } else if (name == "count") {
    out = num(f.count);
  } else if (name == "other_count") {
    out = num(f.other_count);
  } else if (name == "more") {
    out = num(f.more);
  } else if (name == "code") {
    out = hex_code(f.code);
  } else if (name == "read_back") {
    out = hex_code(f.read_back);
  } else if (name == "differs") {
    out = differences(f.differs, ja);
  } else if (name == "unclosed") {
    out = unclosed_clause(f.unclosed, ja);
  } else if (name == "stray") {  // what stands before a "[" that the writer did not mean
    out = stray_words(f, ja);
  } else if (name == "why") {  // what makes a section header look like a note
    out = f.wide_space ? (ja ? "名前に全角の空白があります" : "a full-width space in its name")
                       : (ja ? "名前に全角のコロンがあります" : "a full-width colon in its name");
  } else if (name == "save") {  // what to do about a file saved in another encoding
    out = ja ? "Shift_JIS（メモ帳は「ANSI」、VS Code はステータスバーの文字コードから"
               "「エンコード付きで保存」→「Japanese (Shift JIS)」）など、ゲームが読む文字コードで"
               "保存し直してください。"
             : "save it as Shift_JIS (Notepad: ANSI; VS Code: the encoding in the status bar, "
               "Save with Encoding, Japanese (Shift JIS)) or in the encoding the game reads";
  } else {
    return false;
  }
  return true;
}

// A fact that holds or not, for {name?yes|no}.
bool holds(std::string_view name, const Finding& f, const ShownTexts& t) {
  if (name == "pair") return f.code > 0xFF;
  if (name == "blank_after") return f.blank_after;
  if (name == "wide") return f.wide_space;
  if (name == "brackets") return f.wide_brackets;
  if (name == "second_marker") return f.second_marker;
  if (name == "cr_only") return f.cr_only;
  if (name == "into") return !f.texts.into.empty();
  if (name == "header") return !t.header.empty();
  if (name == "stand_in") return !t.quoted.empty();
  if (name == "nothing") return f.nothing;
  if (name == "wide_markup") return f.wide_markup;
  if (name == "glued") return f.glued_next;
  if (name == "section") return !t.section.empty();
  if (name == "more") return f.more > 0;
  if (name == "one_entry") return f.count == 1;
  if (name == "translation") return f.translation;
  if (name == "saved_as_utf8") return f.saved_as_utf8;
  if (name == "one_more") return f.more == 1;
  if (name == "merge") return f.drift == Drift::merge;
  if (name == "split") return f.drift == Drift::split;
  if (name == "dropped") return f.drift == Drift::dropped || f.drift == Drift::dropped_at_end;
  if (name == "at_end") return f.drift == Drift::dropped_at_end;
  if (name == "added") return f.drift == Drift::added;
  if (name == "wide_equals") return f.lost == LostLine::wide_equals;
  if (name == "wide_blank") return f.lost == LostLine::wide_blank;
  if (name == "missing") return f.open_problem == OpenProblem::missing;
  if (name == "folder") return f.open_problem == OpenProblem::directory;
  if (name == "denied") return f.open_problem == OpenProblem::denied;
  if (name == "named") return f.named;
  if (name == "drop") return f.drop;
  if (name == "original") return f.original;
  if (name == "closes") return f.closes;
  if (name == "several") return f.count > 1;
  return false;
}

// Where the brace that closes the one at `open` is, braces inside it counted; npos if none.
std::size_t closing_brace(std::string_view words, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < words.size(); ++i) {
    if (words[i] == '{') ++depth;
    if (words[i] == '}' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// The first '|' of `choices` that is not inside braces.
std::size_t choice_bar(std::string_view choices) {
  int depth = 0;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] == '{') ++depth;
    if (choices[i] == '}') --depth;
    if (choices[i] == '|' && depth == 0) return i;
  }
  return std::string_view::npos;
}

// The words of a template with the finding's facts filled in; a text chosen by {name?yes|no}
// may hold facts of its own. A name that is no fact stays as it is written, braces and all,
// where a test sees it.
std::string fill_in(std::string_view words, const Finding& f, const ShownTexts& t, bool ja) {
  std::string out;
  while (!words.empty()) {
    const std::size_t open = words.find('{');
    const std::size_t close = open == std::string_view::npos ? open : closing_brace(words, open);
    if (close == std::string_view::npos) break;
    out += words.substr(0, open);
    const std::string_view name = words.substr(open + 1, close - open - 1);
    const std::size_t ask = name.find('?');
    std::string value;
    if (ask != std::string_view::npos) {
      const std::string_view choices = name.substr(ask + 1);
      const std::size_t bar = choice_bar(choices);
      const std::string_view chosen =
          holds(name.substr(0, ask), f, t) ? choices.substr(0, bar) : choices.substr(bar + 1);
      out += fill_in(chosen, f, t, ja);
    } else if (fact(name, f, t, ja, value)) {
      out += value;
    } else {
      out += words.substr(open, close - open + 1);
    }
    words.remove_prefix(close + 1);
  }
  out += words;
  return out;
}

}  // namespace

std::string describe(const Finding& f, const ShownTexts& texts, Language language) {
  const KindRow& row = row_of(f.kind);
  const bool ja = language == Language::japanese;
  return fill_in(ja ? row.japanese : row.english, f, texts, ja);
}

std::string left_out(Kind kind, std::uint64_t count, Language language) {
  const Repeats& what = row_of(kind).repeats;
  if (language == Language::japanese) {
    return std::string(what.ja) + "はほかに " + num(count) + " 件あります（表示を省略。--all ですべて表示）。" +
           (what.spoils ? "それらの行のエントリも、書いたとおりに読めるとは限りません。" : "");
  }
  return num(count) + " more " + what.en + " are not shown (--all shows them)" +
         (what.spoils ? "; the entries on their lines are not promised to read back as written either"
                      : "");
}

}  // namespace story2ini::check
