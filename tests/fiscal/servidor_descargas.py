# A small HTTPS server for the download tests: GET /fichero gives the body, GET /cortado
# announces more than it sends and drops the connection, GET /retenido gives the body once the file
# "suelta" is in the folder (two minutes guard a test that never writes it); every request is
# counted in "peticiones".
import http.server, os, ssl, sys, time

carpeta, cert, clave = sys.argv[1], sys.argv[2], sys.argv[3]
CUERPO = b"contenido de prueba\n" * 1000


class Manejador(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a):
        pass

    def do_GET(self):
        ruta = os.path.join(carpeta, "peticiones")
        n = int(open(ruta).read()) if os.path.exists(ruta) else 0
        open(ruta, "w").write(str(n + 1))
        if self.path == "/retenido":
            plazo = time.monotonic() + 120
            while not os.path.exists(os.path.join(carpeta, "suelta")) and time.monotonic() < plazo:
                time.sleep(0.01)
            self.path = "/fichero"
        if self.path == "/fichero":
            self.send_response(200)
            self.send_header("Content-Length", str(len(CUERPO)))
            self.end_headers()
            self.wfile.write(CUERPO)
        elif self.path == "/cortado":
            self.send_response(200)
            self.send_header("Content-Length", str(len(CUERPO)))
            self.end_headers()
            self.wfile.write(CUERPO[:500])
            self.wfile.flush()
            self.connection.shutdown(2)
            self.close_connection = True
        else:
            self.send_error(404)


servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Manejador)
contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexto.load_cert_chain(cert, clave)
servidor.socket = contexto.wrap_socket(servidor.socket, server_side=True)
print(servidor.server_address[1], flush=True)
servidor.serve_forever()
