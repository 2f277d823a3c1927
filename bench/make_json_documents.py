#!/usr/bin/env python3
"""Writes API-like JSON documents for the JSON benchmarks: a paged list of user records with
nested objects, arrays, numbers of every kind, literals, escapes and non-ASCII text.

usage: make_json_documents.py OUTPUT_FOLDER [SIZE_MB ...]   (default sizes: 1 10 100)
Each size gives api-SIZEmb-min.json (minified) and api-SIZEmb-pretty.json (indented by 2), each
about SIZE x 1,000,000 bytes. The same seed gives the same files.
"""
import json
import random
import sys
from pathlib import Path

FIRST = ["Ann", "Björn", "Chloé", "Dmitri", "Eve", "Fatima", "Gustavo", "Hana", "Ivan", "Jun"]
LAST = ["Smith", "Müller", "O'Neil", "Nakamura", "García", "Kowalski", "Dubois", "Lee"]
CITIES = ["Berlin", "São Paulo", "Zürich", "Tokyo", "New York", "Kraków", "Montréal"]
TAGS = ["admin", "beta", "staff", "trial", "vip", "bot", "legacy", "new"]


def record(rng, index):
    first, last = rng.choice(FIRST), rng.choice(LAST)
    return {
        "id": 100000 + index,
        "node_id": "MDQ6VXNlcj%08d" % index,
        "login": (first + last).lower() + str(index),
        "name": first + " " + last,
        "email": "%s.%s@example.com" % (first.lower(), last.lower()),
        "active": rng.random() < 0.8,
        "score": round(rng.uniform(0, 100), 3),
        "balance": round(rng.uniform(-5000, 5000), 2),
        "ratio": rng.random(),
        "followers": rng.randint(0, 100000),
        "created_at": "20%02d-%02d-%02dT%02d:%02d:%02dZ" % (
            rng.randint(10, 24), rng.randint(1, 12), rng.randint(1, 28),
            rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59)),
        "tags": rng.sample(TAGS, rng.randint(0, 4)),
        "address": {
            "street": "%d Main Street" % rng.randint(1, 999),
            "city": rng.choice(CITIES),
            "zip": "%05d" % rng.randint(0, 99999),
            "geo": {"lat": round(rng.uniform(-90, 90), 6), "lng": round(rng.uniform(-180, 180), 6)},
        },
        "bio": None if rng.random() < 0.3 else
        'Says "hello"\nand likes caf\u00e9 \u2615 \u2014 item %d' % index,
        "repos": [
            {"id": rng.randint(1, 10**9), "name": "repo-%d" % r, "stars": rng.randint(0, 5000),
             "fork": rng.random() < 0.2, "license": None}
            for r in range(rng.randint(0, 3))
        ],
    }


def document(records, total):
    return {"page": 1, "per_page": len(records), "total": total, "items": records,
            "links": {"next": "https://api.example.com/users?page=2", "prev": None}}


def write(folder, size_mb, pretty):
    rng = random.Random(size_mb * 2 + pretty)
    target = size_mb * 1_000_000
    dumps = (lambda d: json.dumps(d, ensure_ascii=False, indent=2)) if pretty else \
        (lambda d: json.dumps(d, ensure_ascii=False, separators=(",", ":")))
    sample = [record(rng, i) for i in range(200)]
    per_record = len(dumps(document(sample, 200)).encode()) / len(sample)
    records = sample + [record(rng, i) for i in range(200, max(200, int(target / per_record)))]
    path = Path(folder) / ("api-%dmb-%s.json" % (size_mb, "pretty" if pretty else "min"))
    path.write_bytes(dumps(document(records, len(records))).encode())
    print(path, path.stat().st_size)


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for size_mb in [int(s) for s in sys.argv[2:]] or [1, 10, 100]:
        for pretty in (False, True):
            write(folder, size_mb, pretty)


if __name__ == "__main__":
    main()
