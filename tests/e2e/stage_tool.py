#!/usr/bin/env python3
"""Reads what the stage end-to-end tests check, from the packed assets and a data folder.

  stage_tool.py names ASSETS STORY ORDER    the stage's hidden objects, one per line, in picture order
  stage_tool.py saved DATA STORY ORDER      the stage's saved finds, one per line
  stage_tool.py completed DATA STORY ORDER  "yes" or "no"
  stage_tool.py unlocked DATA STORY ORDER   "yes" or "no"
  stage_tool.py events DATA NAME            the parameters of each analytics event NAME, one JSON per line
"""
import glob
import json
import os
import sqlite3
import sys


def stage_save(data, story, order):
    path = os.path.join(data, "prefs.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        prefs = json.load(f)
    entry = prefs.get("USER_DATA")
    if entry is None:
        return {}
    user = json.loads(entry["value"] if isinstance(entry, dict) else entry)
    story_save = user.get("storySaves", {}).get(str(story), {})
    for save in story_save.get("stageSaves", {}).values():
        if save.get("orderInStory") == order:
            return save
    return {}


def main(argv):
    command = argv[1]
    if command == "names":
        assets, story, order = argv[2], int(argv[3]), int(argv[4])
        db = sqlite3.connect(os.path.join(assets, "database.db"))
        (picture,) = db.execute("select picture_name from StageData where story_id=? and order_in_story=?",
                                (story, order)).fetchone()
        with open(os.path.join(assets, "StageData", picture + "_Data.json")) as f:
            for entry in json.load(f)["hiddenObjects"]:
                print(entry["sprite_name"])
    elif command in ("saved", "completed", "unlocked"):
        save = stage_save(argv[2], int(argv[3]), int(argv[4]))
        if command == "saved":
            for name in save.get("foundHiddenObjects", []):
                print(name)
        else:
            key = "isCompleted" if command == "completed" else "isUnlocked"
            print("yes" if save.get(key) else "no")
    elif command == "events":
        data, name = argv[2], argv[3]
        for path in sorted(glob.glob(os.path.join(data, "analytics", "*.jsonl"))):
            with open(path) as f:
                for line in f:
                    try:
                        record = json.loads(line)
                    except ValueError:
                        continue
                    if record.get("kind") == "event" and record.get("name") == name:
                        print(json.dumps(record.get("params", {}), sort_keys=True))
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
