#!/usr/bin/env python3
"""The peer: Python's email package reads the mail (policy=default) and takes every part's
get_content(), as a mail program would.

usage: python_email.py MAIL                 # the timed run: parse and decode, print a count
       python_email.py MAIL --check OUTPUT  # (not timed) every line of every text/plain part
                                            # that Python decodes must be a line of OUTPUT
"""
import email
import sys
from email import policy


def parts(path):
    with open(path, "rb") as f:
        message = email.message_from_binary_file(f, policy=policy.default)
    for part in message.walk():
        if part.is_multipart():
            continue
        yield part, part.get_content()


def main():
    path = sys.argv[1]
    if len(sys.argv) == 4 and sys.argv[2] == "--check":
        with open(sys.argv[3], encoding="utf-8") as f:
            lines = set(line.rstrip("\r\n") for line in f)
        checked = missing = 0
        for part, content in parts(path):
            if part.get_content_type() != "text/plain":
                continue
            for line in content.splitlines():
                if line.strip():
                    checked += 1
                    missing += line not in lines
        print("%d lines of text/plain parts checked, %d missing" % (checked, missing))
        sys.exit(1 if missing or not checked else 0)
    print(sum(len(content) for _, content in parts(path)))


if __name__ == "__main__":
    main()
