#!/usr/bin/env python3
"""Writes the manual page of orvex-cli from its own help texts, so that the page always says what
`orvex-cli --help` and `orvex-cli COMMAND --help` say.

    clihelp2man.py ORVEX_CLI TEMPLATE VERSION OUTPUT

TEMPLATE is the hand-written frame of the page: @HELP@ becomes the sections made from the help
texts (SYNOPSIS, DESCRIPTION, COMMANDS and one section for every other titled list, such as the
exit codes), @PROJECT_VERSION@ the version.

The help texts are plain text in a few shapes, and each becomes its roff counterpart:
  "Usage: ..." with indented continuation lines   a synopsis line
  a line ending in ":" over an indented list       a section (in the general help) or a titled list
  indented lines "TERM  description"               a tagged list; a description may continue on
                                                   lines indented to its column, or start on the
                                                   next line when the term is long
  anything else                                    a paragraph
"""

import re
import subprocess
import sys


def help_text(cli, *arguments):
    return subprocess.run([cli, *arguments], capture_output=True, text=True, check=True).stdout


def escape(text):
    """Plain text as roff text: backslashes kept, hyphens that start a word made minus signs (options
    and negative numbers), apostrophes kept straight."""
    text = text.replace("\\", "\\e")
    text = re.sub(r"(?<!\w)-", r"\\-", text)
    return text.replace("'", "\\(aq")


def markup(text):
    """A usage line or a list term: options and literal words bold, placeholders (MODEL) italic."""
    out = []
    for token in re.split(r"(\s+|[\[\]|])", text):
        if token.startswith("-") or re.fullmatch(r"[a-z][a-z0-9-]*", token):
            out.append(f"\\fB{escape(token)}\\fR")
        elif re.fullmatch(r"[A-Z][A-Z0-9_]*", token):
            out.append(f"\\fI{escape(token)}\\fR")
        else:
            out.append(escape(token))
    return "".join(out)


def indent(line):
    return len(line) - len(line.lstrip(" "))


def blocks(text):
    """The runs of lines between blank lines, each as (kind, title, lines)."""
    result = []
    for block in re.split(r"\n[ \t]*\n", text.strip("\n")):
        lines = block.splitlines()
        if lines[0].startswith("Usage: "):
            result.append(("usage", None, [" ".join(line.strip() for line in lines)[len("Usage: "):]]))
        elif indent(lines[0]) > 0:
            result.append(("list", None, lines))
        elif lines[0].endswith(":") and len(lines) > 1 and all(indent(line) > 0 for line in lines[1:]):
            result.append(("list", lines[0][:-1], lines[1:]))
        else:
            result.append(("paragraph", None, [" ".join(line.strip() for line in lines)]))
    return result


def items(lines):
    """The (term, description) pairs of an indented list."""
    base = indent(lines[0])
    deeper = [indent(line) for line in lines if indent(line) > base]
    column = min(deeper) if deeper else None
    pairs = []
    for line in lines:
        if indent(line) > base and pairs:
            pairs[-1][1].append(line.strip())
            continue
        gap = re.match(r" *(\S+(?: \S+)*?) {2,}(\S.*)", line)
        if gap:
            term, description = gap.group(1), gap.group(2)
        elif column and len(line) > column and line[column - 1] == " " and line[column] != " ":
            term, description = line[:column].strip(), line[column:]
        else:
            term, description = line.strip(), ""
        pairs.append((term, [description] if description else []))
    return [(term, " ".join(description)) for term, description in pairs]


def roff_list(lines):
    out = []
    for term, description in items(lines):
        out += [".TP", markup(term), escape(description)]
    return out


def roff_paragraph(text):
    line = escape(text)
    return [".PP", "\\&" + line if line.startswith(".") else line]


def command_section(cli, term):
    """One command of the general help's list, with everything its own help says."""
    name = term.split()[0]
    out = [f'.SS "{escape(name)}"']
    for kind, title, lines in blocks(help_text(cli, name, "--help")):
        if kind == "usage":
            out += [".PP", markup(lines[0])]
        elif kind == "list":
            if title:
                out += roff_paragraph(title + ":")
            out += roff_list(lines)
        else:
            out += roff_paragraph(lines[0])
    return out


def help_sections(cli):
    synopsis, description, commands, others = [], [], [], []
    for kind, title, lines in blocks(help_text(cli, "--help")):
        if kind == "usage":
            synopsis += [markup(lines[0]), ".br", markup("orvex-cli COMMAND --help"), ".br",
                         markup("orvex-cli --version")]
        elif kind == "list" and title == "Commands":
            for term, _ in items(lines):
                commands += command_section(cli, term)
        elif kind == "list":
            others += [f'.SH "{escape(title.upper())}"'] + roff_list(lines)
        else:
            description += roff_paragraph(lines[0])
    return "\n".join([".SH SYNOPSIS", *synopsis, ".SH DESCRIPTION", *description,
                      ".SH COMMANDS", *commands, *others])


def main():
    cli, template, version, output = sys.argv[1:]
    with open(template, encoding="utf-8") as file:
        page = file.read()
    page = page.replace("@PROJECT_VERSION@", version).replace("@HELP@", help_sections(cli))
    with open(output, "w", encoding="utf-8") as file:
        file.write(page)


if __name__ == "__main__":
    main()
