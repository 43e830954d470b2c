#!/usr/bin/python3
"""An SMTP server on loopback for the tests (aiosmtpd).

smtp_sink.py PORT DIRECTORY [--silent]

Every message it takes is saved as DIRECTORY/N.eml, with its recipients, one a
line, in N.rcpt (written first). With --silent it accepts connections and never
answers, as a hung server does. Prints "ready" once it listens."""
import os
import signal
import socket
import sys

from aiosmtpd.controller import Controller


class Saver:
    def __init__(self, directory):
        self.directory = directory
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        base = os.path.join(self.directory, str(self.count))
        self.count += 1
        with open(base + ".rcpt", "w") as rcpt:
            rcpt.write("".join(to + "\n" for to in envelope.rcpt_tos))
        with open(base + ".tmp", "wb") as message:
            message.write(envelope.original_content)
        os.rename(base + ".tmp", base + ".eml")
        return "250 OK"


def main():
    port, directory = int(sys.argv[1]), sys.argv[2]
    if "--silent" in sys.argv:
        listener = socket.socket()
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", port))
        listener.listen(16)
        print("ready", flush=True)
        held = []
        while True:
            held.append(listener.accept()[0])
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM, signal.SIGINT})
    controller = Controller(Saver(directory), hostname="127.0.0.1", port=port)
    controller.start()
    print("ready", flush=True)
    signal.sigwait({signal.SIGTERM, signal.SIGINT})
    controller.stop()


if __name__ == "__main__":
    main()
