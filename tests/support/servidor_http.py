#!/usr/bin/python3
"""Local HTTP server for the tests (an SMS gateway, a download site): answers each path with the file of the same name in the
folder (the query ignored), with the status in the file "estado" (200 when absent), and writes
every requested path, query included, to "peticiones.txt" as it arrives. A path can be slow or
drop: "<path>.retraso" holds the seconds it waits before answering ("espera": until the test
removes that file), "<path>.corta" makes it close the connection without an answer,
"<path>.corta_respuesta" close it halfway through its answer. Prints its port."""
import http.server
import os
import sys
import time

carpeta = sys.argv[1]


class Manejador(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(os.path.join(carpeta, "peticiones.txt"), "a", encoding="utf-8") as f:
            f.write(self.path + "\n")
        ruta = os.path.join(carpeta, self.path.split("?")[0].lstrip("/"))
        if os.path.isfile(ruta + ".retraso"):
            retraso = open(ruta + ".retraso").read().strip()
            if retraso == "espera":
                while os.path.exists(ruta + ".retraso"):
                    time.sleep(0.05)
            else:
                time.sleep(float(retraso))
        if os.path.exists(ruta + ".corta"):
            self.close_connection = True
            return
        if os.path.exists(ruta + ".corta_respuesta"):
            # Half an answer: its status and headers promise a body that never comes.
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"<response>")
            self.wfile.flush()
            self.close_connection = True
            return
        estado = 200
        if os.path.exists(os.path.join(carpeta, "estado")):
            estado = int(open(os.path.join(carpeta, "estado")).read())
        cuerpo = open(ruta, "rb").read() if os.path.isfile(ruta) else b""
        self.send_response(estado)
        self.send_header("Content-Length", str(len(cuerpo)))
        self.end_headers()
        self.wfile.write(cuerpo)

    def log_message(self, *args):
        pass


s = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Manejador)
s.daemon_threads = True
print(s.server_address[1], flush=True)
s.serve_forever()
