/*
 * Turns a finding into the words a user reads, in English or Japanese. A constexpr table holds one
 * row per Kind with its code, its severity, its words for counted repeats and two functions that
 * build the message; describe calls one of the two, and left_out uses the repeat words. Numbers
 * come from the Finding and quoted names from ShownTexts, both filled in by the caller and printed
 * as they are. Rows are found by index, so they must stand in the order of the enum, which a
 * static_assert enforces.
 */
#include "check/finding_table.h"

#include <iterator>

#include "check/lookalikes.h"

namespace story2ini::check {
namespace {

// This file is UTF-8, and so must be the program's strings: a build that reads or stores it
// otherwise fails here instead of printing mojibake.
static_assert(std::string_view("警告") == "\xE8\xAD\xA6\xE5\x91\x8A");

// The two overloads take their types exactly. A plain unsigned argument would be ambiguous between
// them and not compile.
std::string num(std::uint64_t n) { return std::to_string(n); }
std::string num(std::int32_t n) { return std::to_string(n); }

// Shows the low eight bits, with both digits: 0x85 gives digits[8] and digits[5], and 5 gives
// "0x05". Higher bits are dropped, so a pair has to go through hex_code.
std::string hex_byte(unsigned b) {
  static const char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[(b >> 4) & 15u] + digits[b & 15u];
}

// A byte, or a pair of them: "0x85 0x40".
std::string hex_code(unsigned code) {
  // The first byte of a pair sits in the high half: 0x8540 is split into 0x85 and 0x40. A code up
  // to 0xFF counts as a single byte.
  return code > 0xFF ? hex_byte(code >> 8) + " " + hex_byte(code & 0xFFu) : hex_byte(code);
}

// "[chapter1] 3" in English, "[chapter1] の 3" in Japanese.
std::string entry_en(const std::string& section, std::int32_t n) { return section + " " + num(n); }
std::string entry_ja(const std::string& section, std::int32_t n) {
  return section + " の " + num(n);
}

// How a look-alike of the marker differs from it, in words.
std::string differences(unsigned differs, bool ja) {
  struct Word {
    unsigned bit;
    const char* en;
    const char* ja;
  };
  // The order here is the order in the message, whatever the values of the bits. A flag without a
  // row would go unmentioned, so a new one needs its words in both languages.
  static const Word words[] = {
      {kOtherCase, "capital letters", "大文字が使われている"},
      {kBlankBefore, "a blank before it", "前に空白がある"},
      {kBlankAfter, "a blank after it", "後ろに空白がある"},
      {kBlankInside, "a blank inside it", "途中に空白がある"},
      {kWideBrackets, "full-width brackets", "かっこが全角"},
      {kByteOrderMark, "a byte-order mark before it", "前に BOM がある"},
      {kNoLineEnd, "no line break after it", "後ろに改行がない"},
  };
  std::string out;
  for (const Word& w : words) {
    // kOtherCase | kBlankAfter skips five of the seven rows and gives "capital letters, a blank
    // after it". The separator goes in front of a word once out holds something, so none is left
    // at the end.
    if ((differs & w.bit) == 0) continue;
    if (!out.empty()) out += ja ? "、" : ", ";
    out += ja ? w.ja : w.en;
  }
  return out;
}

// What to do about a file saved in another encoding: the same advice in every message.
constexpr const char* kSaveEn =
    "save it as Shift_JIS (Notepad: ANSI) or in the encoding the game reads";
// The Japanese advice is a sentence with its own full stop, the English a clause without one. A
// message therefore leads into kSaveEn with "; " and puts kSaveJa after a finished sentence.
constexpr const char* kSaveJa =
    "Shift_JIS（メモ帳の「ANSI」）など、ゲームが読む文字コードで保存し直してください。";

// A long line's words, the same whether or not a cut splits a character (the split adds its
// sentence).
std::string long_line_en(const Finding& f, const ShownTexts& t) {
  // A line of 2500 bytes that starts at entry 4 of [a] makes 3 pieces of 999, 999 and 502 bytes,
  // shown as "[a] 4 to 6". Unsplit it would be one entry, so the later ones move up by 3 - 1 = 2.
  // The counts are taken from the finding, not worked out here.
  const std::string& sec = t.section;
  std::string s = "this line of " + num(f.bytes) +
                  " bytes is cut every 999 bytes (about 499 full-width characters) into " +
                  num(f.pieces) + " entries, " + entry_en(sec, f.first) + " to " + num(f.last);
  // The blank line is mentioned but not added to the shift below, since a blank line gets no entry
  // number.
  if (f.blank_after) s += ", and a blank line";
  // Two rows of the table share this function, so the kind decides whether the words on split
  // characters are added.
  if (f.kind == Kind::long_line_split) {
    s += "; where a cut splits a character, the game shows garbage at the end of one entry "
         "and the start of the next";
  }
  return s + "; every later entry of " + sec + " moves up by " + num(f.pieces - 1) +
         "; split the line where you want it";
}

// Follows the same two switches as long_line_en, so a change to one function has to be made in the
// other. The word order differs: the blank line must be joined on before "になります" closes the
// sentence.
std::string long_line_ja(const Finding& f, const ShownTexts& t) {
  const std::string& sec = t.section;
  std::string s = "この " + num(f.bytes) +
                  " バイトの行は 999 バイト（全角で約 499 文字）ごとに切られ、エントリ " +
                  entry_ja(sec, f.first) + "～" + num(f.last) + "（" + num(f.pieces) + " 個）";
  if (f.blank_after) s += "と空行 1 行";
  s += "になります。";
  if (f.kind == Kind::long_line_split) {
    s += "切れ目で文字が分かれるため、ゲームでは前のエントリの末尾と次のエントリの先頭が"
         "文字化けします。";
  }
  return s + sec + " のこれより後のエントリ番号は " + num(f.pieces - 1) +
         " ずつずれます。好きな位置で行を分けてください。";
}

// Every kind, in the order of Kind: its code (E for errors, W for warnings, N for notes; a code
// once given is never given to another kind), its severity, what its repeats are called when
// they are counted instead of shown, and its words in English and in Japanese.
constexpr KindRow kRows[] = {
    {Kind::no_marker,
     Severity::error,
     "E101",
     {},
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       // The message is fixed text, but the two parameters must stay: the functions of all rows
       // share one signature.
       return "no line is exactly [story], so story2ini copies the whole file as it is and the "
              "game gets no entry; put a line [story] before the story";
     },
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       return "[story] だけの行がないため、story2ini はファイル全体をそのまま書き写し、ゲームには"
              "エントリが 1 つも渡りません。物語の前に [story] だけの行を入れてください。";
     }},
    {Kind::utf16,
     Severity::error,
     "E102",
     {},
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       // The std::string around the literal is needed: kSaveEn is a plain pointer as well, and +
       // cannot join two of those.
       return std::string(
                  "the file is saved as UTF-16: story2ini copies its bytes as they are and "
                  "the game cannot read them; ") +
              kSaveEn;
     },
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       return std::string(
                  "ファイルが UTF-16 で保存されています。story2ini はバイトをそのまま"
                  "書き写すため、ゲームは読めません。") +
              kSaveJa;
     }},
    {Kind::continuation_section,
     Severity::error,
     "E103",
     {},
     [](const Finding& f, const ShownTexts& t) -> std::string {
       // Here pieces is the number of the piece that starts with '[', not how many pieces there
       // are, as it is for the long-line kinds. With the '[' at offset 999 of the line it is 2, at
       // offset 1998 it is 3.
       const std::string& sec = t.section;
       return "this line is cut every 999 bytes (about 499 full-width characters), and its piece " +
              num(f.pieces) +
              " starts with '[': from there it is a section header, and the "
              "entries after it count from 0 again instead of going on in " +
              sec + "; split the line where you want it";
     },
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "この行は 999 バイト（全角で約 499 文字）ごとに切られ、" + num(f.pieces) +
              " 番目の部分が [ "
              "で始まるため、そこからはセクション見出しになります。後のエントリは " +
              sec + " の続きではなく 0 から数え直されます。好きな位置で行を分けてください。";
     }},
    {Kind::long_section_header,
     Severity::error,
     "E104",
     {},
     [](const Finding& /*f*/, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "section header " + sec +
              " is 1000 bytes or longer: story2ini writes its first 999 "
              "bytes without a line break, the next line is glued onto it, and the game finds "
              "neither the section nor that line; shorten it";
     },
     [](const Finding& /*f*/, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "セクション見出し " + sec +
              " が 1000 バイト以上あるため、story2ini は先頭の 999 バイトを改行なしで書き、次の"
              "行がつながります。ゲームにはこのセクションもその行も見えません。見出しを短くして"
              "ください。";
     }},
    {Kind::unclosed_section,
     Severity::error,
     "E105",
     {},
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       // The reason in brackets is optional. Other values of Unclosed add none, and the sentence
       // still reads on, because the closing part brings its own colon.
       std::string s = "section header " + sec + " has no closing ']' that the game sees";
       if (f.unclosed == Unclosed::cr_before) {
         s += " (a CR without a line feed ends the line before it)";
       } else if (f.unclosed == Unclosed::lead_byte) {
         // The byte of ']', 0x5D, lies in the range of Shift_JIS second bytes, so a lead byte
         // right before it swallows it.
         s += " (its ']' is taken as the second half of a two-byte character)";
       }
       // t.into names the section that takes the entries in. If both sections have an entry 0, the
       // one already there is found first and this section's 0 cannot be read.
       return s + ": its entries go into " + t.into +
              ", where the entries with the same numbers come first and win; close it with ']'";
     },
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       // This part stops short of the full stop so that a reason can still go in before it; the
       // closing part starts with "。".
       std::string s = "セクション見出し " + sec +
                       " には、ゲームから見える閉じかっこ「]」が"
                       "ありません";
       if (f.unclosed == Unclosed::cr_before) {
         s += "（その前で、改行を伴わない CR が行を終えています）";
       } else if (f.unclosed == Unclosed::lead_byte) {
         s += "（「]」が 2 バイト文字の後半として読まれます）";
       }
       return s + "。このセクションのエントリは " + t.into +
              " に入り、そこにある同じ番号のエントリが優先されます。「]」で閉じてください。";
     }},
    {Kind::duplicate_section,
     Severity::error,
     "E106",
     {},
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "section " + sec + " has the same name as the one at line " + num(f.other.line) +
              " (the game tells neither capital from small letters nor blanks around the name "
              "apart): it finds only that one, so no entry here can be read; rename one of them";
     },
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "セクション " + sec + " は " + num(f.other.line) +
              " 行目のセクションと同じ名前です（ゲームは大文字と小文字も、名前の前後の空白も"
              "区別しません）。ゲームは最初のものしか見つけられず、こちらのエントリはどれも"
              "読めません。どちらかの名前を変えてください。";
     }},
    {Kind::half_character,
     Severity::error,
     "E107",
     {},
     [](const Finding& f, const ShownTexts& t) -> std::string {
       // first alone gives the entry here, as in the other messages about a single entry; last is
       // read by the long-line words only.
       const std::string& sec = t.section;
       return "entry " + entry_en(sec, f.first) +
              " ends in the first half of a two-byte character: the game shows garbage at its "
              "end; complete or remove that character";
     },
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "エントリ " + entry_ja(sec, f.first) +
              " は 2 バイト文字の前半で終わっているため、ゲームでは末尾が文字化けします。その"
              "文字を直すか消してください。";
     }},
    {Kind::cr_section,
     Severity::error,
     "E108",
     {},
     [](const Finding& /*f*/, const ShownTexts& t) -> std::string {
       // Two sections are named: t.section is the one the entries were meant for, t.header the one
       // that the game sees after the CR.
       const std::string& sec = t.section;
       return "a CR without a line feed (invisible in most editors) ends the line for the game, "
              "and what follows is the section header " +
              t.header + ": the entries after it in " + sec +
              " go into that section, where the game does not look for them; remove the CR";
     },
     [](const Finding& /*f*/, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "改行を伴わない CR（多くのエディターでは見えません）でゲームにとっての行が終わり、"
              "続く部分がセクション見出し " +
              t.header + " になります。" + sec +
              " のこれより後のエントリはそのセクションに入り、ゲームからは読めません。CR を取り"
              "除いてください。";
     }},
    {Kind::cr_key,
     Severity::error,
     "E109",
     {},
     [](const Finding& f, const ShownTexts& t) -> std::string {
       // t.key is put in as ready-made text, while the entry whose own text is lost is built from
       // t.section and first.
       const std::string& sec = t.section;
       return "a CR without a line feed (invisible in most editors) ends the line for the game, "
              "and what follows is read as entry " +
              t.key + ": entry " + entry_en(sec, f.first) +
              " shows that text instead of its own; remove the CR";
     },
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "改行を伴わない CR（多くのエディターでは見えません）でゲームにとっての行が終わり、"
              "続く部分がエントリ " +
              t.key + " として読まれます。エントリ " + entry_ja(sec, f.first) +
              " には本来の本文ではなくその文が出ます。CR を取り除いて"
              "ください。";
     }},
    {Kind::bom_not_utf8,
     Severity::error,
     "E110",
     {},
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       // For a file with the mark whose bytes are not UTF-8 throughout. The harm is lost
       // characters, where utf8_bom tells of a mere change of bytes.
       return std::string(
                  "the file starts with a UTF-8 byte-order mark but is not UTF-8 "
                  "throughout: the game reads the whole file as UTF-8 and shows '?' for "
                  "every Shift_JIS character; ") +
              kSaveEn;
     },
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       return std::string(
                  "ファイルは UTF-8 の BOM で始まっていますが、全体は UTF-8 ではありま"
                  "せん。ゲームはファイル全体を UTF-8 として読むため、Shift_JIS の文字は"
                  "すべて「?」になります。") +
              kSaveJa;
     }},
    {Kind::long_line_split, Severity::error, "E111", {}, long_line_en, long_line_ja},
    {Kind::ctrl_z,
     Severity::error,
     "E112",
     {},
     [](const Finding& f, const ShownTexts& /*t*/) -> std::string {
       // English needs a singular: 1 gives "1 line", while 0 and 2 give "0 lines" and "2 lines".
       // The Japanese counter is the same for any number.
       return "a Ctrl-Z (invisible in most editors) ends the story here: the text after it (" +
              num(f.lines) + (f.lines == 1 ? " line" : " lines") +
              ") never reaches story.ini; remove the Ctrl-Z";
     },
     [](const Finding& f, const ShownTexts& /*t*/) -> std::string {
       return "ここにある Ctrl-Z（多くのエディターでは見えません）で台本が終わり、その後の " +
              num(f.lines) + " 行は story.ini に入りません。Ctrl-Z を取り除いてください。";
     }},
    {Kind::marker_lookalike,
     Severity::warning,
     "W201",
     {},
     [](const Finding& f, const ShownTexts& /*t*/) -> std::string {
       // The list of differences stands inside brackets, so the finding has to carry at least one
       // flag, or the brackets would be empty.
       return "this line is not exactly [story] (" + differences(f.differs, false) +
              "), so the story does not start here; write [story] alone on the line";
     },
     [](const Finding& f, const ShownTexts& /*t*/) -> std::string {
       // The true selects the Japanese words and the "、" between them; the flags are the same as
       // for the English message.
       return "この行は [story] と完全には一致しません（" + differences(f.differs, true) +
              "）。ここからは物語が始まりません。[story] だけを書いてください。";
     }},
    {Kind::marker_glued,
     Severity::warning,
     "W202",
     {},
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       // The effect is the reverse of marker_lookalike: there the story does not start at the
       // line, here it does, but the game cannot find the marker's section.
       return "[story] here ends a header line of 999 bytes or more: the story starts, but in "
              "story.ini the marker is glued onto the bytes before it and the game sees no [story] "
              "section; shorten that line";
     },
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       return "この [story] は 999 バイト以上あるヘッダー行の末尾にあります。物語はここから"
              "始まりますが、story.ini では前のバイトとつながり、ゲームには [story] セクションが"
              "見えません。その行を短くしてください。";
     }},
    {Kind::long_line, Severity::warning, "W203", {}, long_line_en, long_line_ja},
    {Kind::zero_byte,
     Severity::warning,
     "W204",
     {"entries with a zero byte", "0 のバイトを含むエントリ"},
     [](const Finding& f, const ShownTexts& t) -> std::string {
       // The row above also fills in words for repeats, so left_out can count further findings of
       // this kind instead of showing them.
       const std::string& sec = t.section;
       return "entry " + entry_en(sec, f.first) +
              " holds a zero byte (invisible in most editors): the game's text ends there; "
              "remove it";
     },
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "エントリ " + entry_ja(sec, f.first) +
              " に 0 のバイト（多くのエディターでは見えません）があり、ゲームの本文はそこで"
              "終わります。取り除いてください。";
     }},
    {Kind::lone_cr,
     Severity::warning,
     "W205",
     {"entries with a lone CR", "改行を伴わない CR を含むエントリ"},
     [](const Finding& f, const ShownTexts& t) -> std::string {
       // For a CR that merely cuts the text short. When the rest of the line is read as a section
       // header or as another entry, cr_section and cr_key have the words for it.
       const std::string& sec = t.section;
       return "entry " + entry_en(sec, f.first) +
              " holds a CR without a line feed (invisible in most editors): the game's text ends "
              "there; remove it";
     },
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "エントリ " + entry_ja(sec, f.first) +
              " に改行を伴わない CR（多くのエディターでは見えません）があり、ゲームの本文は"
              "そこで終わります。取り除いてください。";
     }},
    {Kind::invalid_sjis,
     Severity::warning,
     "W206",
     {"lines with bytes that are no Shift_JIS character", "Shift_JIS でないバイトを含む行"},
     [](const Finding& f, const ShownTexts& /*t*/) -> std::string {
       // A pair and a single byte get different words: what the game shows for a pair is stated as
       // certain, for a single byte as possible. 0x8540 takes this branch; a code up to 0xFF takes
       // the one below.
       if (f.code > 0xFF) {
         return "bytes " + hex_code(f.code) +
                " are no Shift_JIS character: the game shows \xE3\x83\xBB in their place; check "
                "that the file is saved as Shift_JIS";
       }
       return "byte " + hex_byte(f.code) +
              " is no Shift_JIS character: the game may show something else in its place; check "
              "that the file is saved as Shift_JIS";
     },
     [](const Finding& f, const ShownTexts& /*t*/) -> std::string {
       // The split has to match the English one, or the two languages would tell different things
       // about the same code.
       if (f.code > 0xFF) {
         return "バイト " + hex_code(f.code) +
                " は Shift_JIS の文字ではないため、ゲームでは「・」になります。ファイルが "
                "Shift_JIS で保存されているか確かめてください。";
       }
       return "バイト " + hex_byte(f.code) +
              " は Shift_JIS の文字ではないため、ゲームでは別の文字になることがあります。"
              "ファイルが Shift_JIS で保存されているか確かめてください。";
     }},
    {Kind::utf8_file,
     Severity::warning,
     "W207",
     {},
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       // For UTF-8 without a byte-order mark: nothing tells the game of the encoding, so the bytes
       // are read as Shift_JIS. With a mark it reads UTF-8, and utf8_bom or bom_not_utf8 applies.
       return std::string(
                  "the file is saved as UTF-8: story2ini copies its bytes as they are, and "
                  "a game that reads Shift_JIS shows the text garbled; ") +
              kSaveEn;
     },
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       return std::string(
                  "ファイルが UTF-8 で保存されています。story2ini はバイトをそのまま書き"
                  "写すため、Shift_JIS を読むゲームでは文字化けします。") +
              kSaveJa;
     }},
    {Kind::utf8_bom,
     Severity::warning,
     "W208",
     {},
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       // The mark makes the game decode the text as UTF-8, so the characters are not the problem
       // here; a game that works on Shift_JIS bytes is handed different ones.
       return std::string(
                  "the file starts with a UTF-8 byte-order mark: the game reads the whole "
                  "file as UTF-8, and a game that reads Shift_JIS gets other bytes than "
                  "were written; ") +
              kSaveEn;
     },
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       return std::string(
                  "ファイルが UTF-8 の BOM で始まるため、ゲームはファイル全体を UTF-8 "
                  "として読み、Shift_JIS を読むゲームには書いたものと違うバイトが渡り"
                  "ます。") +
              kSaveJa;
     }},
    {Kind::header_cr,
     Severity::warning,
     "W209",
     {},
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       // Names neither a section nor an entry, so the message also fits a line that belongs to
       // none.
       return "a CR without a line feed (invisible in most editors) ends this line for the game, "
              "which reads the rest as a line of its own; remove the CR";
     },
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       return "改行を伴わない CR（多くのエディターでは見えません）で、ゲームはこの行をそこで"
              "終え、残りを別の行として読みます。CR を取り除いてください。";
     }},
    {Kind::fullwidth_header,
     Severity::warning,
     "W210",
     {},
     [](const Finding& f, const ShownTexts& t) -> std::string {
       // first is the number that the line got as an entry. The section is named a second time
       // because the lines after it are affected too: they were meant for a new section.
       const std::string& sec = t.section;
       return "full-width brackets make no section header: this line is entry " +
              entry_en(sec, f.first) + ", and the lines after it stay in " + sec +
              "; use [ and ] for a section";
     },
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "全角のかっこはセクション見出しになりません。この行はエントリ " +
              entry_ja(sec, f.first) + " になり、後の行も " + sec +
              " に入ります。セクションには半角の [ と ] を使ってください。";
     }},
    {Kind::blank_before_bracket,
     Severity::warning,
     "W211",
     {},
     [](const Finding& f, const ShownTexts& t) -> std::string {
       // Has the same two effects to tell as fullwidth_header, the line's own number and the
       // section that later lines stay in; what differs is the cause and the cure.
       const std::string& sec = t.section;
       return "a blank before [ makes this line entry " + entry_en(sec, f.first) +
              ", not a section header, and the lines after it stay in " + sec +
              "; remove the blank for a section";
     },
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "[ の前に空白があるため、この行はセクション見出しではなくエントリ " +
              entry_ja(sec, f.first) + " になり、後の行も " + sec +
              " に入ります。セクションにするなら空白を消してください。";
     }},
    {Kind::text_after_bracket,
     Severity::warning,
     "W212",
     {},
     [](const Finding& /*f*/, const ShownTexts& t) -> std::string {
       // For the line "[a]hello", t.header is "[a]" and t.after is "hello". t.header brings its
       // own brackets, so none are added here, while the quotes around t.after are.
       return "this line is the section header " + t.header + ", and \"" + t.after +
              "\" after its ']' is no entry; the entries after it count from 0 in " + t.header +
              "; put that text on a line of its own";
     },
     [](const Finding& /*f*/, const ShownTexts& t) -> std::string {
       return "この行はセクション見出し " + t.header + " になり、「" + t.after +
              "」はエントリになりません。以降は " + t.header +
              " の 0 から数えます。その文は別の行に書いてください。";
     }},
    {Kind::header_unclosed,
     Severity::warning,
     "W213",
     {},
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       // Unlike unclosed_section, this names neither the header nor the section that takes the
       // lines in, so the caller need not fill in any text for it.
       return "this line starts with '[' but has no closing ']' that the game sees: the lines "
              "after it belong to the section before it; close it with ']'";
     },
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       return "この行は [ で始まりますが、ゲームから見える閉じかっこ「]」がないため、後の行は"
              "前のセクションに入ります。「]」で閉じてください。";
     }},
    {Kind::line_999,
     Severity::note,
     "N301",
     {},
     [](const Finding& f, const ShownTexts& t) -> std::string {
       // 999 bytes fill exactly one piece, so there is one entry and, unlike with the long-line
       // kinds, no shift to report: the extra blank line takes no number.
       const std::string& sec = t.section;
       return "this line of exactly 999 bytes is entry " + entry_en(sec, f.first) +
              ", and story.ini gets an extra blank line after it";
     },
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "ちょうど 999 バイトのこの行はエントリ " + entry_ja(sec, f.first) +
              " になり、story.ini ではその後に空行が 1 行入ります。";
     }},
    {Kind::fullwidth_bracket,
     Severity::note,
     "N302",
     {},
     [](const Finding& f, const ShownTexts& t) -> std::string {
       // Says nothing about the lines after it, unlike fullwidth_header: this is for a line that
       // may well be meant as an entry, and the message just confirms its number.
       const std::string& sec = t.section;
       return "a line that starts with a full-width bracket is an entry: entry " +
              entry_en(sec, f.first);
     },
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "全角のかっこで始まる行はエントリです。この行はエントリ " + entry_ja(sec, f.first) +
              " です。";
     }},
    {Kind::blanks_only,
     Severity::note,
     "N303",
     {},
     [](const Finding& f, const ShownTexts& t) -> std::string {
       // The blanks make the line count as text, so it uses up a number and the entries after it
       // in the section stand one higher than with an empty line.
       const std::string& sec = t.section;
       return "a line of blanks only is entry " + entry_en(sec, f.first) +
              ", not a blank line; empty it if a blank line was meant";
     },
     [](const Finding& f, const ShownTexts& t) -> std::string {
       const std::string& sec = t.section;
       return "空白だけの行は空行ではなく、エントリ " + entry_ja(sec, f.first) +
              " になります。空行のつもりなら空白を消してください。";
     }},
    {Kind::blanks_in_brackets,
     Severity::note,
     "N304",
     {},
     [](const Finding& /*f*/, const ShownTexts& t) -> std::string {
       // t.name comes without brackets, unlike t.header, so they are added here. For "[ a ]" the
       // name is "a" and the message shows [a].
       return "the blanks inside the brackets are no part of the name: the game finds this "
              "section as [" +
              t.name + "]";
     },
     [](const Finding& /*f*/, const ShownTexts& t) -> std::string {
       return "かっこの内側の空白は名前に含まれません。ゲームはこのセクションを [" + t.name +
              "] として探します。";
     }},
    {Kind::empty_section_name,
     Severity::note,
     "N305",
     {},
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       // There is no name to quote, so the message uses none of the texts.
       return "empty section name: the game cannot ask for this section by name; give it a name";
     },
     [](const Finding& /*f*/, const ShownTexts& /*t*/) -> std::string {
       return "セクション名が空のため、ゲームは名前でこのセクションを探せません。名前を付けて"
              "ください。";
     }},
    {Kind::second_code,
     Severity::note,
     "N306",
     {},
     [](const Finding& f, const ShownTexts& /*t*/) -> std::string {
       // In code page 932, for example, 0x8790 comes back as 0x81E0; the message shows them as
       // "0x87 0x90" and "0x81 0xE0".
       return "bytes " + hex_code(f.code) +
              " are a character that Shift_JIS has twice: the game gets it back as " +
              hex_code(f.read_back) + ", the same character in its other code";
     },
     [](const Finding& f, const ShownTexts& /*t*/) -> std::string {
       return "バイト " + hex_code(f.code) +
              " は Shift_JIS に 2 つのコードがある文字です。"
              "ゲームには同じ文字が別のコード " +
              hex_code(f.read_back) + " で渡ります。";
     }},
};

