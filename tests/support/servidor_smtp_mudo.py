#!/usr/bin/python3
"""A mail server that stops answering, for the mail tests' waits: with --nunca it accepts the
connection and never greets; otherwise it speaks SMTP (implicit TLS with the test's certificate)
and goes silent at one step: --calla ORDEN never answers that command (EHLO, MAIL, RCPT, DATA),
--no-lee-datos stops reading in the middle of the message's data, --sin-confirmar takes the
message's end and never confirms it, --cierra-en-rcpt answers the first recipient with "421" and
closes, as a server shutting down does, --corta-en-datos drops the connection once it has read a
little of the message's data. Prints the port it listens on and runs until its standard
input closes."""
import argparse
import socket
import ssl
import sys
import threading


def calla(c):
    while c.recv(4096):   # no reply ever, until the client goes
        pass


def atiende(c, a, contexto):
    if a.nunca:
        with c:
            calla(c)
        return
    try:
        c = contexto.wrap_socket(c, server_side=True)
    except (OSError, ssl.SSLError):
        c.close()
        return
    with c:
        f = c.makefile("rb")
        c.sendall(b"220 127.0.0.1 ESMTP\r\n")
        datos = False
        for linea in f:
            if datos:
                if linea in (b".\r\n", b".\n"):
                    if a.sin_confirmar:
                        calla(c)
                        return
                    datos = False
                    c.sendall(b"250 OK\r\n")
                continue
            orden = linea.strip().upper()
            verbo = orden.split(b" ")[0].split(b":")[0]
            if a.calla and verbo == a.calla.upper().encode():
                calla(c)
                return
            if a.cierra_en_rcpt and verbo == b"RCPT":
                c.sendall(b"421 4.3.2 Servicio no disponible, cerrando la conexion\r\n")
                return
            if verbo == b"EHLO":
                c.sendall(b"250-127.0.0.1\r\n250 SIZE 100000000\r\n")
            elif verbo == b"DATA":
                c.sendall(b"354 Adelante\r\n")
                if a.no_lee_datos:
                    threading.Event().wait()   # the data piles up unread
                if a.corta_en_datos:
                    f.read(4096)
                    return   # closed with the rest of the message unread
                datos = True
            elif verbo == b"QUIT":
                c.sendall(b"221 Adios\r\n")
                return
            else:
                c.sendall(b"250 OK\r\n")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--nunca", action="store_true")
    p.add_argument("--calla")
    p.add_argument("--no-lee-datos", action="store_true")
    p.add_argument("--sin-confirmar", action="store_true")
    p.add_argument("--cierra-en-rcpt", action="store_true")
    p.add_argument("--corta-en-datos", action="store_true")
    p.add_argument("--cert")
    p.add_argument("--key")
    a = p.parse_args()
    contexto = None
    if not a.nunca:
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
            threading.Thread(target=atiende, args=(c, a, contexto), daemon=True).start()

    threading.Thread(target=acepta, daemon=True).start()
    sys.stdin.read()
    s.close()


if __name__ == "__main__":
    main()
