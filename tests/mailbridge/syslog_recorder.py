#!/usr/bin/python3
# Takes the place of the syslog daemon in a mount namespace of its own: binds
# /dev/log, runs the command given, then writes every datagram the command
# sent there, one a line, to the file given. syslog(3) has sent each one
# before it returns, so none is still on its way once the command ended.
import socket
import subprocess
import sys

received, command = sys.argv[1], sys.argv[2:]
log = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
log.bind("/dev/log")
ran = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
log.setblocking(False)
with open(received, "wb") as out:
    while True:
        try:
            out.write(log.recv(65536) + b"\n")
        except BlockingIOError:
            break
sys.stdout.buffer.write(ran.stdout)
sys.stderr.buffer.write(ran.stderr)
sys.exit(ran.returncode)
