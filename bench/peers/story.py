# story.txt -> story.ini, the way a user would write it in python.
with open("story.txt", "rb") as src, open("story.ini", "wb") as out:
    story, n = False, 0
    for line in src:
        line = line.rstrip(b"\n")
        if line.endswith(b"\r"):
            line = line[:-1]
        if not story:
            out.write(line + b"\r\n")
            story = line == b"[story]"
        elif line == b"" or line.startswith(b"["):
            out.write(line + b"\r\n")
            if line:
                n = 0
        else:
            out.write(b"%d = \"%s\"\r\n" % (n, line))
            n += 1
