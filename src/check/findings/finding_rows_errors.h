#pragma once

#include "check/findings/finding_table.h"

// Included by finding_table.cpp alone, which joins the rows in the order of Kind. This file is
// UTF-8, as that one checks.

namespace story2ini::check {

// The errors' rows: the game cannot read what story2ini writes, or the file is no story at all.
inline constexpr KindRow kErrorRows[] = {
    {Kind::cannot_open,
     Severity::error,
     "E001",
     {},
     "cannot open it{missing?: no such file{named?; check the name and the folder| in the current "
     "folder; run story2ini-check in the story's folder{drop?, give the story's path, or drop the "
     "story onto story2ini-check| or give the story's path}}|{folder?: it is a folder; give the "
     "story's file|{denied?: not allowed to read it|}}}",
     "開けません{missing?{named?（ファイルがありません）。名前とフォルダーを確かめてください。|"
     "（カレントフォルダーにありません）。台本のあるフォルダーで実行するか、台本のパスを指定"
     "{drop?するか、台本を story2ini-check にドラッグ＆ドロップして|して}ください。}|"
     "{folder?（フォルダーです）。台本のファイルを指定してください。|"
     "{denied?（読む権限がありません）|}}}"},
    {Kind::read_failed,
     Severity::error,
     "E002",
     {},
     "reading failed part-way; {original?nothing is compared|what is above covers the lines "
     "before the failure}",
     "読み込みが途中で失敗しました。{original?比べられません。|上の結果はそれより前の行のもの"
     "です。}"},
    {Kind::no_marker,
     Severity::error,
     "E101",
     {},
     "{cr_only?the [story] on line {other_line} follows a CR without a line feed, which story2ini "
     "takes for no line end (the file's lines end in CR alone), so no line is exactly [story]: "
     "story2ini copies the whole file as it is and the game gets no entry; save the file with "
     "CR LF (Windows) line ends|no line is exactly [story], so story2ini copies the whole file "
     "as it is and the game gets no entry; put a line [story] before the story}",
     "{cr_only?{other_line} 行目の [story] は改行を伴わない CR の後にあり、story2ini はそれを行末と"
     "しないため（ファイルの行末が CR だけです）、[story] だけの行がありません。story2ini は"
     "ファイル全体をそのまま書き写し、ゲームにはエントリが 1 つも渡りません。行末を CR LF"
     "（Windows の形）にして保存し直してください。|[story] だけの行がないため、story2ini は"
     "ファイル全体をそのまま書き写し、ゲームにはエントリが 1 つも渡りません。物語の前に [story] "
     "だけの行を入れてください。}"},
    {Kind::utf16,
     Severity::error,
     "E102",
     {},
     "the file is saved as UTF-16: story2ini copies its bytes as they are and the game cannot "
     "read them; {save}",
     "ファイルが UTF-16 で保存されています。story2ini はバイトをそのまま書き写すため、ゲームは"
     "読めません。{save}"},
    {Kind::continuation_section,
     Severity::error,
     "E103",
     {},
     "this line is cut every 999 bytes (about 499 full-width characters), and its piece "
     "{pieces} starts with '[': {glued?story2ini starts a section there and numbers the entries "
     "after it from 0 again, but that piece goes out with no line break, so the game reads it "
     "and the next piece as one line|{header?from there it is the section header {header}, and "
     "the entries after it count from 0 in it instead of going on in {section}|story2ini starts "
     "a section there and numbers the entries after it from 0 again, but the game sees no ']' "
     "and keeps them in {section}, where the entries with the same numbers come first and "
     "win}}; split the line where you want it",
     "この行は 999 バイト（全角で約 499 文字）ごとに切られ、{pieces} 番目の部分が [ で始まる"
     "ため、{glued?story2ini はそこからセクションを始め、後のエントリを 0 から数え直します。"
     "しかしその部分は改行なしで書き出され、ゲームは次の部分と合わせて 1 行として読みます。|"
     "{header?そこからはセクション見出し {header} になります。後のエントリは {section} の"
     "続きではなく、そのセクションの 0 から数えられます。|story2ini はそこからセクションを始め、"
     "後のエントリを 0 から数え直します。しかしゲームには「]」が見えないため、それらは "
     "{section} に入り、そこにある同じ番号のエントリが優先されます。}}好きな位置で行を分けて"
     "ください。"},
    {Kind::long_section_header,
     Severity::error,
     "E104",
     {},
     "section header {section} is 1000 bytes or longer: story2ini writes its first 999 bytes "
     "without a line break, the next line is glued onto it, and the game finds neither the "
     "section nor that line; shorten it",
     "セクション見出し {section} が 1000 バイト以上あるため、story2ini は先頭の 999 バイトを"
     "改行なしで書き、次の行がつながります。ゲームにはこのセクションもその行も見えません。"
     "見出しを短くしてください。"},
    {Kind::unclosed_section,
     Severity::error,
     "E105",
     {},
     "section header {section} has no closing ']' that the game sees{unclosed}: its entries go "
     "into {into?{into}, where the entries with the same numbers come first and win|no section "
     "at all, where the game does not look for them}; close it with ']'",
     "セクション見出し {section} には、ゲームから見える閉じかっこ「]」がありません{unclosed}。"
     "このセクションのエントリは{into? {into} に入り、そこにある同じ番号のエントリが優先されます。|"
     "どのセクションでもないところに入り、ゲームはそこを探しません。}"
     "「]」で閉じてください。"},
    {Kind::duplicate_section,
     Severity::error,
     "E106",
     {},
     "section {section} has the same name as the one at line {other_line} (the game tells "
     "neither capital from small letters nor blanks around the name apart): it finds only that "
     "one, so no entry here can be read; {second_marker?delete this line if it is a second "
     "[story] (renaming the one at line {other_line} would leave the story without its start)|"
     "rename one of them}",
     "セクション {section} は {other_line} 行目のセクションと同じ名前です（ゲームは大文字と"
     "小文字も、名前の前後の空白も区別しません）。ゲームは最初のものしか見つけられず、こちらの"
     "エントリはどれも読めません。{second_marker?2 つ目の [story] なら、この行を消してください"
     "（{other_line} 行目のほうの名前を変えると、物語の始まりがなくなります）。|どちらかの名前を"
     "変えてください。}"},
    {Kind::half_character,
     Severity::error,
     "E107",
     {},
     "entry {entry} ends in the first half of a two-byte character: the game shows garbage at "
     "its end; complete or remove that character",
     "エントリ {entry} は 2 バイト文字の前半で終わっているため、ゲームでは末尾が文字化けします。"
     "その文字を直すか消してください。"},
    {Kind::cr_section,
     Severity::error,
     "E108",
     {},
     "a CR without a line feed (invisible in most editors) ends the line for the game, and what "
     "follows is the section header {header}: the entries after it in {section} go into that "
     "section, where the game does not look for them; {several?remove the {count} CRs of this "
     "line|remove the CR}",
     "改行を伴わない CR（多くのエディターでは見えません）でゲームにとっての行が終わり、続く"
     "部分がセクション見出し {header} になります。{section} のこれより後のエントリはその"
     "セクションに入り、ゲームからは読めません。{several?この行の {count} 個の CR をすべて|CR を}"
     "取り除いてください。"},
    {Kind::cr_key,
     Severity::error,
     "E109",
     {},
     "a CR without a line feed (invisible in most editors) ends the line for the game, and what "
     "follows is read as entry {key}{nothing? with no \"=\", so no text: the game finds nothing "
     "for entry {entry}, not even its own text|: entry {entry} shows that text instead of its "
     "own}; {several?remove the {count} CRs of this line|remove the CR}",
     "改行を伴わない CR（多くのエディターでは見えません）でゲームにとっての行が終わり、続く"
     "部分がエントリ {key} として読まれます。{nothing?「=」がないので本文はなく、エントリ "
     "{entry} にはゲームで何も出ません（本来の本文も出ません）。|エントリ {entry} には本来の"
     "本文ではなくその文が出ます。}{several?この行の {count} 個の CR をすべて|CR を}取り除いて"
     "ください。"},
    {Kind::bom_not_utf8,
     Severity::error,
     "E110",
     {},
     "the file starts with a UTF-8 byte-order mark but is not UTF-8 throughout: the game reads "
     "the whole file as UTF-8 and shows '?' for every Shift_JIS character; {save}",
     "ファイルは UTF-8 の BOM で始まっていますが、全体は UTF-8 ではありません。ゲームはファイル"
     "全体を UTF-8 として読むため、Shift_JIS の文字はすべて「?」になります。{save}"},
    {Kind::long_line_split,
     Severity::error,
     "E111",
     {},
     "this line of {bytes} bytes is cut every 999 bytes (about 499 full-width characters) into "
     "{pieces} entries, {entry} to {last}{blank_after?, and a blank line|}; where a cut splits a "
     "character, the game shows garbage at the end of one entry and the start of the next; "
     "every later entry of {section} moves up by {shift}; split the line where you want it",
     "この {bytes} バイトの行は 999 バイト（全角で約 499 文字）ごとに切られ、エントリ "
     "{entry}～{last}（{pieces} 個）{blank_after?と空行 1 行|}になります。切れ目で文字が"
     "分かれるため、ゲームでは前のエントリの末尾と次のエントリの先頭が文字化けします。"
     "{section} のこれより後のエントリ番号は {shift} ずつずれます。好きな位置で行を分けて"
     "ください。"},
    {Kind::ctrl_z,
     Severity::error,
     "E112",
     {},
     "a Ctrl-Z (invisible in most editors) ends the story here: the text after it ({lines}) "
     "never reaches story.ini; remove the Ctrl-Z",
     "ここにある Ctrl-Z（多くのエディターでは見えません）で台本が終わり、その後の {lines}は "
     "story.ini に入りません。Ctrl-Z を取り除いてください。"},
    {Kind::text_after_bracket,
     Severity::error,
     "E113",
     {},
     "this line is the section header {header}, and \"{after}\" after its ']' is no entry; the "
     "entries after it count from 0 in {header}; put that text on a line of its own",
     "この行はセクション見出し {header} になり、「{after}」はエントリになりません。以降は "
     "{header} の 0 から数えます。その文は別の行に書いてください。"},
    {Kind::header_unclosed,
     Severity::error,
     "E114",
     {},
     "this line starts with '[' but has no closing ']' that the game sees, so it names no "
     "section: the lines after it go into {into?the section before it|no section at all}, where "
     "the game does not look for them; close it with ']'",
     "この行は [ で始まりますが、ゲームから見える閉じかっこ「]」がないため、セクションの名前に"
     "なりません。後の行は{into?前のセクション|どのセクションでもないところ}に入り、ゲームは"
     "そこを探しません。「]」で閉じてください。"},
    {Kind::utf8_no_mark,
     Severity::error,
     "E115",
     {},
     "the file is saved as UTF-8 without a byte-order mark: story2ini copies its bytes as they "
     "are, and the game reads them as Shift_JIS, so every line with Japanese text comes out "
     "garbled; {save}",
     "ファイルが BOM なしの UTF-8 で保存されています。story2ini はバイトをそのまま書き写し、"
     "ゲームはそれを Shift_JIS として読むため、日本語を含む行はすべて文字化けします。{save}"},
    {Kind::bom_hides_marker,
     Severity::error,
     "E116",
     {},
     "the file starts with a UTF-8 byte-order mark, which story2ini reads as part of line 1: "
     "the [story] there starts no story, so story2ini copies the whole file as it is and the "
     "game gets no entry; {save}",
     "ファイルが UTF-8 の BOM で始まり、story2ini はそれを 1 行目の一部として読むため、そこに"
     "ある [story] から物語が始まりません。story2ini はファイル全体をそのまま書き写し、ゲームに"
     "はエントリが 1 つも渡りません。{save}"},
    {Kind::zero_byte_in_name,
     Severity::error,
     "E117",
     {},
     "a zero byte (invisible in most editors) in section header {section} spoils its name: the "
     "game never finds this section by the name it asks for, so no entry here can be read; "
     "remove the zero byte",
     "セクション見出し {section} の名前に 0 のバイト（多くのエディターでは見えません）がある"
     "ため、ゲームはこのセクションを名前で見つけられず、エントリはどれも読めません。0 のバイトを"
     "取り除いてください。"},
    {Kind::unexplained,
     Severity::error,
     "E121",
     {},
     "the game does not read entry {entry} back as written: {nothing?it finds no entry of that "
     "number in a section of that name|{stand_in?it reads \"{quoted}\" instead|it reads another "
     "text or none}}; story2ini-check cannot tell why, please send this story to the developers "
     "of story2ini",
     "ゲームはエントリ {entry} を書いたとおりに読めません（{nothing?その名前のセクションに"
     "その番号のエントリが見つかりません|{stand_in?代わりに「{quoted}」を読みます|別の本文を読むか、"
     "何も読めません}}）。story2ini-check には理由がわかりません。この物語を story2ini の開発者に"
     "送ってください。"},
    {Kind::section_missing,
     Severity::error,
     "E118",
     {},
     "{saved_as_utf8?the original's section {section} is here as {quoted}, in characters the same "
     "name, but this translation is saved as UTF-8 without a byte-order mark, which the game "
     "reads as Shift_JIS (E115): it asks for {section} by name and finds none of its entries; "
     "save the translation as the original is saved|the original's section {section} is not in "
     "this translation{stand_in?, which has {quoted} in its place (a translated section name?)|}: "
     "the game asks for {section} by name and finds none of its entries; name the section "
     "exactly as the original ({other_file}, line {other_line}) does}",
     "{saved_as_utf8?原文のセクション {section} は、この翻訳では {quoted} です。文字としては同じ"
     "名前ですが、この翻訳は BOM なしの UTF-8 で保存されていて、ゲームは Shift_JIS として読みます"
     "（E115）。ゲームは {section} を名前で探すため、そのエントリはどれも見つかりません。翻訳を"
     "原文と同じ文字コードで保存してください。|原文のセクション {section} がこの翻訳にありません"
     "{stand_in?（代わりに {quoted} があります。セクション名を訳していませんか）|}。ゲームは "
     "{section} を名前で探すため、そのエントリはどれも見つかりません。セクション名は原文"
     "（{other_file} の {other_line} 行目）のとおりにしてください。}"},
    {Kind::entry_count_differs,
     Severity::error,
     "E119",
     {},
     "section {section} has {count} {one_entry?entry|entries}, and the original's ({other_file}, line "
     "{other_line}) has {other_count}: from the first place where they stop pairing one to one, "
     "each later entry shows the text meant for another number; keep one line for each line of "
     "the original",
     "セクション {section} のエントリは {count} 個で、原文（{other_file} の {other_line} 行目）"
     "は {other_count} 個です。1 行ずつ対応しなくなったところから後は、どのエントリにも別の番号"
     "のための文が出ます。原文の 1 行に 1 行で訳してください。"},
    {Kind::key_missing,
     Severity::error,
     "E120",
     {},
     "the original's key {key}{section?, in {section},| above the first section} is not in this "
     "translation: the game asks for it by name and gets nothing; keep the key as the original "
     "({other_file}, line {other_line}) writes it",
     "原文のキー {key}（{section?{section} の中|最初のセクションより前}）がこの翻訳にありません。"
     "ゲームは名前で探すため、何も得られません。キーは原文（{other_file} の {other_line} 行目）"
     "のとおりにしてください。"},
    {Kind::zero_byte,
     Severity::error,
     "E122",
     {"entries with a zero byte", "0 のバイトを含むエントリ"},
     "entry {entry} holds a zero byte (invisible in most editors): the game's text ends there, "
     "{closes?and the quote just before it closes the opening one, so both come off: the game "
     "shows \"{quoted}\" (and nothing after the zero byte)|and with no closing quote the opening "
     "one stays: the game shows \"{quoted} (a stray quote at its start, and nothing after the "
     "zero byte)}; remove the zero byte",
     "エントリ {entry} に 0 のバイト（多くのエディターでは見えません）があり、ゲームの本文は"
     "そこで終わります。{closes?直前の引用符が始めの引用符を閉じて両方とも外れ、ゲームには"
     "「{quoted}」と表示されます（その後は表示されません）。|閉じる引用符がないため始めの引用符"
     "が残り、ゲームには「\"{quoted}」と表示されます。}0 のバイトを取り除いてください。"},
    {Kind::lone_cr,
     Severity::error,
     "E123",
     {"entries with a lone CR", "改行を伴わない CR を含むエントリ"},
     "entry {entry} holds a CR without a line feed (most editors show it as a line break, and "
     "number the lines after it one ahead of this report): the game's text ends there, "
     "{closes?and the quote just before it closes the opening one, so both come off: the game "
     "shows \"{quoted}\" (and nothing after the CR)|and with no closing quote the opening one "
     "stays: the game shows \"{quoted} (a stray quote at its start, and nothing after the CR)}; "
     "remove the CR",
     "エントリ {entry} に改行を伴わない CR があります（多くのエディターは改行として表示し、"
     "その後の行番号がこの報告より 1 つ先に進みます）。ゲームの本文はそこで終わり、{closes?直前"
     "の引用符が始めの引用符を閉じて両方とも外れ、ゲームには「{quoted}」と表示されます（その後"
     "は表示されません）。|閉じる引用符がないため始めの引用符が残り、ゲームには「\"{quoted}」と"
     "表示されます。}CR を取り除いてください。"},
    {Kind::section_cut,
     Severity::error,
     "E124",
     {},
     "{quoted} starts a section the game does not ask for, so {section} ends before it: "
     "{one_entry?the entry after it is|the {count} entries after it are} lost from {section}, "
     "where the original ({other_file}, line {other_line}) has {one_entry?it|them}; remove this "
     "line if it is a note, and {one_entry?that entry stays|those entries stay} in {section}",
     "{quoted} はゲームが探さないセクションの見出しになり、{section} はその前で終わります。"
     "この後の {count} 個のエントリは {section} から外れてしまいます（原文では {other_file} の "
     "{other_line} 行目からの {section} に入っています）。メモなら、この行を消してください。"
     "そうすればそれらのエントリは {section} に入ります。"},
};

}  // namespace story2ini::check
