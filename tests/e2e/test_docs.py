"""Runs every example that the pages show, as written, from a copy of the checkout's files, and compares what it
prints with what the pages show. CONTRIBUTING.md says how a page marks its examples."""

import itertools
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
from dataclasses import dataclass, field

import pytest

from program import BUILD, ROOT, TIMEOUT_SECONDS

PAGES = sorted(
    [ROOT / "README.md", ROOT / "CONTRIBUTING.md", *(ROOT / "docs").glob("*.md"), *(ROOT / "configs").glob("*.cfg")]
)
# Commands that would run this test again from inside itself.
RECURSIVE = ("scripts/test", ".ci/run")
CONFIG_COMMAND_SECONDS = 8
CONFIG_COMMAND_INDENT = "   "
ANNOTATION = re.compile(r"<!--\s*docs:\s*(.*?)\s*-->", re.S)
COMMAND_STARTS = ("build/", "scripts/")


@dataclass
class Command:
    text: str
    interrupt_after: float | None = None
    transcript: list = field(default_factory=list)  # (typed line, lines shown after it, page line of the first)
    output: list | None = None  # the lines shown after it
    output_line: int | None = None  # the page line of the first of them
    writes: list = field(default_factory=list)


@dataclass
class Example:
    line: int
    commands: list
    not_run: list  # (command prefix or "", reason)


def fenced_blocks(text):
    """(line number, info string, lines, annotations) for each fenced block. The number is that of the opening fence,
    and so one less than that of the block's first line."""
    lines = text.split("\n")
    blocks, i, pending = [], 0, []
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            info, start, i = line[3:].strip(), i + 1, i + 1
            while not lines[i].startswith("```"):
                i += 1
            blocks.append((start, info, lines[start:i], pending))
            pending = []
        elif line.strip():
            found = ANNOTATION.fullmatch(line.strip())
            pending = pending + [found.group(1)] if found else []
        i += 1
    return blocks


def join_continuations(lines):
    commands, current = [], ""
    for line in lines:
        current += line
        if current.endswith("\\"):
            current = current[:-1] + " "
            continue
        if current.rstrip().endswith(("|", "&&")):
            current += "\n"
            continue
        if current.strip() and not current.lstrip().startswith("#"):
            commands.append(current.strip())
        current = ""
    return commands


def parse_transcript(lines, first_line):
    """A session's typed lines with the lines shown after each and the page line of the first of those, given the page
    line of the session's first line."""
    exchanges, expect_input = [], True
    for number, line in enumerate(lines, first_line):
        if not line.strip():
            expect_input = True
        elif expect_input:
            exchanges.append((line, [], number + 1))
            expect_input = False
        else:
            exchanges[-1][1].append(line)
    return exchanges


def markdown_examples(page):
    examples, last = [], None
    for line, info, lines, annotations in fenced_blocks(page.read_text()):
        not_run, writes, interrupt_after = [], [], None
        for note in annotations:
            if m := re.fullmatch(r"not run( \S+)?: (.+)", note, re.S):
                not_run.append(((m.group(1) or "").strip(), m.group(2)))
            elif m := re.fullmatch(r"writes (.+)", note, re.S):
                writes += m.group(1).split()
            elif m := re.fullmatch(r"interrupt after (\d+)", note):
                interrupt_after = float(m.group(1))
            else:
                pytest.fail(f"{page.name}:{line}: unknown annotation: {note}")
        if info == "sh":
            commands = [Command(text, interrupt_after) for text in join_continuations(lines)]
            if commands:
                commands[-1].writes = writes
            last = Example(line, commands, not_run)
            examples.append(last)
        elif lines and lines[0].startswith("$ "):
            command = Command(lines[0][2:], interrupt_after, parse_transcript(lines[1:], line + 2), writes=writes)
            examples.append(Example(line, [command], not_run))
            last = None
        elif info == "text" and last is not None:
            last.commands[-1].output, last.commands[-1].output_line = lines, line + 1
            last = None
        else:
            assert not (lines and lines[0].startswith(COMMAND_STARTS)), (
                f"{page.name}:{line}: a command in a block that is neither `sh` nor a session"
            )
            last = None
    return examples


