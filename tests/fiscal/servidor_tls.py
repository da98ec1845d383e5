"""HTTPS on 127.0.0.1 with a client certificate required, for the test agencies.

servidor(handler, cert, key, ca) gives a threading HTTP server whose connections shake hands in
their own thread; a client turned away gets the alert and then a plain close.
"""
import http.server, socket, ssl


def servidor(manejador, cert, clave, ca):
    contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexto.load_cert_chain(cert, clave)
    contexto.verify_mode = ssl.CERT_REQUIRED
    contexto.load_verify_locations(ca)

    class Servidor(http.server.ThreadingHTTPServer):
        daemon_threads = True

        def finish_request(self, request, client_address):
            # The handshake runs in the connection's own thread. A client turned away gets the alert
            # and then a plain close: what it still sends is read first, for a close over unread data
            # would reset the connection and could take the alert with it before the client reads it.
            tls = contexto.wrap_socket(request, server_side=True, do_handshake_on_connect=False)
            try:
                tls.do_handshake()
            except (ssl.SSLError, OSError):
                crudo = socket.socket(fileno=tls.detach())
                try:
                    crudo.shutdown(socket.SHUT_WR)
                    while crudo.recv(4096):
                        pass
                except OSError:
                    pass
                crudo.close()
                return
            try:
                self.RequestHandlerClass(tls, client_address, self)
            finally:
                try:
                    tls.shutdown(socket.SHUT_WR)
                except OSError:
                    pass
                tls.close()

    return Servidor(("127.0.0.1", 0), manejador)
