#!/usr/bin/env python3
"""Checks the stored endless leaderboard record in a data folder: under "ZezeVuriRor", the
player's best score equals the run's score and ten bots are kept.
Usage: endless_record_check.py DATA_FOLDER SCORE"""
import json
import os
import sys


def main():
    folder, score = sys.argv[1], int(sys.argv[2])
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            try:
                with open(path, encoding="utf-8") as f:
                    doc = json.load(f)
            except (OSError, ValueError):
                continue
            entry = doc.get("ZezeVuriRor") if isinstance(doc, dict) else None
            if not entry:
                continue
            record = json.loads(entry["value"] if isinstance(entry, dict) else entry)
            best = record["player"]["Score"]
            bots = record["allBots"]
            if best != score or len(bots) != 10:
                print(f"FAIL: stored best {best} (run {score}), {len(bots)} bots", file=sys.stderr)
                return 1
            return 0
    print("FAIL: no ZezeVuriRor record in the data folder", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
