#!/usr/bin/python3
"""Local SMTP server for the mail tests: one account, STARTTLS or implicit TLS with the test's
certificate, each message written to a file of the output folder. Prints the port it listens on.
It can also be slow: every reply late (--responde-tarde), or the message stored when its end
arrives and confirmed late (--confirma-tarde), as a provider that scans attachments does. It can
drop the connection once it has stored a message, never confirming it (--corta-tras-datos, after
that many seconds), or end a connection silent for longer than its own idle limit once it has
stored the message (--limite-inactividad), as servers do while a slow check of the message holds
its reply. That limit starts at the stored message only: a client slow between its commands is no
silence to end. With --rechaza-datos it refuses every message once its data has arrived, with the
reply given ("554 5.7.1 ..."), storing nothing, as a spam, virus, size or quota check does."""
import argparse
import asyncio
import email
import email.policy
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def puerto_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Guarda:
    def __init__(self, carpeta, rechaza=(), confirma_tarde=0.0, corta_tras_datos=None, limite_inactividad=None,
                 rechaza_datos=None):
        self.carpeta = carpeta
        self.rechaza_datos = rechaza_datos
        self.n = 0
        self.rechaza = set(rechaza)
        self.confirma_tarde = confirma_tarde
        self.corta_tras_datos = corta_tras_datos
        self.limite_inactividad = limite_inactividad

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.rechaza:
            return "550 5.1.1 <%s>: mailbox unavailable" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.rechaza_datos:
            return self.rechaza_datos
        self.n += 1
        m = email.message_from_bytes(envelope.content, policy=email.policy.default)
        cuerpo = m.get_body(("html", "plain"))
        texto = cuerpo.get_content() if cuerpo else ""
        with open(os.path.join(self.carpeta, "mensaje%d.txt" % self.n), "w", encoding="utf-8") as f:
            f.write("FROM:" + envelope.mail_from + "\n")
            f.write("TO:" + ",".join(envelope.rcpt_tos) + "\n")
            f.write("SUBJECT:" + str(m["subject"]) + "\n")
            f.write("BODY:" + texto.rstrip("\r\n") + "\n")
            f.write("CC:" + str(m["cc"] or "") + "\n")
            f.write("BCC:" + str(m["bcc"] or "") + "\n")
            for i, parte in enumerate(m.iter_attachments()):
                nombre = "mensaje%d_adjunto%d_%s" % (self.n, i + 1, os.path.basename(parte.get_filename() or "sin_nombre"))
                with open(os.path.join(self.carpeta, nombre), "wb") as a:
                    a.write(parte.get_payload(decode=True))
                f.write("ADJUNTO:" + nombre + "\n")
        if self.limite_inactividad is not None:
            # The client now only waits for the reply: past the limit the server ends the connection,
            # and its end cancels the late confirmation below.
            asyncio.get_running_loop().call_later(self.limite_inactividad, server.transport.close)
        if self.corta_tras_datos is not None:
            await asyncio.sleep(self.corta_tras_datos)
            server.transport.close()
            await asyncio.Event().wait()   # the connection's end cancels this: no reply ever goes
        if self.confirma_tarde:
            await asyncio.sleep(self.confirma_tarde)
        return "250 OK"


class Lento(SMTP):
    """Every reply (the greeting too) goes out late, by `retraso` seconds before its first line."""
    retraso = 0.0

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self._entre_respuestas = True

    async def push(self, status):
        texto = status.decode("ascii", "replace") if isinstance(status, bytes) else status
        if self.retraso and self._entre_respuestas:
            await asyncio.sleep(self.retraso)
        # "250-..." goes on; "250 ..." ends the reply and the next one is late again
        self._entre_respuestas = len(texto) < 4 or texto[3] != "-"
        await super().push(status)


class Servidor(Controller):
    def factory(self):
        return Lento(self.handler, **self.SMTP_kwargs)

    def _trigger_server(self):
        # The start only needs a connection to build the server: a late greeting must not fail it.
        socket.create_connection((self.hostname, self.port), 5.0).close()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--carpeta", required=True)
    p.add_argument("--usuario", required=True)
    p.add_argument("--clave", required=True)
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--implicito", action="store_true")
    p.add_argument("--exige-auth", action="store_true")
    p.add_argument("--rechaza", action="append", default=[], help="a recipient refused with 550")
    p.add_argument("--responde-tarde", type=float, default=0.0, help="seconds before every reply")
    p.add_argument("--confirma-tarde", type=float, default=0.0, help="seconds before the message's 250")
    p.add_argument("--corta-tras-datos", type=float, default=None,
                   help="seconds after storing the message before the connection is dropped unconfirmed")
    p.add_argument("--limite-inactividad", type=float, default=None,
                   help="the server's own limit on a silent connection once the message is stored, in seconds")
    p.add_argument("--rechaza-datos", default=None, help="the reply refusing every message once its data is in")
    a = p.parse_args()
    Lento.retraso = a.responde_tarde

    contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    contexto.load_cert_chain(a.cert, a.key)

    def autentica(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and \
            auth_data.login.decode() == a.usuario and auth_data.password.decode() == a.clave
        # A refusal must be answered ("535"): aiosmtpd otherwise leaves the client waiting.
        return AuthResult(success=ok, handled=False)

    puerto = puerto_libre()
    # With implicit TLS the whole session is encrypted, but aiosmtpd only counts STARTTLS as TLS.
    opciones = dict(hostname="127.0.0.1", port=puerto, authenticator=autentica,
                    auth_require_tls=not a.implicito, auth_required=a.exige_auth)
    guarda = Guarda(a.carpeta, a.rechaza, a.confirma_tarde, a.corta_tras_datos, a.limite_inactividad,
                   a.rechaza_datos)
    if a.implicito:
        c = Servidor(guarda, ssl_context=contexto, **opciones)
    else:
        c = Servidor(guarda, tls_context=contexto, require_starttls=True, **opciones)
    c.start()
    print(puerto, flush=True)
    try:
        sys.stdin.read()   # runs until the test closes its end
    finally:
        c.stop()


if __name__ == "__main__":
    main()
