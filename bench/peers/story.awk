# story.txt -> story.ini, the way a user would write it in awk.
#   LC_ALL=C awk -f story.awk story.txt > story.ini
BEGIN { ORS = "\r\n" }
{ sub(/\r$/, "") }
!story { print; if ($0 == "[story]") story = 1; next }
$0 == "" { print; next }
substr($0, 1, 1) == "[" { print; n = 0; next }
{ print n " = \"" $0 "\""; n++ }
