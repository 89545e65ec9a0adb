// Made by tests/docs/code_about.py from the manual pages' lists of findings: run it with
// --write after changing them (a test checks that this file is what they make).
// This file is UTF-8.
#include "check/findings/code_about.h"

namespace story2ini::check {

// Pairs each finding code with an English and a Japanese explanation, which about_code in the
// header looks up by scanning from the first row and comparing the code exactly, capitals
// included. Row order doesn't affect the result, but a repeated code would hide its later row. A
// code that stands only inside another row's text, such as W204 in E122's, has no row and gives
// null. All three fields are const char*, so their order alone tells the languages apart. Adjacent
// literals join into one string: losing the comma between the two texts would still compile,
// merging them and leaving the Japanese pointer null.
const CodeAbout kCodeAbout[] = {
    {"E001",
     "the file cannot be opened (missing, a folder, not allowed); the finding says what to do "
     "next (run it in the story's folder, give the story's path, check the name).",
     "ファイルを開けません（ない、フォルダーである、読む権限がない）。"
     "次にすること（台本のフォルダーで実行する、台本のパスを指定する、名前を確かめる）"
     "も示します。"},
    {"E002",
     "reading the file failed part-way; what is reported covers the lines before.",
     "ファイルの読み込みが途中で失敗しました。報告はそれより前の行のものです。"},
    {"E101",
     "no line is exactly [story]: the whole file is copied as the header.",
     "[story] だけの行がありません。ファイル全体がヘッダーとして書き写されます。"},
    {"E102",
     "the file is UTF-16.",
     "ファイルが UTF-16 です。"},
    {"E103",
     "a line of 1000 bytes or more is cut every 999 bytes, and a piece after a cut starts with "
     "[: story2ini starts a section there and numbers the entries after it from 0; the finding "
     "says whether the game sees that section (a ] closes it) or keeps those entries in the "
     "section before, where earlier ones hide them.",
     "1000 バイト以上の行が 999 バイトごとに切られ、切れ目の後の部分が [ で始まります。story2ini "
     "はそこからセクションを始め、後のエントリを 0 から数えます。] "
     "で閉じていればゲームにもそのセクションが見え、"
     "閉じていなければゲームはそれらのエントリを前のセクションに入れ、"
     "前からある同じ番号のエントリに隠れます。指摘はどちらであるかを示します。"},
    {"E104",
     "a section header of 1000 bytes or more: the next line is glued onto it.",
     "1000 バイト以上のセクション見出しです。次の行がそれにつながります。"},
    {"E105",
     "a section header without a ] that the game sees; the finding names the section its entries "
     "go into.",
     "ゲームから見える ] のないセクション見出しです。そのエントリが入るセクションを示します。"},
    {"E106",
     "a section name used before, as the game compares names (capital and small letters alike, "
     "blanks, tabs, vertical tabs and form feeds around the name not counted, the two codes of "
     "one character alike), the header part included.",
     "すでに使われたセクション名です。ゲームと同じように比べます（大文字と小文字を区別せず、"
     "名前の前後の空白、タブ、垂直タブ、改ページを除き、同じ文字の 2 つのコードを同じとみなし、"
     "ヘッダー部分も含めます）。"},
    {"E107",
     "an entry line that ends in the first half of a two-byte character.",
     "2 バイト文字の前半で終わるエントリ行です。"},
    {"E108",
     "a CR without a line feed, after which the game sees a section header: the entries after it "
     "go into that section.",
     "改行を伴わない CR の後ろが、ゲームにはセクション見出しに見えます。"
     "後のエントリはそのセクションに入ります。"},
    {"E109",
     "a CR without a line feed, after which the game sees the key of a later entry: that entry "
     "shows other text.",
     "改行を伴わない CR の後ろが、ゲームには後のエントリの番号に見えます。"
     "そのエントリには別の文が出ます。"},
    {"E110",
     "a UTF-8 byte-order mark on a file that is not UTF-8 throughout.",
     "UTF-8 の BOM で始まるのに、全体は UTF-8 ではないファイルです。"},
    {"E111",
     "a line of 1000 bytes or more whose cuts split characters.",
     "1000 バイト以上の行で、切れ目が文字を分けています。"},
    {"E112",
     "a Ctrl-Z with story text after it (the finding counts the lines lost).",
     "後ろに台本の文が続く Ctrl-Z です（失われる行数を示します）。"},
    {"E113",
     "text after the ] of a section header: it is no entry (formerly W212).",
     "セクション見出しの ] の後ろの文です。エントリになりません（以前の W212）。"},
    {"E114",
     "a header-part line that starts with [ and has no ] the game sees: the lines after it are "
     "not in the section it meant (formerly W213).",
     "[ で始まるのに、ゲームから見える ] がないヘッダー部分の行です。後の行は、"
     "その行が名付けるつもりだったセクションに入りません（以前の W213）。"},
    {"E115",
     "the file is UTF-8 without a byte-order mark: every line with Japanese text is garbled "
     "(formerly W207).",
     "ファイルが BOM なしの UTF-8 です。日本語を含む行はすべて文字化けします（以前の W207）。"},
    {"E116",
     "line 1 is [story] behind a UTF-8 byte-order mark: story2ini sees no marker (one finding in "
     "place of E101, W201 and the mark's own).",
     "UTF-8 の BOM の後ろの 1 行目が [story] です。story2ini には [story] "
     "の行が見えません（E101、W201 と BOM の指摘の代わりに、この 1 件だけを示します）。"},
    {"E117",
     "a zero byte in a section name that leaves a name no game asks for (a blank before it, or "
     "nothing before it): the reader trims a name before the zero byte cuts it, a game's name is "
     "cut first.",
     "セクション名の 0 のバイトのため、ゲームが探す名前にならないセクションです（0 "
     "のバイトの前が空白か、前に何もない）。INI の読み込みは名前の前後の空白を取ってから 0 "
     "のバイトで切り、ゲームが探す名前は先に 0 のバイトで切れます。"},
    {"E118",
     "with --like: a section of the original that the translation lacks (a translated section "
     "name among them: the finding names the section that stands in its place). Names are "
     "compared as the game compares them: as characters where the translation is UTF-8 with a "
     "byte-order mark and the original is not; without a mark the game reads the translation as "
     "Shift_JIS, and where the name in its place is the same name in UTF-8, the finding says "
     "that the encoding (E115) is why.",
     "--like のとき、原文のセクションが翻訳にありません（セクション名を訳したときは、"
     "代わりにあるセクションを示します）。名前はゲームと同じように比べます。翻訳が BOM 付きの "
     "UTF-8 で原文がそうでないときは、文字として比べます。BOM がなければゲームは翻訳を Shift_JIS "
     "として読むので、代わりにある名前が UTF-8 で書いた同じ名前なら、文字コード（E115）"
     "が原因だと伝えます。"},
    {"E119",
     "with --like: a section whose number of entries differs from the original's, with both "
     "counts.",
     "--like のとき、エントリの数が原文のセクションと違います。両方の数を示します。"},
    {"E120",
     "with --like: a key of the original's header part that the translation lacks (in a section "
     "both have).",
     "--like のとき、原文のヘッダー部分のキーが翻訳にありません（両方にあるセクションの中で）。"},
    {"E121",
     "an entry that the checker's model of the INI reader does not read back as written, where "
     "no other finding says why (the finding says what the game reads instead, or that it finds "
     "nothing). It is the last resort and should never be seen: please send the story to the "
     "developers.",
     "チェッカーの INI の読み込みのモデルで、書いたとおりに読めないエントリなのに、"
     "ほかの指摘が理由を示していません（ゲームが代わりに読むもの、"
     "または何も見つからないことを示します）。最後の手段で、本来は出ないはずのものです。"
     "物語を開発者に送ってください。"},
    {"E122",
     "a zero byte in an entry: the game's text ends there, and its opening quote stays (formerly "
     "W204).",
     "エントリ内の 0 のバイトです。ゲームの本文はそこで終わり、始めの引用符が残ります（以前の "
     "W204）。"},
    {"E123",
     "a CR without a line feed in an entry: the game's text ends there, and its opening quote "
     "stays. Editors show the CR as a line break, so after it their line numbers run one ahead "
     "of the report's (formerly W205).",
     "エントリ内の、改行を伴わない CR です。ゲームの本文はそこで終わり、始めの引用符が残ります。"
     "エディターは CR を改行として表示するため、その後の行番号が報告より 1 "
     "つ先に進みます（以前の W205）。"},
    {"E124",
     "with --like: a line of the translation that the game takes for a section header (a "
     "translator's note in brackets, say) and that cuts its section short: the entries after it, "
     "which the original's section holds, are lost from it. The entries are paired across the "
     "line, and no E119 or W217 is told for it.",
     "--like のとき、ゲームがセクション見出しとして読む翻訳の行（かっこに入れた訳注など）が、"
     "セクションを途中で終わらせています。原文のセクションにある後のエントリが、"
     "そのセクションから外れます。エントリはその行をまたいで対応させ、E119 や W217 は出しません。"},
    {"W201",
     "a line that looks like the marker but is not exactly [story] (the finding says how it "
     "differs: case, blanks, full-width brackets or letters, a byte-order mark, no line break).",
     "[story] に似ているが一致しない行です（どこが違うかを示します）。"},
    {"W202",
     "the marker as the tail of a header line of 999 bytes or more.",
     "999 バイト以上あるヘッダー行の末尾の [story] です。"},
    {"W203",
     "a line of 1000 bytes or more, with the entries it becomes and how far later numbers move; "
     "with --like, the advice is to keep it one line where the original's is one.",
     "1000 バイト以上の行です。分割後のエントリ番号と、後の番号のずれを示します。--like "
     "のときは、原文で 1 行なら 1 行のままにするよう勧めます。"},
    {"W206",
     "bytes that are no Shift_JIS character, a pair that code page 932 does not assign included.",
     "Shift_JIS の文字でないバイトです（コードページ 932 に文字のない 2 バイトの組も含みます）。"},
    {"W208",
     "the file is UTF-8 with a byte-order mark, which some versions of Windows hand the game as "
     "Shift_JIS and some do not.",
     "ファイルが BOM 付きの UTF-8 です。Windows の版によって、Shift_JIS "
     "に直してゲームに渡すものと渡さないものがあります。"},
    {"W209",
     "a CR without a line feed in a header-part line or a section header.",
     "ヘッダー部分の行かセクション見出しの中の、改行を伴わない CR です。"},
    {"W210",
     "a line in full-width brackets (“［chapter3］”) whose name fits the way two or more of the "
     "story's sections are named (an ASCII name and a number, “第N章” with kanji or digits, "
     "“prefix_N”) and that no section has: a section meant, and an entry. Another such line is "
     "N302.",
     "全角のかっこの行（［chapter3］）で、その名前が台本の 2 "
     "つ以上のセクション名と同じ付け方（英字の名前と番号、漢字か数字の「第N章」、「名前_N」）"
     "に当てはまり、その名前のセクションがないものです。セクションのつもりで、"
     "エントリになります。それ以外の全角のかっこの行は N302 です。"},
    {"W211",
     "a blank (a full-width space too) before [, or before a line in full-width brackets that "
     "W210 would tell (one finding for both).",
     "[ の前の空白（全角の空白も）、または W210 に当たる全角のかっこの行の前の空白です（両方を 1 "
     "件で示します）。"},
    {"W214",
     "a story line that starts with ; or //, or the same typed in full width (；, ／／), meant "
     "as a comment: the game shows it as an entry.",
     "コメントのつもりで ; や //（全角の「；」「／／」も）で始めた台本の行です。"
     "ゲームにはエントリとして表示されます。"},
    {"W215",
     "a name in Japanese brackets (【第二章】, 〔chapter2〕) alone on a line that fits the way "
     "the story's sections are named, as W210 says, and that no section has: an entry, not a "
     "section header. Speakers' and cues' tags (【SE】, 【アリス】 beside a route section "
     "[アリス]) are left alone. The pattern takes the sections before and after the line (read "
     "from a pipe, only those before it).",
     "【第二章】や〔chapter2〕のように、日本語のかっこで囲んだ名前だけの行で、その名前が W210 "
     "と同じくセクション名の付け方に当てはまり、その名前のセクションがないものです。"
     "セクション見出しではなくエントリになります。話し手や効果音のタグ（【SE】、"
     "ルートのセクション [アリス] があるときの【アリス】）は指摘しません。付け方は、"
     "その行の前と後のセクションから見ます（パイプから読むときは、その行より前のセクションだけ）"
     "。"},
    {"W216",
     "a line of full-width spaces (blanks among them): the game shows an empty message, and the "
     "later entries of the section move up by one.",
     "全角の空白（と空白）だけの行です。ゲームには空のメッセージが出て、"
     "セクションの後のエントリ番号が 1 ずつずれます。"},
    {"W217",
     "with --like: a section that the original lacks.",
     "--like のとき、原文にないセクションです。"},
    {"W218",
     "with --like: an entry whose markup runs (%name%, {0}, <wait=30>, a backslash and a letter, "
     "in half width: the game shows full-width forms as text) are not the original entry's, as "
     "many times; where the original's runs are there typed in full width, the finding says so.",
     "--like のとき、エントリのマークアップ（%name%、{0}、<wait=30>、バックスラッシュと英字。"
     "どれも半角のもので、全角で書いたものはゲームが文字として表示します）が、"
     "原文のエントリと同じものを同じ数だけ含んでいません。"
     "原文のマークアップが全角で入力されているときは、そう伝えます。"},
    {"W219",
     "with --like: a key of the header part that the original lacks.",
     "--like のとき、原文にないヘッダー部分のキーです。"},
    {"W220",
     "a header-part line the game reads no value from: no '=' (nor a section header, a comment "
     "or a blank line), a full-width equals sign where '=' was meant, or a key that starts or "
     "ends with a full-width space, which the game keeps as part of the key.",
     "ゲームが値を読めないヘッダー部分の行です。「=」がない行（セクション見出し、コメント、"
     "空行は除く）、「=」のつもりの全角の「＝」、"
     "前後に全角の空白があるキー（ゲームは空白もキーの一部として読みます）を指摘します。"},
    {"W221",
     "two lines or more with no '=' behind a header-part section that has no key: story text "
     "typed before the [story] line, which none of reaches the game as entries (told once, on "
     "the first of them).",
     "ヘッダー部分の、キーのないセクションの後に「=」のない行が 2 行以上あります。[story] "
     "の行より前に書いた物語の本文で、ゲームにはエントリとして渡りません（最初の行で 1 "
     "回だけ指摘します）。"},
    {"W222",
     "a character the writer does not see or did not type before the [ of a section header (a ? "
     "that an invisible character became, a byte that is no character, a control byte, an "
     "invisible UTF-8 character): the line is an entry, and the section it names is lost.",
     "セクション見出しの [ の前に、書き手に見えない、"
     "または打ったつもりのない文字がある行です（見えない文字が変わった「?」、文字でないバイト、"
     "制御文字、UTF-8 の見えない文字）。エントリになり、"
     "名付けるつもりだったセクションは失われます。"},
    {"W223",
     "a line already numbered as a record of story.ini (0 = text): the game shows the number as "
     "text. Shown on the first such line, then counted.",
     "すでに story.ini のレコードのように番号が付いた行です（0 = 本文）。"
     "ゲームには番号も本文として表示されます。最初の行で示し、後は数だけを示します。"},
    {"W224",
     "a section header that looks like a stage direction (a full-width colon or space in its "
     "name) amid a chapter: the rest of the chapter goes into it, and the game does not find it "
     "where it looks.",
     "章の途中にある、ト書きのように見えるセクション見出しです（名前に全角のコロンか空白がある）"
     "。章の残りがそのセクションに入り、ゲームは探すところで見つけられません。"},
    {"W225",
     "a section name that starts or ends with a full-width space, which the game keeps as part "
     "of the name.",
     "前か後ろに全角の空白があるセクション名です。ゲームは空白も名前の一部として読みます。"},
    {"W226",
     "full-width letters or digits in a section name that is ASCII otherwise (typed with the IME "
     "on): a game asks for the ASCII name and does not find it.",
     "ほかは半角の英数字のセクション名に、全角の英字か数字があります（IME "
     "をオンにしたまま入力したもの）。ゲームは半角の名前で探すため、見つかりません。"},
    {"W227",
     "a section name that writes its number otherwise than two or more names of its pattern "
     "(第3章 among 第一章 and 第二章): a game asks for the name in their form.",
     "同じ付け方の 2 つ以上のセクション名と番号の書き方が違うセクション名です（第一章、"
     "第二章の中の第3章）。ゲームはほかの名前と同じ書き方の名前で探します。"},
    {"N301",
     "a line of exactly 999 bytes: an extra blank line follows its entry.",
     "ちょうど 999 バイトの行です。エントリの後に空行が入ります。"},
    {"N302",
     "a line that starts with a full-width bracket is an entry.",
     "全角のかっこで始まる行はエントリです。"},
    {"N303",
     "a line of ASCII blanks only is an entry (a line with a full-width space is W216; formerly "
     "this code covered both).",
     "半角の空白だけの行はエントリです（全角の空白を含む行は W216。"
     "以前はこのコードが両方を指しました）。"},
    {"N304",
     "blanks inside the brackets are no part of the section name.",
     "かっこの内側の空白は、セクション名に含まれません。"},
    {"N305",
     "an empty section name, or one of blanks only (the reader trims it to the empty one).",
     "空のセクション名、または空白だけの名前（INI の読み込みが空白を取ると空になります）です。"},
    {"N306",
     "a character that Shift_JIS has twice: the game gets it back in its other code.",
     "Shift_JIS に 2 つのコードがある文字です。ゲームには別のコードで渡ります。"},
    {"N307",
     "a story line that starts with # and a blank, meant as a note: the game shows it as an "
     "entry.",
     "メモのつもりで # と空白で始めた台本の行です。ゲームにはエントリとして表示されます。"},
    {"N308",
     "with --like: a section in another order than in the original (the game finds sections by "
     "name). Only the fewest sections whose move explains the order are named: the others keep "
     "the longest order the two stories share.",
     "--like のとき、原文とセクションの順序が違います（ゲームはセクションを名前で探します）。"
     "順序の違いを説明できる、いちばん少ないセクションだけを示します。ほかのセクションは、2 "
     "つの台本に共通するいちばん長い順序に入ります。"},
    {"N309",
     "with --like, beside E119: where the section's entries seem to stop pairing one to one (a "
     "merge, a split, a line dropped or added, an empty line for a line), with the original's "
     "line, and how many more places drift later; a line dropped after the last entry is told as "
     "missing after it. A guess: it is made only where the counts differ.",
     "--like のとき、E119 に添えて、エントリが原文と 1 行ずつ対応しなくなるように見えるところ（2 "
     "行を 1 行に、1 行を 2 行に、行の抜け、余分な行、行の代わりの空行）を、原文の行と、"
     "その後にずれているところの数とともに示します。最後のエントリの後で抜けた行は、"
     "その後にないと伝えます。推定なので、数が違うセクションでだけ示します。"},
    {"N310",
     "a section header followed by a comment ([chapter1] ; first): the game ignores what follows "
     "the ], so nothing is lost (E113 when other text follows it).",
     "後ろにコメントがあるセクション見出しです（[chapter1] ; 第一章）。ゲームは ] "
     "の後ろを無視するので、失われるものはありません（ほかの文が続くときは E113）。"},
    {"N311",
     "with --like: two neighbouring entries whose numbers and markup are those of the original's "
     "two lines in the other order: the lines seem swapped. Told only where each of the two has "
     "numbers or markup of its own, so never on entries that keep their own.",
     "--like のとき、隣り合う 2 つのエントリの数字やマークアップが、原文の 2 "
     "行のものと逆の順になっています。行が入れ替わっているようです。2 "
     "つのそれぞれに自分の数字やマークアップがあるときだけ示すので、"
     "それぞれが自分のものを残しているエントリには出ません。"},
};

// The row count has to be worked out here, after the array's definition: the header declares
// kCodeAbout without a bound, so sizeof cannot be applied to it there. Dividing the array's size
// by one row's size follows the table as rows come and go; with three 8-byte pointers to a row,
// two rows would be 48 / 24 = 2. about_code stops at this count, so the table needs no closing
// null row. The value is a compile-time constant, so it is set before any dynamic initialization
// runs. The header's extern declaration gives this const external linkage; without it the name
// would be local to this source file.
const std::size_t kCodeAboutCount = sizeof kCodeAbout / sizeof kCodeAbout[0];

}  // namespace story2ini::check
