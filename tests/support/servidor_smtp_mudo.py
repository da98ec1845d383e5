#!/usr/bin/python3
"""A mail server that stops answering, for the mail tests' waits: with --nunca it accepts the
connection and never greets; with --sin-confirmar it speaks SMTP (implicit TLS with the test's
certificate) until the message's end and then never confirms it. Prints the port it listens on and runs until its standard input closes."""
import argparse
import socket
import ssl
import sys
import threading


def atiende(c, sin_confirmar, contexto):
    if sin_confirmar:
        try:
            c = contexto.wrap_socket(c, server_side=True)
        except (OSError, ssl.SSLError):
            c.close()
            return
    with c:
        if not sin_confirmar:
            while c.recv(4096):
                pass
            return
        f = c.makefile("rb")
        c.sendall(b"220 127.0.0.1 ESMTP\r\n")
        datos = False
        for linea in f:
            if datos:
                if linea in (b".\r\n", b".\n"):
                    while c.recv(4096):   # the message taken, no reply ever
                        pass
                    return
                continue
            orden = linea.strip().upper()
            if orden.startswith(b"EHLO"):
                c.sendall(b"250-127.0.0.1\r\n250 SIZE 1000000\r\n")
            elif orden.startswith(b"DATA"):
                datos = True
                c.sendall(b"354 Adelante\r\n")
            elif orden.startswith(b"QUIT"):
                c.sendall(b"221 Adios\r\n")
                return
            else:
                c.sendall(b"250 OK\r\n")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--sin-confirmar", action="store_true")
    p.add_argument("--nunca", action="store_true")
    p.add_argument("--cert")
    p.add_argument("--key")
    a = p.parse_args()
    contexto = None
    if a.sin_confirmar:
        contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexto.load_cert_chain(a.cert, a.key)
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(8)
    print(s.getsockname()[1], flush=True)

    def acepta():
        while True:
            try:
                c, _ = s.accept()
            except OSError:
                return
            threading.Thread(target=atiende, args=(c, a.sin_confirmar, contexto), daemon=True).start()

    threading.Thread(target=acepta, daemon=True).start()
    sys.stdin.read()
    s.close()


if __name__ == "__main__":
    main()