// Runs in the compiler. That works because the table is constexpr, which in turn needs lambdas
// that capture nothing.
constexpr bool rows_in_order() {
  // The size is compared first: with a row missing, the loop would read past the table, and a
  // surplus row at the end would go unnoticed by it.
  if (std::size(kRows) != static_cast<std::size_t>(kKindCount)) return false;
  for (int k = 0; k < kKindCount; ++k) {
    // Two swapped rows fail here and stop the build; otherwise row_of would hand out the code and
    // words of another kind.
    if (kRows[k].kind != static_cast<Kind>(k)) return false;
  }
  return true;
}
static_assert(rows_in_order(), "one row per kind, in the order of Kind");

}  // namespace

// The span points at the table itself, which lives as long as the program, so a caller may keep
// it.
std::span<const KindRow> finding_table() { return kRows; }

// The index is not checked at run time, so kind must be one of the values below kKindCount. The
// assertion above makes the plain index enough, with no search.
const KindRow& row_of(Kind kind) { return kRows[static_cast<int>(kind)]; }

// Any language but japanese gets the English words. The caller must have filled in what the row of
// this kind reads: unclosed_section needs section and into, for instance, while utf16 needs no
// text at all.
std::string describe(const Finding& f, const ShownTexts& texts, Language language) {
  const KindRow& row = row_of(f.kind);
  return language == Language::japanese ? row.japanese(f, texts) : row.english(f, texts);
}

// Meant for kinds whose row fills in repeats, which are zero_byte, lone_cr and invalid_sjis. The
// other rows have {} there and so no words to count with; a new kind that is to be counted must
// bring its own.
std::string left_out(Kind kind, std::uint64_t count, Language language) {
  const Repeats& what = row_of(kind).repeats;
  if (language == Language::japanese) {
    // The noun comes first in Japanese, so it is made a std::string for the + signs after it to
    // work on.
    return std::string(what.ja) + "はほかに " + num(count) +
           " 件あります（表示を省略。--all ですべて表示）。";
  }
  // With 12 findings of zero_byte left out, this gives "12 more entries with a zero byte are not
  // shown (--all shows them)". count is the number not shown, not the total.
  return num(count) + " more " + what.en + " are not shown (--all shows them)";
}

}  // namespace story2ini::check
