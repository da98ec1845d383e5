#!/usr/bin/python3
"""Local FTP server for the upload tests: one account whose root is the given folder, TLS required
on the control and data connections with the test's certificate (unless --sin-tls). With
--calla-stor it takes an upload's command and never answers it, as a stalled server does; with
--corta-tras-stor it stores the whole file and drops the control connection instead of confirming
it, as a server that goes at that moment does; with --corta-tras-rnto it renames the file as
asked and drops the connection instead of confirming the rename; with --rechaza-fin REPLY it
answers the end of every upload with REPLY ("552 ...") and keeps nothing of it, as a server over
its quota does; with --corta-en-datos it drops the connections once a megabyte of an upload has
arrived, keeping the part it holds, as a server or a line that goes halfway does; with
--rechaza-dele it refuses every deletion. Prints
the port it listens on and runs until its standard input is closed."""
import argparse
import os
import sys
import logging
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


class DatosTls(TLS_DTPHandler):
    """Takes the TLS handshake that a client starts on the data connection before it sends the
    transfer command, which the library's own handler takes for a closed connection."""

    def readable(self):
        return True if self._ssl_accepting else super().readable()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--carpeta", required=True)
    p.add_argument("--usuario", required=True)
    p.add_argument("--clave", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--sin-tls", action="store_true")
    p.add_argument("--calla-stor", action="store_true")
    p.add_argument("--corta-tras-stor", action="store_true")
    p.add_argument("--corta-tras-rnto", action="store_true")
    p.add_argument("--rechaza-fin")
    p.add_argument("--corta-en-datos", action="store_true")
    p.add_argument("--rechaza-dele", action="store_true")
    a = p.parse_args()

    logging.basicConfig(level=logging.WARNING)
    autorizador = DummyAuthorizer()
    autorizador.add_user(a.usuario, a.clave, a.carpeta, perm="elradfmw")
    if a.sin_tls:
        manejador = FTPHandler
    else:
        manejador = TLS_FTPHandler
        manejador.certfile = a.cert
        manejador.keyfile = a.key
        manejador.tls_control_required = True
        manejador.tls_data_required = True
        manejador.dtp_handler = DatosTls
    if a.calla_stor:
        # No reply ever: the client waits for one.
        manejador = type("Mudo", (manejador,), {"ftp_STOR": lambda self, fichero, mode="w": None})
    if a.corta_tras_stor:
        # The file is stored by the time the transfer's confirmation would go; the connection goes
        # in its place.
        def responde(self, resp, logfun=logging.debug, base=manejador.respond):
            if resp.startswith("226"):
                self.close()
            else:
                base(self, resp, logfun)
        manejador = type("Corta", (manejador,), {"respond": responde})
    if a.corta_tras_rnto:
        def renombra(self, ruta, base=manejador.ftp_RNTO):
            self.respond = lambda resp, logfun=None: self.close()
            return base(self, ruta)
        manejador = type("CortaRnto", (manejador,), {"ftp_RNTO": renombra})
    if a.rechaza_fin:
        def guarda(self, fichero, mode="w", base=manejador.ftp_STOR):
            self.subiendo = fichero
            return base(self, fichero, mode)

        def responde_fin(self, resp, logfun=logging.debug, base=manejador.respond):
            if resp.startswith("226"):
                os.remove(self.subiendo)
                resp = a.rechaza_fin
            base(self, resp, logfun)
        manejador = type("Rechaza", (manejador,), {"ftp_STOR": guarda, "respond": responde_fin})
    if a.corta_en_datos:
        def lee(self, base=manejador.dtp_handler.handle_read_event):
            base(self)
            if self.tot_bytes_received > 1024 * 1024 and self.file_obj is not None:
                self.file_obj.flush()
                self.cmd_channel.close()
        manejador = type("CortaEnDatos", (manejador,),
                         {"dtp_handler": type("DatosCortados", (manejador.dtp_handler,), {"handle_read_event": lee})})
    if a.rechaza_dele:
        manejador = type("SinBorrar", (manejador,),
                         {"ftp_DELE": lambda self, ruta: self.respond("550 No se permite borrar.")})
    manejador.authorizer = autorizador
    servidor = FTPServer(("127.0.0.1", 0), manejador)
    print(servidor.address[1], flush=True)
    threading.Thread(target=servidor.serve_forever, daemon=True).start()
    sys.stdin.read()   # runs until the test closes its end
    os._exit(0)


if __name__ == "__main__":
    main()
