/*
 * Turns a finding into the sentence shown to the writer, in English or Japanese. describe picks
 * the language and passes the finding to english or japanese, which choose a text by its kind and
 * fill in numbers, a byte or the section text. Both switches handle the same kinds, so a new kind
 * or a changed meaning of a field has to be carried into both. No state is kept between calls.
 */
#include "check/report_texts.h"

namespace story2ini::check {
namespace {

// This file is UTF-8, and so must be the program's strings: a build that reads or stores it
// otherwise fails here instead of printing mojibake.
static_assert(std::string_view("警告") == "\xE8\xAD\xA6\xE5\x91\x8A");

// Entry numbers are int32_t and have an overload of their own below: converted to uint64_t, -1
// would print as 18446744073709551615.
std::string num(std::uint64_t n) { return std::to_string(n); }
std::string num(std::int32_t n) { return std::to_string(n); }

// Gives two upper-case digits, one for each half of the byte: 0x1A splits into 1 and 10 and reads
// "0x1A", 5 reads "0x05". The masks keep the index inside the table; bits above the low eight are
// dropped.
std::string hex_byte(unsigned b) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[(b >> 4) & 15u] + digits[b & 15u];
}

// "[chapter1] 3", or the entry number alone in the header part (which has none).
std::string entry_en(std::string_view section, std::int32_t n) {
  return std::string(section) + " " + num(n);
}
// Callers put the word for entry in front, so "[chapter1]" and 3 end up as "エントリ [chapter1] の 3".
std::string entry_ja(std::string_view section, std::int32_t n) {
  return std::string(section) + " の " + num(n);
}

// A plural phrase that has to fit between "12 more" and "are not shown". A kind without a case is
// called just "findings", so one that should be named needs a case here and in left_out_ja.
std::string left_out_en(Kind k) {
  switch (k) {
    case Kind::invalid_sjis:
      return "lines with bytes that are not Shift_JIS";
    case Kind::zero_byte:
      return "entries with a zero byte";
    case Kind::lone_cr:
      return "entries with a lone CR";
    default:
      return "findings";
  }
}
std::string left_out_ja(Kind k) {
  switch (k) {
    case Kind::invalid_sjis:
      return "Shift_JIS でないバイトを含む行";
    case Kind::zero_byte:
      return "0 のバイトを含むエントリ";
    case Kind::lone_cr:
      return "単独の CR を含むエントリ";
    default:
      return "指摘";
  }
}

// The switch has no default, so a compiler can warn when a Kind has no case; the empty string
// after it is for a value that matches none.
std::string english(const Finding& f, std::string_view sec) {
  switch (f.kind) {
    case Kind::no_marker:
      return "no line is exactly [story]: the whole file is copied as the header and the game "
             "gets no entry; put a line [story] before the story";
    case Kind::utf16:
      return "the file is UTF-16: story2ini copies its bytes unchanged and the game cannot read "
             "them; save it as Shift_JIS (Notepad: ANSI) or in the encoding the game reads";
    case Kind::continuation_section:
      // pieces is here the position of the piece that starts with "[", so 2 reads "its piece 2";
      // in long_line the same field is the number of pieces.
      return "this line is cut every 999 bytes and its piece " + num(f.pieces) +
             " starts with '[': it becomes a section header, and the entries after it count from "
             "0 again instead of going on from " +
             std::string(sec) + "; keep the line under 999 bytes";
    case Kind::long_section_header:
      return "section header " + std::string(sec) +
             " is longer than 999 bytes: its first 999 bytes are written without a line end, so "
             "the next line of story.ini is glued onto it and an INI reader "
             "loses both the section and that line; shorten it";
    case Kind::unclosed_section: {
      std::string s =
          "section header " + std::string(sec) + " has no closing ']' that an INI reader sees";
      // A "]" in the quoted header would seem to contradict the message, so its cause is added
      // when there is one: under code page 932 a "]" right after a lead byte belongs to that
      // character and closes nothing. For "[ab" the addition is left out.
      if (sec.find(']') != std::string_view::npos) {
        s += " (its ']' is read as the second half of a two-byte character)";
      }
      return s +
             ": its entries fall into the section before it, where entries of the same "
             "numbers come first and win; close it with ']'";
    }
    case Kind::duplicate_section:
      return "section " + std::string(sec) + " is already used at line " + num(f.other_line) +
             " (an INI reader ignores case): the reader finds only the first, so no entry of "
             "this one can be read; rename one of them";
    case Kind::half_character:
      // Kinds about a single entry carry its number in first; last is read for long_line alone.
      return "entry " + entry_en(sec, f.first) +
             " ends in the first half of a two-byte character: with code page 932 it swallows "
             "the closing quote and the text reads back changed; move the cut or complete the "
             "character";
    case Kind::marker_lookalike:
      return "this line looks like the story marker but is not exactly [story] (case, blanks, "
             "full-width brackets, a byte-order mark or a missing line end): the story does not "
             "start here; write [story] alone on the line";
    case Kind::marker_glued:
      return "[story] here is the tail of a header line longer than 999 bytes: the story starts, "
             "but in story.ini the marker is glued onto the bytes before it and an INI reader "
             "sees no [story] section; shorten that line";
    case Kind::long_line: {
      // A line of 2500 bytes makes pieces of 999, 999 and 502 bytes. With pieces 3, first 4 and
      // last 6 the text reads "into 3 entries, [chapter1] 4 to 6". Uncut, the line would be one
      // entry, so later ones move up by pieces - 1, here 2.
      std::string s = "line of " + num(f.count) + " bytes is cut every 999 bytes into " +
                      num(f.pieces) + " entries, " + entry_en(sec, f.first) + " to " + num(f.last);
      if (f.blank_after) s += ", and a blank line";
      return s + ": every later entry of " + std::string(sec) + " moves up by " +
             num(f.pieces - 1) + "; split it into lines under 999 bytes";
    }
    case Kind::ctrl_z:
      // The choice by count needs its parentheses, as + binds tighter than ?:. A count of 1 gives
      // "the 1 byte after it is", 5 gives "the 5 bytes after it are".
      return "a Ctrl-Z (0x1A) ends the input here: the " + num(f.count) +
             (f.count == 1 ? " byte after it is" : " bytes after it are") +
             " left out of story.ini; remove it";
    case Kind::zero_byte:
      return "entry " + entry_en(sec, f.first) +
             " holds a zero byte: an INI reader ends the text there; remove it";
    case Kind::lone_cr:
      return "entry " + entry_en(sec, f.first) +
             " holds a CR without a line feed: an INI reader ends the text there; remove it";
    case Kind::invalid_sjis:
      return "byte " + hex_byte(f.byte) +
             " is not Shift_JIS: an INI reader with code page 932 reads another character in its "
             "place; check that the file is saved as Shift_JIS";
    case Kind::utf8_file:
      return "the file is UTF-8: story2ini copies its bytes unchanged, and a game that reads "
             "Shift_JIS shows the text garbled; save it in the encoding the game reads";
    case Kind::utf8_bom:
      return "the file starts with a UTF-8 byte-order mark: an INI reader then reads the whole "
             "file as UTF-8; save it without the mark";
    case Kind::line_999:
      return "line of exactly 999 bytes: it is entry " + entry_en(sec, f.first) +
             ", and an extra blank line follows it in story.ini";
    case Kind::fullwidth_bracket:
      return "a full-width bracket does not start a section header: this line is entry " +
             entry_en(sec, f.first) + "; use [ for a section";
    case Kind::blanks_only:
      return "a line of blanks only is entry " + entry_en(sec, f.first) +
             ", not a blank line; empty it if a blank line was meant";
    case Kind::blank_before_bracket:
      return "a blank before [ makes this line entry " + entry_en(sec, f.first) +
             ", not a section header; remove the blank for a section";
    case Kind::section_name_differs:
      return "text after ']' or blanks inside the brackets: an INI reader may name this section "
             "otherwise than the line shows; keep only [name] on the line";
    case Kind::empty_section_name:
      return "empty section name: an INI reader cannot ask for it by name; give it a name";
    case Kind::more_not_shown:
      // kind is more_not_shown itself, so about tells which kind was held back: count 12 and about
      // lone_cr give "12 more entries with a lone CR are not shown".
      return num(f.count) + " more " + left_out_en(f.about) + " are not shown";
  }
  return {};
}

// Each kind reads the same fields as in english, but word order puts them at other points. The
// sentences here end in "。", while the English ones carry no full stop.
std::string japanese(const Finding& f, std::string_view sec) {
  switch (f.kind) {
    case Kind::no_marker:
      return "[story] だけの行がないため、ファイル全体がヘッダーとしてコピーされ、"
             "エントリが 1 つもできません。物語の前に [story] の行を入れてください。";
    case Kind::utf16:
      return "ファイルが UTF-16 のため、そのままコピーされたバイトをゲームは読めません。"
             "Shift_JIS（メモ帳の「ANSI」）など、ゲームが読むエンコードで保存し直してください。";
    case Kind::continuation_section:
      return "この行は 999 バイトごとに分割され、" + num(f.pieces) +
             " 番目の部分が [ で始まるため、そこがセクションヘッダーになり、後のエントリは " +
             std::string(sec) +
             " の続きではなく 0 から数え直されます。行を 999 バイト未満に"
             "してください。";
    case Kind::long_section_header:
      return "セクションヘッダー " + std::string(sec) +
             " が 999 バイトを超えるため、先頭 999 バイトが改行なしで書かれて"
             "次の行がつながり、INI リーダーはこのセクションとその行を読めません。ヘッダーを短く"
             "してください。";
    case Kind::unclosed_section: {
      // The sentence stays open at "がない" and goes on with "ため" below, so that the note on the "]"
      // fits in between; changing one part alone breaks the grammar.
      std::string s = "セクションヘッダー " + std::string(sec) +
                      " には INI リーダーから見える閉じかっこ「]」がない";
      if (sec.find(']') != std::string_view::npos) {
        s += "（「]」が 2 バイト文字の後半として読まれる）";
      }
      return s +
             "ため、このセクションのエントリは前のセクションに入り、そこにある同じ番号の"
             "エントリが優先されます。「]」で閉じてください。";
    }
    case Kind::duplicate_section:
      return "セクション " + std::string(sec) + " は " + num(f.other_line) +
             " 行目ですでに使われています（INI リーダーは大文字と小文字を区別しません）。"
             "INI リーダーは最初のものしか見つけられず、こちらのエントリはどれも読めません。"
             "どちらかの名前を変えてください。";
    case Kind::half_character:
      return "エントリ " + entry_ja(sec, f.first) +
             " は 2 バイト文字の前半で終わるため、コードページ 932 では閉じ引用符が文字に"
             "取り込まれ、テキストが変わって読まれます。区切りの位置をずらすか、文字を"
             "そろえてください。";
    case Kind::marker_lookalike:
      return "この行は [story] に似ていますが一致しません（大文字と小文字、空白、全角かっこ、"
             "BOM、行末の改行）。ここでは物語が始まりません。[story] だけを書いてください。";
    case Kind::marker_glued:
      return "この [story] は 999 バイトを超えるヘッダー行の末尾です。物語はここから始まり"
             "ますが、story.ini では前のバイトとつながり、INI リーダーには [story] セクションが"
             "見えません。その行を短くしてください。";
    case Kind::long_line: {
      // Count 2500, pieces 3, first 4 and last 6 give "4～6（3 個）". The optional blank line must
      // follow directly, since "になり" after it covers both.
      std::string s = "この " + num(f.count) + " バイトの行は 999 バイトごとに分割され、" +
                      "エントリ " + entry_ja(sec, f.first) + "～" + num(f.last) + "（" +
                      num(f.pieces) + " 個）";
      if (f.blank_after) s += "と空行 1 行";
      return s + "になり、" + std::string(sec) + " のこれより後のエントリ番号は " +
             num(f.pieces - 1) + " ずつずれます。999 バイト未満の行に分けてください。";
    }
    case Kind::ctrl_z:
      return "Ctrl-Z（0x1A）で入力が終わるため、この後の " + num(f.count) +
             " バイトは story.ini に入りません。Ctrl-Z を取り除いてください。";
    case Kind::zero_byte:
      return "エントリ " + entry_ja(sec, f.first) +
             " に 0 のバイトがあり、INI リーダーはそこでテキストを終えます。取り除いてください。";
    case Kind::lone_cr:
      return "エントリ " + entry_ja(sec, f.first) +
             " に改行を伴わない CR があり、INI リーダーはそこでテキストを終えます。"
             "取り除いてください。";
    case Kind::invalid_sjis:
      return "バイト " + hex_byte(f.byte) +
             " は Shift_JIS ではないため、コードページ 932 の INI リーダーは別の文字として"
             "読みます。ファイルが Shift_JIS で保存されているか確かめてください。";
    case Kind::utf8_file:
      return "ファイルが UTF-8 です。バイトはそのままコピーされるため、Shift_JIS を読むゲーム"
             "では文字化けします。ゲームが読むエンコードで保存してください。";
    case Kind::utf8_bom:
      return "ファイルが UTF-8 の BOM で始まるため、INI リーダーはファイル全体を UTF-8 として"
             "読みます。BOM なしで保存してください。";
    case Kind::line_999:
      return "ちょうど 999 バイトの行のため、エントリ " + entry_ja(sec, f.first) +
             " の後に空行が 1 行入ります。";
    case Kind::fullwidth_bracket:
      return "全角のかっこはセクションヘッダーにならないため、この行はエントリ " +
             entry_ja(sec, f.first) + " です。セクションには半角の [ を使ってください。";
    case Kind::blanks_only:
      return "空白だけの行は空行ではなく、エントリ " + entry_ja(sec, f.first) +
             " になります。空行のつもりなら空白を消してください。";
    case Kind::blank_before_bracket:
      return "[ の前に空白があるため、この行はセクションヘッダーではなくエントリ " +
             entry_ja(sec, f.first) + " です。セクションにするなら空白を消してください。";
    case Kind::section_name_differs:
      return "「]」の後に文字があるか、かっこの内側に空白があるため、INI リーダーが見る"
             "セクション名がこの行と違うことがあります。[名前] だけを書いてください。";
    case Kind::empty_section_name:
      return "セクション名が空のため、INI リーダーは名前で探せません。名前を付けてください。";
    case Kind::more_not_shown:
      // The kind comes before the count, the reverse of the English: 12 and lone_cr give "単独の CR
      // を含むエントリはほかに 12 件あります".
      return left_out_ja(f.about) + "はほかに " + num(f.count) + " 件あります（表示を省略）。";
  }
  return {};
}

}  // namespace

// The views point at string literals, so they stay valid for the whole run. A value outside the
// three severities gives an empty view.
std::string_view severity_word(Severity severity, Language language) {
  const bool ja = language == Language::japanese;
  switch (severity) {
    case Severity::error:
      return ja ? "エラー" : "error";
    case Severity::warning:
      return ja ? "警告" : "warning";
    case Severity::note:
      return ja ? "備考" : "note";
  }
  return {};
}

// A language other than japanese gets English. section is inserted unchanged, with no escaping or
// shortening, so it must come in the form to be shown; the result holds a copy, and the view need
// only last for the call.
std::string describe(const Finding& f, std::string_view section, Language language) {
  return language == Language::japanese ? japanese(f, section) : english(f, section);
}

}  // namespace story2ini::check
