#pragma once

#include "check/findings/finding_table.h"

// Included by finding_table.cpp alone, which joins the rows in the order of Kind. This file is
// UTF-8, as that one checks.

namespace story2ini::check {

// The warnings' and the notes' rows.
inline constexpr KindRow kOtherRows[] = {
    {Kind::marker_lookalike,
     Severity::warning,
     "W201",
     {},
     "this line is not exactly [story] ({differs}), so the story does not start here; write "
     "[story] alone on the line",
     "この行は [story] と完全には一致しません（{differs}）。ここからは物語が始まりません。"
     "[story] だけを書いてください。"},
    {Kind::marker_glued,
     Severity::warning,
     "W202",
     {},
     "[story] here ends a header line of 999 bytes or more: the story starts, but in story.ini "
     "the marker is glued onto the bytes before it and the game sees no [story] section; "
     "shorten that line",
     "この [story] は 999 バイト以上あるヘッダー行の末尾にあります。物語はここから始まります"
     "が、story.ini では前のバイトとつながり、ゲームには [story] セクションが見えません。その"
     "行を短くしてください。"},
    {Kind::long_line,
     Severity::warning,
     "W203",
     {},
     "this line of {bytes} bytes is cut every 999 bytes (about 499 full-width characters) into "
     "{pieces} entries, {entry} to {last}{blank_after?, and a blank line|}; every later entry "
     "of {section} moves up by {shift}; {translation?where the original's line is one line, keep "
     "this one whole, so that each line stands for one of the original's|split the line where "
     "you want it}",
     "この {bytes} バイトの行は 999 バイト（全角で約 499 文字）ごとに切られ、エントリ "
     "{entry}～{last}（{pieces} 個）{blank_after?と空行 1 行|}になります。{section} の"
     "これより後のエントリ番号は {shift} ずつずれます。{translation?原文で 1 行なら、原文の"
     "行と 1 行ずつ対応するように、この行も分けずに 1 行のままにしてください。|好きな位置で行を"
     "分けてください。}"},
    {Kind::invalid_sjis,
     Severity::warning,
     "W206",
     {"lines with bytes that are no Shift_JIS character", "Shift_JIS でないバイトを含む行"},
     "{pair?bytes|byte} {code} {pair?are|is} no Shift_JIS character: the game "
     "{pair?shows \xE3\x83\xBB in their|may show something else in its} place; check that the "
     "file is saved as Shift_JIS",
     "バイト {code} は Shift_JIS の文字ではないため、ゲームでは"
     "{pair?「・」になります|別の文字になることがあります}。ファイルが Shift_JIS で保存されて"
     "いるか確かめてください。"},
    {Kind::utf8_bom,
     Severity::warning,
     "W208",
     {},
     "the file is saved as UTF-8 with a byte-order mark: the INI reader may hand the game its "
     "text as Shift_JIS, but not every version of Windows does, and then the text comes out "
     "garbled; characters that Shift_JIS lacks (such as 𠮷 and emoji) become '?' on every "
     "version; to be sure, {save}",
     "ファイルが BOM 付きの UTF-8 で保存されています。INI の読み込みが Shift_JIS に直して"
     "ゲームに渡すこともありますが、Windows の版によっては直さず、文字化けします。Shift_JIS に"
     "ない文字（𠮷 や絵文字など）は、どの版でも「?」になります。確実にするため、{save}"},
    {Kind::header_cr,
     Severity::warning,
     "W209",
     {"header lines a lone CR splits", "改行を伴わない CR で分かれるヘッダー行"},
     "a CR without a line feed (invisible in most editors) ends this line for the game, which "
     "reads the rest as a line of its own; remove the CR",
     "改行を伴わない CR（多くのエディターでは見えません）で、ゲームはこの行をそこで終え、残り"
     "を別の行として読みます。CR を取り除いてください。"},
    {Kind::fullwidth_header,
     Severity::warning,
     "W210",
     {},
     "full-width brackets make no section header: this line is entry {entry}, and the lines "
     "after it stay in {section}; if you meant the section [{name}], as the story's other "
     "section names suggest, type the brackets as [ and ]",
     "全角のかっこはセクション見出しになりません。この行はエントリ {entry} になり、後の行も "
     "{section} に入ります。ほかのセクション名から見て、セクション [{name}] のつもりなら、"
     "かっこを半角の [ と ] にしてください。"},
    {Kind::blank_before_bracket,
     Severity::warning,
     "W211",
     {},
     "{brackets?a {wide?full-width space|blank} before full-width brackets makes this line entry "
     "{entry}, not a section header, and the lines after it stay in {section}; if you meant the "
     "section [{name}], as the story's other section names suggest, remove the {wide?full-width "
     "space|blank} and type the brackets as [ and ]|a {wide?full-width space|blank} before [ "
     "makes this line entry {entry}, not a section header, and the lines after it stay in "
     "{section}; remove the {wide?full-width space|blank} for a section}",
     "{brackets?全角のかっこの前に{wide?全角の空白|空白}があるため、この行はセクション見出しでは"
     "なくエントリ {entry} になり、後の行も {section} に入ります。ほかのセクション名から見て、"
     "セクション [{name}] のつもりなら、{wide?全角の空白|空白}を消し、かっこを半角の [ と ] に"
     "してください。|[ の前に{wide?全角の空白|空白}があるため、この行はセクション見出しではなく"
     "エントリ {entry} になり、後の行も {section} に入ります。セクションにするなら{wide?全角の"
     "空白|空白}を消してください。}"},
    {Kind::comment_line,
     Severity::warning,
     "W214",
     {},
     "story.txt knows no comment lines: this line that starts with \"{quoted}\" is entry "
     "{entry}, and the game shows it; remove the line if it is a note to yourself",
     "story.txt にはコメント行の書き方がありません。「{quoted}」で始まるこの行はエントリ {entry} "
     "になり、ゲームに表示されます。自分用のメモなら行を消してください。"},
    {Kind::japanese_brackets,
     Severity::warning,
     "W215",
     {},
     "{quoted} makes no section header: this line is entry {entry}, and the lines after it stay "
     "in {section}; if you meant the section [{name}], as the story's other section names "
     "suggest, write [{name}]",
     "{quoted} はセクション見出しになりません。この行はエントリ {entry} になり、後の行も "
     "{section} に入ります。ほかのセクション名から見て、セクション [{name}] のつもりなら、"
     "[{name}] と書いてください。"},
    {Kind::wide_spaces_only,
     Severity::warning,
     "W216",
     {"lines of full-width spaces", "全角の空白だけの行"},
     "a line of full-width spaces is entry {entry}, not a blank line: the game shows an empty "
     "message there, and every later entry of {section} moves up by 1; empty the line if a blank "
     "line was meant",
     "全角の空白だけの行は空行ではなく、エントリ {entry} になります。ゲームには空のメッセージが"
     "出て、{section} のこれより後のエントリ番号は 1 ずつずれます。空行のつもりなら全角の空白を"
     "消してください。"},
    {Kind::section_added,
     Severity::warning,
     "W217",
     {},
     "section {section} is not in the original ({other_file}): the game does not ask for it "
     "unless its own code changes; remove it, or name it as the original names its section",
     "セクション {section} は原文（{other_file}）にありません。ゲームのほうを変えない限り、"
     "ゲームはこのセクションを探しません。消すか、原文のセクションの名前にしてください。"},
    {Kind::markup_differs,
     Severity::warning,
     "W218",
     {},
     "{wide_markup?entry {entry} has the markup of the original ({other_file}, line "
     "{other_line}) typed in full width: the game interprets only the half-width forms, such as "
     "%name%, {0}, <wait=30> and \\n, and shows full-width ones as text; type them in half "
     "width|entry {entry} holds {count} markup {one_entry?run|runs}, and the original's ({other_file}, line "
     "{other_line}) holds {other_count}, or other ones: the game interprets runs such as %name%, "
     "{0}, <wait=30> and \\n; keep the same ones, as many times}",
     "{wide_markup?エントリ {entry} では、原文（{other_file} の {other_line} 行目）のマーク"
     "アップが全角で入力されています。ゲームが解釈するのは %name%、{0}、<wait=30>、\\n などの"
     "半角の形だけで、全角のものは文字としてそのまま表示されます。半角で入力してください。|"
     "エントリ {entry} のマークアップは {count} 個で、原文（{other_file} の {other_line} 行目）"
     "は {other_count} 個か、別のものです。ゲームは %name%、{0}、<wait=30>、\\n などを解釈"
     "します。同じものを同じ数だけ残してください。}"},
    {Kind::key_added,
     Severity::warning,
     "W219",
     {},
     "key {key}{section?, in {section},| above the first section} is not in the original "
     "({other_file}): the game does not ask for it unless its own code changes; remove it, or "
     "write it as the original's key",
     "キー {key}（{section?{section} の中|最初のセクションより前}）は原文（{other_file}）にあり"
     "ません。ゲームのほうを変えない限り、ゲームはこのキーを探しません。消すか、原文のキーの名前"
     "にしてください。"},
    {Kind::header_line_lost,
     Severity::warning,
     "W220",
     {},
     "{wide_equals?the '＝' in this header line is full-width, so the game sees no '=' and "
     "reads no value for {key}; type '=' in half width|{wide_blank?key {key} starts or ends with "
     "a full-width space, which the game keeps as part of the key, so asking for the key without "
     "it gets nothing; remove the full-width space|this header line has no '=' and is neither a "
     "section header nor a comment: the game reads no value from it, and its text is lost; write "
     "it as key=value, or start it with ';' if it is a note}}",
     "{wide_equals?このヘッダー行の「＝」は全角のため、ゲームには「=」が見えず、{key} の値を"
     "読めません。「=」を半角で入力してください。|{wide_blank?キー {key} の前か後ろに全角の空白が"
     "あり、ゲームはそれもキーの一部として読むため、空白のない名前で探しても何も得られません。"
     "全角の空白を消してください。|このヘッダー行には「=」がなく、セクション見出しでもコメント"
     "でもないため、ゲームはここから値を読めず、その文は失われます。キー=値の形にするか、メモなら"
     "先頭に「;」を付けてください。}}"},
    {Kind::story_before_marker,
     Severity::warning,
     "W221",
     {},
     "{count} lines behind section header {header}, from this one on, have no '=': they look "
     "like story text, but they come before the [story] line, so story2ini copies them as "
     "header lines and the game gets none of them as entries; if the story starts there, move "
     "the [story] line above {header}",
     "セクション見出し {header} の後の、この行からの {count} 行には「=」がありません。物語の"
     "本文のようですが、[story] の行より前にあるため、story2ini はヘッダーとしてそのまま書き写し、"
     "ゲームにはエントリとして 1 つも渡りません。物語がそこから始まるなら、[story] の行を "
     "{header} の前に移してください。"},
    {Kind::stray_before_bracket,
     Severity::warning,
     "W222",
     {},
     "this line starts with {stray} before '[', so story2ini makes it entry {entry}, not the "
     "section header {header}: the game finds no section {header}, and the lines after it stay "
     "in {section}; delete what comes before '['",
     "この行は [ の前に{stray}があるため、story2ini はセクション見出し {header} ではなく"
     "エントリ {entry} にします。ゲームにはセクション {header} が見つからず、後の行も {section} "
     "に入ります。[ より前を消してください。"},
    {Kind::numbered_line,
     Severity::warning,
     "W223",
     {"lines already numbered", "すでに番号が付いた行", 1, false},
     "this line is already numbered as a record of story.ini: story2ini makes it entry {entry}, "
     "and the game shows the number, the '=' and any quotes as part of the text; keep only the "
     "text",
     "この行にはすでに story.ini のレコードのような番号が付いています。story2ini はこれを"
     "エントリ {entry} にし、ゲームには番号や「=」、引用符も本文として表示されます。本文だけを"
     "残してください。"},
    {Kind::note_section,
     Severity::warning,
     "W224",
     {},
     "section header {section} looks like a note, not a chapter ({why}): story2ini starts a "
     "section there, the entries after it count from 0 in it, and the game finds none of them "
     "in {into}; if it is a stage direction, write it without '[' at the start",
     "セクション見出し {section} は章ではなくメモのようです（{why}）。story2ini はそこから"
     "セクションを始め、後のエントリはその 0 から数えられるため、ゲームは {into} の中にそれらを"
     "見つけられません。ト書きなら、先頭の [ を外して書いてください。"},
    {Kind::wide_blank_in_name,
     Severity::warning,
     "W225",
     {},
     "the name of section header {section} starts or ends with a full-width space, which the "
     "game keeps as part of the name: a game that asks for the name without it finds nothing; "
     "remove the full-width space",
     "セクション見出し {section} の名前の前か後ろに全角の空白があり、ゲームはそれも名前の一部"
     "として読むため、空白のない名前で探しても見つかりません。全角の空白を消してください。"},
    {Kind::wide_letters_in_name,
     Severity::warning,
     "W226",
     {},
     "the name of section header {section} has full-width letters or digits among ASCII ones: a "
     "game that asks for [{name}] does not find it; type the name in half width",
     "セクション見出し {section} の名前には、半角の英数字の中に全角の英数字があります。"
     "[{name}] を探すゲームには見つかりません。名前を半角で入力してください。"},
    {Kind::other_number_form,
     Severity::warning,
     "W227",
     {},
     "section header {section} writes its number otherwise than the story's other sections "
     "named this way: a game that asks for [{name}], as their names suggest, does not find it; "
     "write [{name}]",
     "セクション見出し {section} は、同じ付け方のほかのセクションと番号の書き方が違います。"
     "ほかの名前から見てゲームが [{name}] を探すなら、見つかりません。[{name}] と書いて"
     "ください。"},
    {Kind::line_999,
     Severity::note,
     "N301",
     {},
     "this line of exactly 999 bytes is entry {entry}, and story.ini gets an extra blank line "
     "after it",
     "ちょうど 999 バイトのこの行はエントリ {entry} になり、story.ini ではその後に空行が 1 行"
     "入ります。"},
    {Kind::fullwidth_bracket,
     Severity::note,
     "N302",
     {},
     "a line that starts with a full-width bracket is an entry: entry {entry}",
     "全角のかっこで始まる行はエントリです。この行はエントリ {entry} です。"},
    {Kind::blanks_only,
     Severity::note,
     "N303",
     {},
     "a line of blanks only is entry {entry}, not a blank line; empty it if a blank line was "
     "meant",
     "空白だけの行は空行ではなく、エントリ {entry} になります。空行のつもりなら空白を消して"
     "ください。"},
    {Kind::blanks_in_brackets,
     Severity::note,
     "N304",
     {},
     "the blanks inside the brackets are no part of the name: the game finds this section as "
     "[{name}]",
     "かっこの内側の空白は名前に含まれません。ゲームはこのセクションを [{name}] として探します。"},
    {Kind::empty_section_name,
     Severity::note,
     "N305",
     {},
     "empty section name: the game cannot ask for this section by name; give it a name",
     "セクション名が空のため、ゲームは名前でこのセクションを探せません。名前を付けてください。"},
    {Kind::second_code,
     Severity::note,
     "N306",
     {},
     "bytes {code} ({quoted}) are a character that Shift_JIS has twice: the game gets it back "
     "as {read_back}, the same character in its other code; nothing needs doing unless the game "
     "compares the bytes",
     "バイト {code}（{quoted}）は Shift_JIS に 2 つのコードがある文字です。ゲームには同じ文字が"
     "別のコード {read_back} で渡ります。ゲームがバイトを比べるのでなければ、直す必要はありま"
     "せん。"},
    {Kind::hash_line,
     Severity::note,
     "N307",
     {},
     "a line that starts with '#' and a blank is entry {entry}, and the game shows it; remove "
     "the line if it is a note to yourself",
     "「#」と空白で始まる行はエントリ {entry} になり、ゲームに表示されます。自分用のメモなら行を"
     "消してください。"},
    {Kind::section_order,
     Severity::note,
     "N308",
     {},
     "section {section} comes in another order than in the original ({other_file}, line "
     "{other_line}); the game finds sections by name, so what it reads does not change",
     "セクション {section} は原文（{other_file} の {other_line} 行目）と順序が違います。ゲームは"
     "セクションを名前で探すので、読むものは変わりません。"},
    {Kind::drift_begins,
     Severity::note,
     "N309",
     {},
     "the entries of {section} seem to stop pairing one to one with the original's here: "
     "{merge?this entry seems to hold two of the original's ({other_file}, lines {other_line} "
     "and {other_last})|{split?this entry and the next seem to hold one of the original's "
     "({other_file}, line {other_line})|{dropped?the original's entry at {other_file}, line "
     "{other_line}, seems to have no counterpart {at_end?after this one, at the end of the "
     "section|before this one}|{added?this entry seems to have "
     "no counterpart in the original (near {other_file}, line {other_line})|an empty line stands "
     "before this entry where the original has an entry ({other_file}, line "
     "{other_line})}}}}{more?; {more} more {one_more?place drifts|places drift} later in the "
     "section|}",
     "{section} のエントリは、ここから原文と 1 行ずつ対応しなくなっているようです。{merge?この"
     "エントリは原文の 2 つ（{other_file} の {other_line} 行目と {other_last} 行目）を 1 つに"
     "したようです|{split?このエントリと次のエントリは、原文の 1 つ（{other_file} の "
     "{other_line} 行目）を分けたようです|{dropped?原文のエントリ（{other_file} の "
     "{other_line} 行目）に当たるものが、{at_end?このエントリの後（セクションの終わり）|この"
     "エントリの前}にないようです|{added?このエントリに"
     "当たるものが原文（{other_file} の {other_line} 行目あたり）にないようです|原文では"
     "エントリのあるところ（{other_file} の {other_line} 行目）で、このエントリの前が空行に"
     "なっています}}}}。{more?この後もこのセクションの {more} か所でずれています。|}"},
    {Kind::comment_after_bracket,
     Severity::note,
     "N310",
     {},
     "what follows the ']' of {header} starts with ';': the game takes the line for the section "
     "header and ignores the rest, so the section and its entries read as written; nothing "
     "needs doing unless \"{after}\" was meant for the game",
     "{header} の「]」の後ろは「;」で始まっています。ゲームはこの行をセクション見出しとして"
     "読み、残りは無視するため、セクションもエントリも書いたとおりに読めます。「{after}」を"
     "ゲームに見せるつもりでなければ、直す必要はありません。"},
    {Kind::lines_swapped,
     Severity::note,
     "N311",
     {},
     "entries {entry} and {last} seem to be swapped: the numbers and markup of each are those "
     "of the other's line in the original ({other_file}, lines {other_line} and {other_last}), "
     "and the game shows each where the other is meant; swap them back unless the new order is "
     "meant",
     "エントリ {entry} と {last} は入れ替わっているようです。それぞれの数字やマークアップが、"
     "原文（{other_file} の {other_line} 行目と {other_last} 行目）ではもう一方の行のもの"
     "です。ゲームではそれぞれ、もう一方の番号の場所に表示されます。この順にしたつもりでなけ"
     "れば、元に戻してください。"},
};

}  // namespace story2ini::check
