/* story.txt -> story.ini, the way a user would write it in plain C over stdio. */
#include <stdio.h>
#include <string.h>

int main(void) {
  FILE *in = fopen("story.txt", "rb");
  FILE *out = fopen("story.ini", "wb");
  char buf[1000];
  int story = 0, n = 0;
  if (!in || !out) return 1;
  while (fgets(buf, sizeof buf, in)) {
    size_t len = strlen(buf);
    /* The LF goes first, which leaves the CR as the last byte: "ab\r\n" shrinks from 4 to 3 to 2. */
    if (len && buf[len - 1] == '\n') buf[--len] = '\0';
    if (len && buf[len - 1] == '\r') buf[--len] = '\0';
    if (!story) {
      fputs(buf, out);
      fputs("\r\n", out);
      if (strcmp(buf, "[story]") == 0) story = 1;
    } else if (len == 0 || buf[0] == '[') {
      fputs(buf, out);
      fputs("\r\n", out);
      /* A section header restarts the numbering at 0; a blank line leaves it running. */
      if (len) n = 0;
    } else {
      fprintf(out, "%d = \"%s\"\r\n", n++, buf);
    }
  }
  /* Closing flushes what stdio still buffers, so a failure there gives exit status 1. */
  return fclose(out) != 0;
}
