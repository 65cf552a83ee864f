#!/usr/bin/env python3
"""Cuts the seed corpora of the fuzz targets out of database files.

Usage: fuzz-seeds.py OUTPUT_DIR DATABASE [DATABASE ...]   (missing databases are skipped)

Writes OUTPUT_DIR/database_text (runs of whole game blocks, with the lines before the first game and
the end line), OUTPUT_DIR/record (single game blocks without their header line) and OUTPUT_DIR/entry
(the fields of each record in the entry fuzzer's layout: a kind byte, then title, id, description,
comment, codes and extensions separated by byte 0) and OUTPUT_DIR/html (a game's plain cheats as a
saved code page, in the two sites' layouts by turns). Files are named by the hash of their content,
so running it again changes nothing, and at most a fixed number are cut from each database.
"""
import hashlib
import os
import sys

CRLF = b"\r\n"
MAX_PER_DATABASE = 300
MAX_HTML_PER_DATABASE = 60


def text_lines(text):
    """The lines of the text, split at CR LF; a last line without CR LF is a line too."""
    lines = text.split(CRLF)
    return lines[:-1] if lines[-1] == b"" else lines


def game_blocks(lines):
    """(header index, lines of the block) for each game; a block ends at a header or the end line."""
    blocks = []
    current = None
    for i, line in enumerate(lines):
        if line.startswith(b"#") or line.lower() == b".end":
            if current is not None:
                blocks.append(current)
            current = [line] if line.startswith(b"#") else None
        elif current is not None:
            current.append(line)
    if current is not None:
        blocks.append(current)
    return blocks


def records(block):
    """(kind byte, description, comment, codes, extensions) of each record of a block."""
    out = []
    current = None
    for line in block[1:]:
        stripped = line.strip(b" ")
        if stripped[:1] in (b'"', b"&") or stripped[:2] in (b"\xa7N", b"\xa7R"):
            if current:
                out.append(current)
            if stripped[:1] == b'"':
                current = [0, stripped[1:], b"", [], []]
            elif stripped[:1] == b"&":
                current = [1, stripped[1:], b"", [], []]
            else:
                current = [2 if stripped[1:2] == b"N" else 3, stripped[3:], b"", [], []]
        elif current is None or not stripped or stripped[:1] == b";":
            continue
        elif stripped[:1] == b".":
            current[2] = stripped[1:].strip(b" ")
        elif stripped[:1] in (b"$", b"?"):
            current[4].append(stripped)
        else:
            current[3].append(stripped)
    if current:
        out.append(current)
    return out


def entry_seed(header, record):
    kind, description, comment, codes, extensions = record
    title, _, game_id = header[1:].partition(b"#")
    fields = [title, game_id, description, comment, CRLF.join(codes), CRLF.join(extensions)]
    return bytes([kind]) + b"\0".join(fields)


def html_escape(text):
    return text.replace(b"&", b"&amp;").replace(b"<", b"&lt;").replace(b">", b"&gt;")


def html_seed(header, block_records, image_layout):
    """The plain cheats of a game as a page: title after the logo image, a row-number cell and the
    codes split by line-break tags; or title in a large font, the name on one line and the codes
    on the next."""
    title = html_escape(header[1:].partition(b"#")[0])
    if image_layout:
        page = b'<HTML><BODY>\r\n<IMG SRC="images/logo.gif"><BR>  ' + title + b" <BR>\r\n<TABLE>\r\n"
    else:
        page = b"<HTML><BODY>\r\n<CENTER><FONT SIZE=+1><B>" + title + b"</B></FONT></CENTER>\r\n<TABLE>\r\n"
    plain = [r for r in block_records if r[0] == 0 and r[3]][:8]
    for n, (_, description, _, codes, _) in enumerate(plain, 1):
        name = html_escape(description)
        if image_layout:
            page += b"<TR><TD>%d</TD><TD>%s</TD><TD>%s</TD></TR>\r\n" % (n, name, b"<BR>".join(codes))
        else:
            page += b"<TR>\r\n<TD>%s</TD>\r\n<TD>%s</TD>\r\n</TR>\r\n" % (name, b"<BR>".join(codes))
    return page + b"</TABLE></BODY></HTML>\r\n"


def write(folder, seed):
    os.makedirs(folder, exist_ok=True)
    name = hashlib.sha1(seed).hexdigest()[:16]
    with open(os.path.join(folder, name), "wb") as f:
        f.write(seed)


def cut(database, out):
    with open(database, "rb") as f:
        text = f.read()
    lines = text_lines(text)
    blocks = game_blocks(lines)
    if not blocks:
        return
    first_header = next(i for i, line in enumerate(lines) if line.startswith(b"#"))
    lead = CRLF.join(lines[:first_header]) + CRLF if first_header else b""
    step = max(1, len(blocks) // MAX_PER_DATABASE)
    picked = blocks[::step][:MAX_PER_DATABASE]
    for n, block in enumerate(picked):
        # Three neighbouring games with what stands before the first game and the end line after
        # them, so that the seeds hold every part of a whole file.
        run = blocks[n * step : n * step + 3]
        whole = lead + b"".join(CRLF.join(b) + CRLF for b in run) + b".end" + CRLF
        write(os.path.join(out, "database_text"), whole)
        write(os.path.join(out, "record"), CRLF.join(block[1:]) + CRLF)
        block_records = records(block)
        for record in block_records[:4]:
            write(os.path.join(out, "entry"), entry_seed(block[0], record))
        if n < MAX_HTML_PER_DATABASE:
            write(os.path.join(out, "html"), html_seed(block[0], block_records, n % 2 == 0))
    # The whole file once when it is small (the sample), so the end line case is in the seeds.
    if len(text) <= 64 * 1024:
        write(os.path.join(out, "database_text"), text)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out = sys.argv[1]
    for database in sys.argv[2:]:
        if os.path.isfile(database):
            cut(database, out)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, ".stamp"), "w") as f:
        f.write("seeds cut\n")


if __name__ == "__main__":
    main()
