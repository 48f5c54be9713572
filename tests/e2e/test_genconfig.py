import json
import re
from pathlib import Path

from program import QUORIN, run


def genconfig(answers, output="gtp.cfg", status=0):
    stdin = "".join(answer + "\n" for answer in answers)
    return run("genconfig", "-model", "/dev/null", "-output", output, stdin=stdin, status=status)


def settings_of(path):
    return dict(re.findall(r"^(\w+) = (\S+)", Path(path).read_text(), re.M))


def test_a_tuned_configuration_runs_the_engine_without_a_warning():
    out = genconfig(["japanese", "y", "Visit", "20", "yes", "1.5", "0.01 GB", "2", ""]).stdout
    assert "TUNING NOW\nTuning using 2 visits.\n" in out
    assert f"\n{QUORIN} gtp -model '/dev/null' -config 'gtp.cfg'\n" in out
    recommended = re.search(r"numSearchThreads = +(\d+): .*\(recommended\)", out)[1]
    expected = dict(numSearchThreads=recommended, maxVisits="20", maxTimePondering="1.5", nnCacheSizePowerOfTwo="11")
    assert settings_of("gtp.cfg").items() >= expected.items()

    engine = run("gtp", "-model", "/dev/null", "-config", "gtp.cfg", stdin="quor-get-rules\ngenmove b\nquit\n")
    rules, move, _ = engine.stdout.split("\n\n", 2)
    assert json.loads(rules[2:])["scoring"] == "TERRITORY"
    assert move.startswith("= ")
    assert "WARNING" not in engine.stderr


def test_refused_answers_are_explained_and_asked_for_again():
    Path("gtp.cfg").write_text("numSearchThreads = 12\n")
    dialogue = [
        ("", "Please answer y or n"),
        ("Y", None),
        ("draughts", "Could not parse rules: draughts"),
        ("scoreTERRITORYbutton1", "Config specifies hasButton=true on a scoring system other than AREA"),
        ("aga-button", None),
        ("y", None),
        ("time", 'Please specify one of "visits" or "playouts" or \'"seconds"'),
        ("PLAYOUT", None),
        ("0", "Must be between 1 and 1000000000"),
        ("", None),
        ("y", None),
        ("1e20", "Must positive and less than 1e20"),
        ("", None),
        ("lots", "could not parse double: lots"),
        ("0", "Must positive and less than 1000000"),
        ("", None),
        ("y", None),
    ]
    out = genconfig([answer for answer, _ in dialogue]).stdout
    assert re.search(".*".join(re.escape(f"\n{error}\n") for _, error in dialogue if error), out, re.S)
    assert "TUNING NOW" not in out
    settings = settings_of("gtp.cfg")
    expected = dict(numSearchThreads="12", hasButton="true", maxPlayouts="300", ponderingEnabled="true")
    assert settings.items() >= expected.items()
    assert not {"maxVisits", "maxTime", "maxTimePondering"} & settings.keys()


def test_stopping_early_leaves_the_old_file_alone():
    Path("gtp.cfg").write_text("not a configuration")
    assert "Please provide an alternate file path" in genconfig(["NO"]).stdout

    result = genconfig(["y", "chinese", "", "", "", ""], status=1)
    assert "PERFORMANCE TUNING\nNOTE: Overwritten config does not specify numSearchThreads" in result.stdout
    assert result.stderr == "Uncaught exception: Stdin was closed - failing and not generating a config\n"
    assert Path("gtp.cfg").read_text() == "not a configuration"


def test_a_failed_write_is_an_error():
    result = genconfig(["chinese", "", "", "", "0.01", "2", ""], output="missing/gtp.cfg", status=1)
    assert result.stdout.endswith("Writing new config file to missing/gtp.cfg\n")
    assert "missing/gtp.cfg" in result.stderr
