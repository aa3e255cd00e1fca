#!/usr/bin/env python3
"""Runs a command with its standard output on a pseudo-terminal in raw mode
(so the bytes arrive as written) and its standard input from /dev/null;
copies what it prints to OUT and exits with the command's exit code.

on_pty.py OUT COMMAND [ARG]...
"""
import os
import pty
import subprocess
import sys
import tty

master, slave = pty.openpty()
tty.setraw(slave)
with open(os.devnull, "rb") as devnull:
    child = subprocess.Popen(sys.argv[2:], stdin=devnull, stdout=slave, stderr=subprocess.DEVNULL)
os.close(slave)
with open(sys.argv[1], "wb") as out:
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the terminal is gone once the command has ended
            break
        if not chunk:
            break
        out.write(chunk)
sys.exit(child.wait())