def config_examples(page):
    comments = [(n, line[1:]) for n, line in enumerate(page.read_text().split("\n"), 1) if line.startswith("#")]
    examples, i = [], 0
    while i < len(comments):
        number, comment = comments[i]
        if comment.startswith(CONFIG_COMMAND_INDENT) and comment.strip():
            lines = [comment]
            while lines[-1].endswith("\\"):
                i += 1
                lines.append(comments[i][1])
            examples.append(Example(number, [Command(join_continuations(lines)[0], CONFIG_COMMAND_SECONDS)], []))
        i += 1
    return examples


def examples_of(page):
    return config_examples(page) if page.suffix == ".cfg" else markdown_examples(page)


# Values that depend on the network and the seeds: numbers, points, colours, hashes and the rows of a board.
VALUE = re.compile(
    r"(?<!\S)[.XO@\d]+(?!\S)"
    r"|(?<![\w.])[-+]?\d[\d.:/eE+-]*"
    r"|\b([A-HJ-Z]{1,2}\d{1,3}|pass|resign|Black|White|[0-9A-F]{16,})\b"
)


def shape(line):
    """The line with each run of values as one `#`, and without blanks, so that widths do not matter."""
    return re.sub(r"\s+", "", re.sub(r"#(\s*#)+", "#", VALUE.sub("#", line)))


def line_matches(shown, printed):
    if shown.rstrip().endswith("..."):
        return shape(printed).startswith(shape(shown.rstrip()[:-3]))
    return shape(shown) == shape(printed)


def matches(shown, printed, start):
    """Whether the shown lines match the printed ones from index start, `...` standing for any lines."""
    return furthest_match(shown, printed, start)[0] == len(shown)


def furthest_match(shown, printed, start):
    """How many of the shown lines match the printed ones from index start, at best, and the index of the printed line
    that the next shown one was compared with."""
    if not shown:
        return 0, start
    if shown[0].strip() == "...":
        furthest = (-1, start)
        for i in range(start, len(printed) + 1):
            count, where = furthest_match(shown[1:], printed, i)
            if count > furthest[0]:
                furthest = (count, where)
            if count == len(shown) - 1:
                break
        return furthest[0] + 1, furthest[1]
    if start < len(printed) and line_matches(shown[0], printed[start]):
        count, where = furthest_match(shown[1:], printed, start + 1)
        return count + 1, where
    return 0, start


def difference(page_line, shown, printed):
    """Names the page line that differs, and gives it as shown and as printed; None for a line that never came."""
    return (
        f"{page_line}: the output differs from the page.\n"
        f"Shown:   {shown}\n"
        f"Printed: {'(nothing more)' if printed is None else printed}"
    )


def check_output(page, first_line, shown, printed):
    """Checks the shown lines, the first of which is on page line first_line, against a part of the printed ones."""
    printed = [line for line in printed if line.strip()]
    numbered = [(number, line) for number, line in enumerate(shown, first_line) if line.strip()]
    shown = [line for _, line in numbered]
    furthest = (-1, 0)
    for i in range(max(1, len(printed))):
        count, where = furthest_match(shown, printed, i)
        if count == len(shown):
            return
        if count > furthest[0]:
            furthest = (count, where)
    count, where = furthest
    number, line = numbered[count]
    raise AssertionError(
        difference(f"{page}:{number}", line, printed[where] if where < len(printed) else None)
        + "\nAll that was printed:\n"
        + "\n".join(printed[-200:])
    )


