#!/usr/bin/env python3
"""Prints INSERT statements for a tab-separated list (UTF-8, first line the
column names): tsv_to_sql.py TABLE FILE.tsv [TABLE FILE.tsv ...].
Used to refresh the delivered code lists in data/sql; not part of the build."""
import sys


def quote(value):
    return "'" + value.replace("'", "''") + "'"


def main(args):
    if not args or len(args) % 2:
        sys.exit(__doc__)
    for table, path in zip(args[0::2], args[1::2]):
        with open(path, encoding="utf-8", newline="") as f:
            lines = [line.rstrip("\r\n") for line in f if line.strip("\r\n")]
        columns = lines[0].split("\t")
        print(f"-- {table}: {len(lines) - 1} rows")
        for line in lines[1:]:
            values = line.split("\t")
            if len(values) != len(columns):
                sys.exit(f"{path}: wrong number of fields: {line!r}")
            print(f"INSERT INTO {table} ({', '.join(columns)}) VALUES "
                  f"({', '.join(quote(v) for v in values)});")
        print()


if __name__ == "__main__":
    main(sys.argv[1:])
