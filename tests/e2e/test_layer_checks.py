from program import run


def test_every_layer_case_passes():
    assert run("runnnlayertests", "ignored").stdout == "Tested 7 configurations\nDone\n"
