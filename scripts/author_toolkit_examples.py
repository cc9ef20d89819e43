#!/usr/bin/env python3
"""Writes the scene-group example: two scenes of managed behaviours that
report their initialisation, and the group file that loads them."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "examples/toolkit/scene_group"
PER_SCENE = 150


def scene(name, extra):
    objects = list(extra)
    for i in range(PER_SCENE):
        objects.append({"id": 100 + i, "name": f"{name} reporter {i}", "components": [{"type": "InitReporter"}]})
    return {"objects": objects}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    tally = {"id": 1, "name": "Init tally", "components": [{"type": "InitTally"}]}
    (OUT / "first.json").write_text(json.dumps(scene("first", [tally]), indent=1) + "\n")
    (OUT / "second.json").write_text(json.dumps(scene("second", []), indent=1) + "\n")
    # Scene paths are relative to the asset folder.
    group = {"type": "SceneData",
             "_scenes": [{"_scenePath": "../examples/toolkit/scene_group/first"},
                         {"_scenePath": "../examples/toolkit/scene_group/second"}]}
    (OUT / "group.json").write_text(json.dumps(group, indent=1) + "\n")


if __name__ == "__main__":
    main()
