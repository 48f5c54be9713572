import re

import pytest

from program import QUORIN, run, run_with_broken_stdout


@pytest.mark.parametrize("words", [[], ["help"], ["-h"], ["--h"], ["-help"], ["--help"]])
def test_usage(words):
    usage = run(*words).stdout
    assert usage.startswith(f"\nUsage: {QUORIN} SUBCOMMAND \n\n---Common subcommands---")
    assert usage.endswith("seki train output\n\n\n")


@pytest.mark.parametrize("word", ["HELP", "Gtp", "gtpx", ""])
def test_unknown_subcommand(word):
    assert run(word, status=1).stdout == f"Unknown subcommand: {word}\n" + run().stdout


@pytest.mark.parametrize(
    "word, output",
    [
        (
            "version",
            r"Quorin v1\.8\.1\nGit revision: ([0-9a-f]{40}(-dirty)?|unknown)\n"
            r"Compile Time: \w{3} [ \d]\d \d{4} \d\d:\d\d:\d\d\nUsing Eigen\(CPU\) backend\n"
            r"Compiled with AVX2 and FMA instructions\nCompiled to allow boards of size up to 100\n",
        ),
        ("contribute", r"This version of Quorin was NOT compiled with support for distributed training\.\n.+\n"),
        ("tuner", r"Currently this command only does anything for the OpenCL version of Quorin\n"),
        ("sandbox", r"Done\n"),
        ("printclockinfo", r""),
    ],
)
def test_notices_ignore_their_words(word, output):
    assert re.fullmatch(output, run(word, "extra").stdout)


@pytest.mark.parametrize("subcommand", ["gtp", "benchmark", "analysis", "evalsgf", "dataminesgfs"])
def test_help_names_the_executable_as_it_is(subcommand):
    help_text = " ".join(run(subcommand, "-help").stdout.split())
    assert "(dir containing quorin)/default_model.bin.gz" in help_text
    if subcommand in ("gtp", "benchmark"):
        assert "Defaults to: (dir containing quorin)/default_gtp.cfg" in help_text
    assert ".exe" not in help_text


@pytest.mark.parametrize("words", [[], ["version"], ["sandbox"]])
@pytest.mark.parametrize("broken", ["full", "closed", "gone"])
def test_output_that_cannot_be_written_is_a_failure(words, broken):
    assert run_with_broken_stdout(*words, broken=broken) == "Could not write to standard output\n"
