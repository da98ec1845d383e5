#!/usr/bin/env python3
"""A tax agency for the tests: HTTPS on 127.0.0.1 with a client certificate required.

Usage: servidor_agencia.py <folder> <server cert> <server key> <client CA>
Prints the port once it listens. Each request body is recorded as <folder>/peticion_<n>.bin (and its
headers as peticion_<n>.cab); the answer follows the text of <folder>/modo, read per request:
  acepta | rechaza | espera | retenida | corta | error<status> (error500, error503 ...) | lroe | lroe_mudo
(espera: accepts 4 s late; retenida: accepts once the file <folder>/suelta exists, which the test
writes when it has seen what it looks at meanwhile, two minutes guarding against a test that never
writes it; corta: takes the message and closes the connection without an answer; lroe_mudo: answers
a batch 200 with nothing in it)
"""
import gzip, http.server, json, os, sys, threading, time

import servidor_tls

carpeta, cert, clave, ca = sys.argv[1:5]
contador = [0]
bloqueo = threading.Lock()

RESPUESTA = """<?xml version="1.0" encoding="UTF-8"?>
<TicketBaiResponse xmlns="urn:ticketbai:emision"><Salida><IdentificadorTBAI>X</IdentificadorTBAI>
<FechaRecepcion>15-06-2026 10:30:00</FechaRecepcion><Estado>{estado}</Estado>
<Descripcion>{descripcion}</Descripcion>{resultados}</Salida></TicketBaiResponse>"""


def modo():
    try:
        with open(os.path.join(carpeta, "modo")) as f:
            return f.read().strip()
    except OSError:
        return "acepta"


class Agencia(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a):
        pass

    def do_POST(self):
        n = int(self.headers.get("Content-Length", "0"))
        cuerpo = self.rfile.read(n)
        m = modo()
        with bloqueo:
            contador[0] += 1
            k = contador[0]
        with open(os.path.join(carpeta, "peticion_%d.bin" % k), "wb") as f:
            f.write(cuerpo)
        with open(os.path.join(carpeta, "peticion_%d.cab" % k), "w") as f:
            f.write(self.path + "\n")
            for h, v in self.headers.items():
                f.write("%s: %s\n" % (h.lower(), v))
        if m == "espera":
            time.sleep(4)
        if m == "corta":
            self.close_connection = True
            return
        if m == "retenida":
            plazo = time.monotonic() + 120
            while not os.path.exists(os.path.join(carpeta, "suelta")) and time.monotonic() < plazo:
                time.sleep(0.01)
        if m.startswith("error") and m[5:].isdigit():
            self.send_response(int(m[5:]))
            self.end_headers()
            self.wfile.write(b"error interno")
            return
        if m == "lroe_mudo":
            # Taken, with an answer that says nothing of the batch.
            self.send_response(200)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if m == "lroe":
            xml = gzip.decompress(cuerpo).decode("utf-8")
            registros = xml.count("<TicketBai>")
            filas = []
            for i in range(registros):
                if i % 2 == 0:
                    filas.append("<Registro><SituacionRegistro><EstadoRegistro>Correcto</EstadoRegistro></SituacionRegistro></Registro>")
                else:
                    filas.append("<Registro><SituacionRegistro><EstadoRegistro>Incorrecto</EstadoRegistro>"
                                 "<CodigoErrorRegistro>B4_2000003</CodigoErrorRegistro>"
                                 "<DescripcionErrorRegistroES>Registro duplicado</DescripcionErrorRegistroES>"
                                 "</SituacionRegistro></Registro>")
            tipo = "Correcto" if registros < 2 else "Parcialmente correcto"
            resp = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><LROERespuesta><Registros>%s</Registros></LROERespuesta>"
                    % "".join(filas)).encode("utf-8")
            resp = gzip.compress(resp)
            self.send_response(200)
            self.send_header("eus-bizkaia-n3-tipo-respuesta", tipo)
            self.send_header("eus-bizkaia-n3-identificativo", "LROE-%d" % k)
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(resp)))
            self.end_headers()
            self.wfile.write(resp)
            return
        if m == "rechaza":
            texto = RESPUESTA.format(estado="01", descripcion="Rechazado",
                                     resultados="<ResultadosValidacion><Codigo>005</Codigo>"
                                                "<Descripcion>Fichero no cumple el esquema</Descripcion>"
                                                "</ResultadosValidacion>")
        else:
            texto = RESPUESTA.format(estado="00", descripcion="Recibido", resultados="")
        datos = texto.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "application/xml;charset=UTF-8")
        self.send_header("Content-Length", str(len(datos)))
        self.end_headers()
        self.wfile.write(datos)


servidor = servidor_tls.servidor(Agencia, cert, clave, ca)
print(servidor.server_address[1], flush=True)
servidor.serve_forever()