def fresh_copy(destination):
    """The files of a fresh clone, with the build under test where the pages expect it."""
    listed = subprocess.run(
        ["git", "-C", ROOT, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        capture_output=True,
        text=True,
        check=True,
    ).stdout
    for name in sorted(set(filter(None, listed.split("\0")))):
        source = ROOT / name
        if source.is_file():
            (destination / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source, destination / name)
    (destination / "build").symlink_to(BUILD, target_is_directory=True)


def ended_well(status, interrupted):
    # A driver with a handler ends cleanly after the signal; a tool without one is ended by it.
    return status == 0 or (interrupted and status == -signal.SIGINT)


def run_command(page, where, command, cwd):
    """What the command printed, standard output first. A session's standard error is kept apart from its replies."""
    with tempfile.TemporaryFile("w+", errors="replace") as errors:
        status, interrupted, printed = run_process(page, command, cwd, errors)
        errors.seek(0)
        printed += errors.read().split("\n")
    text = "\n".join(printed)
    assert ended_well(status, interrupted), f"{where}: `{command.text}` ended with {status}:\n{text[-6000:]}"
    assert "Sanitizer" not in text and "runtime error:" not in text, text
    return printed


def run_process(page, command, cwd, errors):
    process = subprocess.Popen(
        ["bash", "-o", "pipefail", "-c", command.text],
        cwd=cwd,
        stdin=subprocess.PIPE if command.transcript else subprocess.DEVNULL,
        stdout=subprocess.PIPE,
        stderr=errors if command.transcript else subprocess.STDOUT,
        text=True,
        errors="replace",
        start_new_session=True,
    )
    printed, interrupted = [], threading.Event()

    def interrupt():
        interrupted.set()
        os.killpg(process.pid, signal.SIGINT)

    timer = threading.Timer(command.interrupt_after, interrupt) if command.interrupt_after else None
    if timer:
        timer.start()
    try:
        if command.transcript:
            printed = converse(page, process, command.transcript)
        else:
            printed = process.stdout.read().split("\n")
        status = process.wait(TIMEOUT_SECONDS)
    finally:
        if timer:
            timer.cancel()
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
    return status, interrupted.is_set(), printed


def converse(page, process, transcript):
    """Types each line once the lines shown before it have come back, and checks each reply."""
    replies = []
    for typed, shown, _ in transcript:
        process.stdin.write(typed + "\n")
        process.stdin.flush()
        reply = []
        while len(reply) < len(shown) and (line := process.stdout.readline()):
            if line.strip():
                reply.append(line.rstrip("\n"))
        replies.append(reply)
        if len(reply) < len(shown):
            break
    process.stdin.close()
    rest = process.stdout.read().split("\n")
    check_replies(page, transcript, replies)
    return sum(replies, []) + rest


def check_replies(page, transcript, replies):
    """Checks each reply of a session, line by line; a reply that is missing or short means that the session ended."""
    for (typed, shown, first_line), reply in zip(transcript, replies + [[]] * (len(transcript) - len(replies))):
        for number, line, printed in zip(itertools.count(first_line), shown, reply + [None] * len(shown)):
            if printed is None or not line_matches(line, printed):
                raise AssertionError(
                    difference(f"{page}:{number}", line, printed)
                    + f"\nafter `{typed}`. All the replies:\n"
                    + "\n".join(sum(replies, []))
                )


def not_run_reason(example, command):
    for prefix, reason in example.not_run:
        if command.text.startswith(prefix):
            return reason
    return None


@pytest.mark.parametrize("page", PAGES, ids=[page.relative_to(ROOT).as_posix() for page in PAGES])
def test_every_example_runs_as_shown(page, tmp_path):
    examples = examples_of(page)
    if not examples:
        return
    copy = tmp_path / "checkout"
    fresh_copy(copy)
    for example in examples:
        for command in example.commands:
            where = f"{page.relative_to(ROOT)}:{example.line}"
            if not_run_reason(example, command):
                continue
            assert not any(word in command.text for word in RECURSIVE), (
                f"{where}: `{command.text}` would run this test again; mark it `not run`"
            )
            printed = run_command(page.relative_to(ROOT), where, command, copy)
            if command.output is not None:
                check_output(page.relative_to(ROOT), command.output_line, command.output, printed)
            for path in command.writes:
                assert list(copy.glob(path)), f"{where}: `{command.text}` did not write {path}"


def test_the_reading_of_pages_finds_what_they_show(tmp_path):
    page = tmp_path / "page.md"
    page.write_text(
        "<!-- docs: not run scripts/test: it runs this test -->\n"
        "```sh\nscripts/test\nbuild/quorin a \\\n  -b  # note\n```\n\n"
        "```text\nDone 3/3\n```\n"
        "<!-- docs: writes out/x.txt -->\n<!-- docs: interrupt after 4 -->\n"
        "```\n$ scripts/run gtp\nboardsize 9\n=\n\ngenmove b\n= D4\n```\n"
        "```ini\nbuild/quorin c\n```\n"
    )
    with pytest.raises(AssertionError, match="neither `sh` nor a session"):
        markdown_examples(page)
    page.write_text(page.read_text().replace("```ini\nbuild/quorin c\n```\n", ""))
    first, session = markdown_examples(page)
    assert [c.text for c in first.commands] == ["scripts/test", "build/quorin a    -b  # note"]
    assert not_run_reason(first, first.commands[0]) == "it runs this test"
    assert not_run_reason(first, first.commands[1]) is None
    assert first.commands[1].output == ["Done 3/3"] and first.commands[1].output_line == 9
    assert session.commands[0].text == "scripts/run gtp" and session.commands[0].interrupt_after == 4
    assert session.commands[0].transcript == [("boardsize 9", ["="], 16), ("genmove b", ["= D4"], 19)]
    assert session.commands[0].writes == ["out/x.txt"]


# The shown lines begin on line 9 of the page.
@pytest.mark.parametrize(
    "shown, printed, line, as_shown, as_printed",
    [
        (["A", "...", "C", "D"], ["x", "A", "B", "C", "E", "D"], 12, "D", "E"),
        (["A", "", "B"], ["A", "X", "B"], 11, "B", "X"),
        (["A", "B"], ["x", "A"], 10, "B", "(nothing more)"),
        (["Kept 7 start positions"], ["Kept 7 hint positions"], 9, "Kept 7 start positions", "Kept 7 hint positions"),
    ],
)
def test_a_difference_is_named_by_its_page_line_and_shown_both_ways(shown, printed, line, as_shown, as_printed):
    with pytest.raises(AssertionError) as error:
        check_output("page.md", 9, shown, printed)
    assert str(error.value).startswith(
        f"page.md:{line}: the output differs from the page.\nShown:   {as_shown}\nPrinted: {as_printed}\n"
    )


# A session that shows `=` on page line 16 and `= D4` and `x` on lines 19 and 20.
@pytest.mark.parametrize(
    "replies, line, as_shown, as_printed",
    [
        ([["="], ["= Q16", "y"]], 20, "x", "y"),
        ([["?"], ["= Q16", "x"]], 16, "=", "?"),
        ([["="], ["= Q16"]], 20, "x", "(nothing more)"),
        ([["="]], 19, "= D4", "(nothing more)"),
        ([["="], ["= Q16", "x"]], None, None, None),
    ],
)
def test_a_session_names_the_page_line_of_the_reply_that_differs(replies, line, as_shown, as_printed):
    transcript = [("boardsize 9", ["="], 16), ("genmove b", ["= D4", "x"], 19)]
    if line is None:
        check_replies("page.md", transcript, replies)
        return
    with pytest.raises(AssertionError) as error:
        check_replies("page.md", transcript, replies)
    assert str(error.value).startswith(
        f"page.md:{line}: the output differs from the page.\nShown:   {as_shown}\nPrinted: {as_printed}\n"
    )


@pytest.mark.parametrize(
    "shown, printed, same",
    [
        (["= D4"], ["= Q16"], True),
        (["= D4"], ["= pass"], True),
        (["2026-12-26 18:41:29+0000: Kept 7 start"], ["2027-01-02 08:01:09+0100: Kept 0 start"], True),
        (["pv E5 E4 E6 pass info move"], ["pv C3 info move"], True),
        (["T -12.95c W -9.05c LCB -74.48c P 9.85%"], ["T 1.0c W 2c LCB -280.00c P 10%"], True),
        ([" 8 . . O2 . X1O", " 7 . . X . X1. X . ."], [" 8 X . . O . O", " 7 . . . . . . . . ."], True),
        (["Kept 7 start positions"], ["Kept 7 hint positions"], False),
        (["( +1.6 L  +1.8)", "numSearchThreads =  1: x"], ["(-12.5 L -12.0)", "numSearchThreads = 16: x"], True),
        (["koSIMPLEscoreAREA"], ["koPOSITIONALscoreAREA"], False),
        (["=", "..."], ["?", "x"], False),
        (["A", "...", "C"], ["x", "A", "B", "B", "C", "y"], True),
        (["A", "C"], ["A", "B", "C"], False),
        (["numSearchThreads =  2:  +185 Elo ..."], ["numSearchThreads =  2:  -38 Elo (recommended)"], True),
        (["numSearchThreads =  2:  +185 Elo ..."], ["numSearchThreads =  2:  (baseline)"], False),
    ],
)
def test_shapes(shown, printed, same):
    assert any(matches(shown, printed, i) for i in range(len(printed))) == same
