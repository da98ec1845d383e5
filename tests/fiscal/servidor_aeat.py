#!/usr/bin/env python3
"""The AEAT's VERI*FACTU web service for the tests: SOAP 1.1 over HTTPS on 127.0.0.1, with a client
certificate required.

Usage: servidor_aeat.py <folder> <server cert> <server key> <client CA> <schemas folder>
Prints the port once it listens. Every request is validated against the official schemas
(xmllint, offline entry files), and so is every answer it gives. It keeps what it holds as the
AEAT would (the last record of each invoice, with its state), recomputes every fingerprint,
follows each chain (the issuer and its SistemaInformatico's producer, system and installation)
over the records it received, each naming the last one before it by its invoice and its
fingerprint, judges the correction flags (Subsanacion and RechazoPrevio of an alta; SinRegistroPrevio
and RechazoPrevio of a cancellation) by what it holds and refused, checks that a request waits the
TiempoEsperaEnvio of the last answer to its issuer, and checks the 240 s of
FechaHoraHusoGenRegistro against its own clock: a record older than that in a request without
Incidencia is accepted with errors (2004); one made less than 180 s before (the sender leaves a
minute for the request's way and a clock behind), in a request with Incidencia «S» (which covers
every record of the request), is a problem. A cancellation of an invoice it holds from another installation
(the same NIF, another NumeroInstalacion) is a problem: it would cancel what that installation declared.
What it finds wrong in a request that it would not refuse is written
to <folder>/problemas (one line each), which the tests expect empty. The same request coming more
than 100 times (a sender resending without end) is a problem too, and the server then closes for
good, so that the sender stops and the test fails at once instead of hanging.

Each request body is kept as <folder>/peticion_<n>.xml; each record received as a line of
<folder>/recibidos: "<NumSerieFactura>|<operation>|<fingerprint>|<state given>|<Incidencia>".

The answer to a registration follows the text of <folder>/modo, read per request:
  acepta      each record as the AEAT would take it (Correcto; AceptadoConErrores with 2000/2004/2007
              for a fingerprint, time or first-record fault; Incorrecto 3000 with the held state for
              a duplicate; 3001/3002 for a cancellation of a cancelled or unknown invoice)
  errores     every record accepted with errors (2001), spelled AceptadoConErrores
  errores_a   the same, spelled AceptadaConErrores as a real answer did
  fallo4102   a SOAP Fault «Codigo[4102]» (HTTP 500) refusing the whole request
  fallo4104   the same with «Codigo[4104]» (the issuer's NIF not in the census)
  fallo_soap  a SOAP Fault with no code of the AEAT (HTTP 500)
  cert401     the HTML page of a refused certificate (HTTP 401)
  error503    an HTML page (HTTP 503), nothing kept
  corta       keeps the records, then closes the connection with no answer
  tarde       keeps the records and answers 6 s late
  ilegible    keeps the records and answers 200 with a body that is no answer
  enorme      keeps the records and answers with a body of 17 MB
  ninguna     keeps nothing and answers Correcto naming none of the records
  retenida    keeps nothing until <folder>/suelta exists (a bound of its own ends only a hang), then closes
  guarda_y_retiene  keeps the records, then holds the answer as retenida does and closes
<folder>/rechazar holds NumSerieFactura values (one a line) refused with 1109 in any mode that answers.
<folder>/esquema_rechaza holds NumSerieFactura values (one a line): a request carrying any of them is
refused whole with «Codigo[4102]», as a schema the program does not know would.
<folder>/espera holds TiempoEsperaEnvio (default 0). <folder>/modo_consulta: normal | error503 | html (an HTML page
with HTTP 200) | corta | retenida (held until <folder>/suelta exists, then closed) | fallo (a SOAP Fault refusing the
query, as the AEAT's own answer would) | bucle (every page says there is more, from the same paging key) | sin_fin
(every page one record more and a new paging key, without end). A query's answer carries each record's data as
received (with its SistemaInformatico when the query asks for it), and honours the query's number, its dates from
RangoFechaExpedicion/Desde and its paging key. <folder>/siembra (JSON lines) sows records made elsewhere: see siembra().
<folder>/pagina: records per page of a query (default 10000).
<folder>/adelanto: seconds the AEAT's clock runs ahead of this machine's (default 0), so that a test
moves it on with the program's clock.
"""
import copy, datetime, hashlib, http.server, json, os, subprocess, sys, tempfile, threading, time
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

import servidor_tls

carpeta, cert, clave, ca, esquemas = sys.argv[1:6]
bloqueo = threading.RLock()
contador = [0]
peticiones_id = [0]

BASE = "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/tike/cont/ws/"
SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
SF = BASE + "SuministroInformacion.xsd"
LR = BASE + "SuministroLR.xsd"
CON = BASE + "ConsultaLR.xsd"
RESP = BASE + "RespuestaSuministro.xsd"
RESPC = BASE + "RespuestaConsultaLR.xsd"

# What it holds: (nif, numserie, fecha) -> dict(huella, estado, operacion, id_peticion, xml fields)
guardados = {}
# Every record it received, per chain (the issuer and the SistemaInformatico's producer, system and
# installation, as the AEAT keys a chain), in arrival order, as (nif, numserie, fecha, huella):
# refused records stay in the chain, and so do the records of a request its schema refused.
cadenas = {}
# The records of each invoice it refused: (nif, numserie, fecha) -> [(operacion, subsanacion)].
rechazados = {}
# The last answer's wait, per issuer: nif -> (time of the answer, TiempoEsperaEnvio).
esperas = {}
# How many times each request body came: a sender that sends the same request without end is
# stopped (the server closes) once it passes REPETICIONES, so that the test fails at once.
vistas = {}
REPETICIONES = 100


def lee(nombre, defecto=""):
    try:
        with open(os.path.join(carpeta, nombre)) as f:
            return f.read().strip()
    except OSError:
        return defecto


def problema(texto):
    with open(os.path.join(carpeta, "problemas"), "a") as f:
        f.write(texto + "\n")


def anota(linea):
    with open(os.path.join(carpeta, "recibidos"), "a") as f:
        f.write(linea + "\n")


def valida(xml_bytes, esquema):
    with tempfile.NamedTemporaryFile(suffix=".xml", delete=False) as t:
        t.write(xml_bytes)
        nombre = t.name
    try:
        r = subprocess.run(["xmllint", "--nonet", "--noout", "--schema", os.path.join(esquemas, esquema), nombre],
                           capture_output=True, text=True)
        if r.returncode == 0:
            return None
        return "\n".join(l for l in r.stderr.splitlines() if "Skipping import" not in l)
    finally:
        os.unlink(nombre)


def t(e, ruta):
    x = e.find(ruta)
    return (x.text or "").strip() if x is not None else ""


def sf(*nombres):
    return "/".join("{%s}%s" % (SF, n) for n in nombres)


def huella_alta(r):
    previa = t(r, sf("Encadenamiento", "RegistroAnterior", "Huella"))
    texto = ("IDEmisorFactura=%s&NumSerieFactura=%s&FechaExpedicionFactura=%s&TipoFactura=%s&CuotaTotal=%s"
             "&ImporteTotal=%s&Huella=%s&FechaHoraHusoGenRegistro=%s") % (
        t(r, sf("IDFactura", "IDEmisorFactura")), t(r, sf("IDFactura", "NumSerieFactura")),
        t(r, sf("IDFactura", "FechaExpedicionFactura")), t(r, sf("TipoFactura")), t(r, sf("CuotaTotal")),
        t(r, sf("ImporteTotal")), previa, t(r, sf("FechaHoraHusoGenRegistro")))
    return hashlib.sha256(texto.encode("utf-8")).hexdigest().upper()


def huella_anulacion(r):
    previa = t(r, sf("Encadenamiento", "RegistroAnterior", "Huella"))
    texto = ("IDEmisorFacturaAnulada=%s&NumSerieFacturaAnulada=%s&FechaExpedicionFacturaAnulada=%s&Huella=%s"
             "&FechaHoraHusoGenRegistro=%s") % (
        t(r, sf("IDFactura", "IDEmisorFacturaAnulada")), t(r, sf("IDFactura", "NumSerieFacturaAnulada")),
        t(r, sf("IDFactura", "FechaExpedicionFacturaAnulada")), previa, t(r, sf("FechaHoraHusoGenRegistro")))
    return hashlib.sha256(texto.encode("utf-8")).hexdigest().upper()


def reglas_alta(r):
    """The AEAT's rules on an alta's kind that the schema leaves open: (code, text), or None."""
    tipo = t(r, sf("TipoFactura"))
    rectificativa = tipo in ("R1", "R2", "R3", "R4", "R5")
    clase = t(r, sf("TipoRectificativa"))
    if rectificativa != (clase != ""):
        return "1114", "TipoRectificativa solo y siempre en las facturas rectificativas."
    if not rectificativa and r.find(sf("FacturasRectificadas")) is not None:
        return "1117", "FacturasRectificadas solo en las facturas rectificativas."
    if (clase == "S") != (r.find(sf("ImporteRectificacion")) is not None):
        return "1118", "ImporteRectificacion solo y siempre en las rectificativas por sustitución."
    destinatarios = r.find(sf("Destinatarios")) is not None
    if tipo in ("F1", "F3", "R1", "R2", "R3", "R4") and not destinatarios:
        return "1189", "Destinatarios es obligatorio en este tipo de factura."
    if tipo in ("F2", "R5") and destinatarios:
        return "1190", "Destinatarios no puede informarse en este tipo de factura."
    return None


def clave_cadena(r, nif):
    s = lambda n: t(r, sf("SistemaInformatico", n))
    return (nif, s("NIF"), s("IdSistemaInformatico"), s("NumeroInstalacion"))


def identidad(r):
    """The record's invoice (nif, numserie, fecha), for an alta or a cancellation, and whether it is an alta."""
    alta = r.tag == "{%s}RegistroAlta" % SF
    sufijo = "" if alta else "Anulada"
    return (t(r, sf("IDFactura", "IDEmisorFactura" + sufijo)), t(r, sf("IDFactura", "NumSerieFactura" + sufijo)),
            t(r, sf("IDFactura", "FechaExpedicionFactura" + sufijo))), alta


def juzga_cadena(r):
    """Follows the record on its chain: its RegistroAnterior must name the last record of the chain
    received (its invoice and its fingerprint), or it must be the chain's first. Gives "2007" for a
    first record of a chain that has records, else None; a break is written to the problems."""
    (nif, num, fecha), _ = identidad(r)
    huella = t(r, sf("Huella"))
    cadena, huellas = cadenas.setdefault(clave_cadena(r, nif), ([], set()))
    primero = t(r, sf("Encadenamiento", "PrimerRegistro")) == "S"
    anterior = tuple(t(r, sf("Encadenamiento", "RegistroAnterior", n))
                     for n in ("IDEmisorFactura", "NumSerieFactura", "FechaExpedicionFactura", "Huella"))
    resultado = None
    if huella in huellas:
        return None   # the same record again: the duplicate tells it
    if primero and cadena:
        problema("%s se declara primer registro tras %d registros" % (num, len(cadena)))
        resultado = "2007"
    elif not primero and (not cadena or anterior != cadena[-1]):
        problema("cadena de %s: anterior %s, última recibida %s" % (num, "/".join(anterior),
                                                                    "/".join(cadena[-1]) if cadena else "ninguna"))
    cadena.append((nif, num, fecha, huella))
    huellas.add(huella)
    return resultado


def registros_de(peticion):
    for rf in peticion.findall("{%s}RegistroFactura" % LR):
        r = rf.find("{%s}RegistroAlta" % SF)
        yield r if r is not None else rf.find("{%s}RegistroAnulacion" % SF)


def marcas(r, operacion, previo, clave_f):
    """The AEAT's rules on the correction flags: (code, text) of a refusal, or None. What the program
    should never send is written to the problems as well."""
    subsanacion, rechazo = t(r, sf("Subsanacion")), t(r, sf("RechazoPrevio"))
    num = clave_f[1]
    tenido = previo is not None and previo["operacion"] == "Alta"
    antes = rechazados.get(clave_f, [])
    if operacion == "Alta":
        if subsanacion != "S" and rechazo in ("S", "X"):
            problema("%s: RechazoPrevio %s sin Subsanacion" % (num, rechazo))
            return "1153", "Si Subsanacion no es S, RechazoPrevio no puede ser S ni X."
        if subsanacion == "S" and rechazo == "X" and tenido:
            problema("%s: RechazoPrevio X y la AEAT tiene su registro" % num)
            return "1161", "RechazoPrevio X solo cuando la AEAT no tiene el registro de la factura."
        if subsanacion == "S" and rechazo != "X" and not tenido:
            problema("%s: subsanación de un registro que la AEAT no tiene" % num)
            return "3002", "No existe el registro de facturación."
        if subsanacion == "S" and rechazo == "S" and not any(o == "Alta" and s == "S" for o, s in antes):
            problema("%s: RechazoPrevio S sin una subsanación rechazada" % num)
            return "1161", "RechazoPrevio S solo tras una subsanación rechazada."
        return None
    sin_previo = t(r, sf("SinRegistroPrevio")) == "S"
    if sin_previo and tenido:
        problema("%s: anulación con SinRegistroPrevio y la AEAT tiene su alta" % num)
    # A cancellation names its invoice by number and date alone: one of another installation's
    # invoice cancels what that installation declared.
    if tenido and previo.get("sistema") is not None:
        suya = t(previo["sistema"], "{%s}NumeroInstalacion" % SF)
        if suya != t(r, sf("SistemaInformatico", "NumeroInstalacion")):
            problema("%s: anulación de la factura de otra instalación (%s)" % (num, suya))
    if rechazo == "S" and not any(o == "Anulacion" for o, _ in antes):
        problema("%s: anulación con RechazoPrevio S sin una anulación rechazada" % num)
    return None


def sobre(cuerpo):
    return ('<?xml version="1.0" encoding="UTF-8"?><env:Envelope xmlns:env="%s"><env:Header/><env:Body>%s'
            '</env:Body></env:Envelope>' % (SOAP, cuerpo)).encode("utf-8")


def fallo(texto):
    return sobre("<env:Fault><faultcode>env:Client</faultcode><faultstring>%s</faultstring></env:Fault>" % escape(texto))


def id_factura_xml(prefijo, nif, num, fecha):
    return ("<%s:IDFactura><tik:IDEmisorFactura>%s</tik:IDEmisorFactura><tik:NumSerieFactura>%s</tik:NumSerieFactura>"
            "<tik:FechaExpedicionFactura>%s</tik:FechaExpedicionFactura></%s:IDFactura>"
            % (prefijo, escape(nif), escape(num), escape(fecha), prefijo))


def cabecera_xml(prefijo, nombre, nif, version=False):
    return ("<%s:Cabecera>%s<tik:ObligadoEmision><tik:NombreRazon>%s</tik:NombreRazon><tik:NIF>%s</tik:NIF>"
            "</tik:ObligadoEmision></%s:Cabecera>" % (prefijo, "<tik:IDVersion>1.0</tik:IDVersion>" if version else "",
                                                     escape(nombre), escape(nif), prefijo))


def ahora_madrid():
    adelanto = float(lee("adelanto", "0") or "0")
    return (datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(seconds=adelanto)).astimezone()


def espera_cumplida(peticion, k):
    """A request of an issuer before the wait the AEAT's last answer to it asked is written to the
    problems, unless it takes 1,000 records."""
    nif = t(peticion.find("{%s}Cabecera" % LR), sf("ObligadoEmision", "NIF"))
    registros = len(peticion.findall("{%s}RegistroFactura" % LR))
    if nif in esperas and registros < 1000:
        cuando, segundos = esperas[nif]
        pasados = (ahora_madrid() - cuando).total_seconds()
        # The program keeps its times to the second: one of margin.
        if pasados < segundos - 1:
            problema("petición %d de %s a los %.1f s de la anterior, antes de los %d s de TiempoEsperaEnvio"
                     % (k, nif, pasados, segundos))


def registra(peticion, modo):
    """Takes the records of a request as the AEAT would; gives the answer's lines and whether any was kept."""
    cab = peticion.find("{%s}Cabecera" % LR)
    nif_cab = t(cab, sf("ObligadoEmision", "NIF"))
    nombre_cab = t(cab, sf("ObligadoEmision", "NombreRazon"))
    incidencia = t(cab, sf("RemisionVoluntaria", "Incidencia")) == "S"
    rechazar = set(l.strip() for l in lee("rechazar").splitlines() if l.strip())
    with bloqueo:
        peticiones_id[0] += 1
        id_peticion = "P%08d" % peticiones_id[0]
    lineas, alguno = [], False
    for rf in peticion.findall("{%s}RegistroFactura" % LR):
        alta = rf.find("{%s}RegistroAlta" % SF)
        anul = rf.find("{%s}RegistroAnulacion" % SF)
        r = alta if alta is not None else anul
        if alta is not None:
            nif, num, fecha = (t(r, sf("IDFactura", "IDEmisorFactura")), t(r, sf("IDFactura", "NumSerieFactura")),
                               t(r, sf("IDFactura", "FechaExpedicionFactura")))
            calculada = huella_alta(r)
            operacion = "Alta"
        else:
            nif, num, fecha = (t(r, sf("IDFactura", "IDEmisorFacturaAnulada")),
                               t(r, sf("IDFactura", "NumSerieFacturaAnulada")),
                               t(r, sf("IDFactura", "FechaExpedicionFacturaAnulada")))
            calculada = huella_anulacion(r)
            operacion = "Anulacion"
        huella = t(r, sf("Huella"))
        subsanacion = t(r, sf("Subsanacion"))
        rechazo = t(r, sf("RechazoPrevio"))
        estado, codigo, texto, duplicado = "Correcto", "", "", None
        regla = reglas_alta(r) if alta is not None else None
        # The chain: each record's previous one is the last this issuer's system generated.
        encadenado = juzga_cadena(r) if nif == nif_cab else None
        if nif != nif_cab:
            estado, codigo, texto = "Incorrecto", "1108", "El NIF del IDEmisorFactura debe ser el mismo que el NIF del ObligadoEmision."
        elif regla:
            problema("%s: %s %s" % (num, regla[0], regla[1]))
            estado, (codigo, texto) = "Incorrecto", regla
        elif calculada != huella:
            problema("huella de %s: %s, calculada %s" % (num, huella, calculada))
            estado, codigo, texto = "AceptadoConErrores", "2000", "El cálculo de la huella suministrada es incorrecta."
        elif encadenado == "2007":
            estado, codigo, texto = "AceptadoConErrores", "2007", "No debe informarse como primer registro"
        if estado != "Incorrecto":
            try:
                generado = datetime.datetime.fromisoformat(t(r, sf("FechaHoraHusoGenRegistro")))
                retraso = abs((ahora_madrid() - generado).total_seconds())
                if retraso > 240 and not incidencia:
                    estado, codigo = "AceptadoConErrores", "2004"
                    texto = ("El valor del campo FechaHoraHusoGenRegistro debe ser la fecha actual del sistema de la "
                             "AEAT, admitiéndose un margen de error de: 240 segundos.")
                elif retraso <= 180 and incidencia:
                    # Incidencia covers the whole request: a record on time has no place in it.
                    problema("%s va en una remisión con Incidencia y se generó hace %d s" % (num, retraso))
            except ValueError:
                estado, codigo, texto = "Incorrecto", "1244", "El campo FechaHoraHusoGenRegistro tiene un formato incorrecto."
        clave_f = (nif, num, fecha)
        previo = guardados.get(clave_f)
        marca = marcas(r, operacion, previo, clave_f) if estado != "Incorrecto" else None
        if estado != "Incorrecto":
            if marca:
                estado, (codigo, texto) = "Incorrecto", marca
            elif num in rechazar:
                estado, codigo, texto = "Incorrecto", "1109", "El NIF no está identificado en el censo de la AEAT."
            elif operacion == "Alta" and previo and previo["operacion"] == "Alta" and subsanacion != "S":
                estado, codigo, texto = "Incorrecto", "3000", "Registro de facturación duplicado."
                duplicado = previo
            elif operacion == "Alta" and previo and previo["huella"] == huella:
                estado, codigo, texto = "Incorrecto", "3000", "Registro de facturación duplicado."
                duplicado = previo
            elif operacion == "Anulacion" and previo and previo["operacion"] == "Anulacion":
                estado, codigo, texto = "Incorrecto", "3001", "El registro de facturación ya existe y se encuentra anulado."
            elif operacion == "Anulacion" and not previo and t(r, sf("SinRegistroPrevio")) != "S":
                estado, codigo, texto = "Incorrecto", "3002", "No existe el registro de facturación."
            elif modo in ("errores", "errores_a") and codigo == "":
                estado, codigo, texto = "AceptadoConErrores", "2001", "El NIF del destinatario no está identificado."
        if estado == "Incorrecto":
            rechazados.setdefault(clave_f, []).append((operacion, subsanacion))
        if estado != "Incorrecto":
            alguno = True
            guardados[clave_f] = {"huella": huella, "operacion": operacion, "id_peticion": id_peticion,
                                  "estado": "Anulada" if operacion == "Anulacion"
                                  else ("AceptadaConErrores" if estado == "AceptadoConErrores" else "Correcta"),
                                  "codigo": codigo, "texto": texto, "nombre": nombre_cab,
                                  "fechahora": t(r, sf("FechaHoraHusoGenRegistro")),
                                  "elemento": r, "sistema": r.find(sf("SistemaInformatico")),
                                  "anterior": tuple(t(r, sf("Encadenamiento", "RegistroAnterior", n))
                                                    for n in ("IDEmisorFactura", "NumSerieFactura",
                                                              "FechaExpedicionFactura", "Huella"))
                                  if r.find(sf("Encadenamiento", "RegistroAnterior")) is not None else None}
        anota("%s|%s|%s|%s|%s" % (num, operacion, huella, estado if not duplicado else "Duplicado",
                                  "S" if incidencia else "N"))
        dicho = estado
        if estado == "AceptadoConErrores" and modo == "errores_a":
            dicho = "AceptadaConErrores"
        linea = ("<tikR:RespuestaLinea>%s<tikR:Operacion><tik:TipoOperacion>%s</tik:TipoOperacion>%s%s</tikR:Operacion>"
                 "<tikR:EstadoRegistro>%s</tikR:EstadoRegistro>"
                 % (id_factura_xml("tikR", nif, num, fecha), operacion,
                    "<tik:Subsanacion>S</tik:Subsanacion>" if subsanacion == "S" else "",
                    "<tik:RechazoPrevio>%s</tik:RechazoPrevio>" % rechazo if rechazo else "", dicho))
        if codigo:
            linea += ("<tikR:CodigoErrorRegistro>%s</tikR:CodigoErrorRegistro><tikR:DescripcionErrorRegistro>%s"
                      "</tikR:DescripcionErrorRegistro>" % (codigo, escape(texto)))
        if duplicado:
            linea += ("<tikR:RegistroDuplicado><tik:IdPeticionRegistroDuplicado>%s</tik:IdPeticionRegistroDuplicado>"
                      "<tik:EstadoRegistroDuplicado>%s</tik:EstadoRegistroDuplicado></tikR:RegistroDuplicado>"
                      % (duplicado["id_peticion"], duplicado["estado"]))
        linea += "</tikR:RespuestaLinea>"
        lineas.append((linea, estado))
    espera = lee("espera", "0") or "0"
    correctos = sum(1 for _, e in lineas if e != "Incorrecto")
    estado_envio = ("Correcto" if correctos == len(lineas) else "Incorrecto" if correctos == 0 else "ParcialmenteCorrecto")
    csv = "A-%s" % id_peticion if alguno else None
    ahora = ahora_madrid().replace(microsecond=0).isoformat()
    cuerpo = ('<tikR:RespuestaRegFactuSistemaFacturacion xmlns:tikR="%s" xmlns:tik="%s">' % (RESP, SF) +
              ("<tikR:CSV>%s</tikR:CSV>" % csv if csv else "") +
              ("<tikR:DatosPresentacion><tik:NIFPresentador>%s</tik:NIFPresentador><tik:TimestampPresentacion>%s"
               "</tik:TimestampPresentacion></tikR:DatosPresentacion>" % (escape(nif_cab), ahora) if csv else "") +
              cabecera_xml("tikR", nombre_cab, nif_cab) +
              "<tikR:TiempoEsperaEnvio>%s</tikR:TiempoEsperaEnvio>" % espera +
              "<tikR:EstadoEnvio>%s</tikR:EstadoEnvio>" % estado_envio +
              "".join(l for l, _ in lineas) + "</tikR:RespuestaRegFactuSistemaFacturacion>")
    return sobre(cuerpo), nif_cab, int(espera)


def encadenamiento_xml(anterior):
    """The chain block of a record the query gives back: the record it named as its previous one."""
    if anterior is None:
        return "<tikLRRC:Encadenamiento><tikLRRC:PrimerRegistro>S</tikLRRC:PrimerRegistro></tikLRRC:Encadenamiento>"
    nif, num, fecha, huella = anterior
    return ("<tikLRRC:Encadenamiento><tikLRRC:RegistroAnterior><tik:IDEmisorFactura>%s</tik:IDEmisorFactura>"
            "<tik:NumSerieFactura>%s</tik:NumSerieFactura><tik:FechaExpedicionFactura>%s</tik:FechaExpedicionFactura>"
            "<tik:Huella>%s</tik:Huella></tikLRRC:RegistroAnterior></tikLRRC:Encadenamiento>"
            % (escape(nif), escape(num), escape(fecha), escape(huella)))


# The elements of a record's data in the query's answer, in the order its schema gives them.
ORDEN_DATOS = ["NombreRazonEmisor", "RefExterna", "Subsanacion", "RechazoPrevio", "SinRegistroPrevio", "GeneradoPor",
               "Generador", "TipoFactura", "TipoRectificativa", "FacturasRectificadas", "FacturasSustituidas",
               "ImporteRectificacion", "FechaOperacion", "DescripcionOperacion", "FacturaSimplificadaArt7273",
               "FacturaSinIdentifDestinatarioArt61d", "Macrodato", "EmitidaPorTerceroODestinatario", "Tercero",
               "Destinatarios", "Cupon", "Desglose", "CuotaTotal", "ImporteTotal", "Encadenamiento", "SistemaInformatico",
               "FechaHoraHusoGenRegistro", "NumRegistroAcuerdoFacturacion", "IdAcuerdoSistemaInformatico", "TipoHuella",
               "Huella"]
# Those whose items are elements of the answer's own schema (their items' content is SuministroInformacion's).
LOCALES = {"Destinatarios", "FacturasRectificadas", "FacturasSustituidas"}
PREFIJOS = {SF: "tik", RESPC: "tikLRRC"}


def local(tag):
    return tag.split("}", 1)[1]


def xml_de(e, ns):
    """The element `e` written in namespace `ns`, its content in SuministroInformacion's."""
    nombre = "%s:%s" % (PREFIJOS[ns], local(e.tag))
    hijos = list(e)
    if not hijos:
        return "<%s>%s</%s>" % (nombre, escape((e.text or "").strip()), nombre)
    return "<%s>%s</%s>" % (nombre, "".join(xml_de(h, SF) for h in hijos), nombre)


def xml_local(e):
    nombre = "tikLRRC:" + local(e.tag)
    return "<%s>%s</%s>" % (nombre, "".join(xml_de(h, RESPC) for h in e), nombre)


def datos_xml(v, con_sistema):
    """The record's data as the query gives them: what the record received carried (or what the
    test sowed), its chain, its system when asked for, its time and fingerprint."""
    if "datos" in v:
        return v["datos"].replace("{SISTEMA}", xml_de(v["sistema"], RESPC) if con_sistema and v.get("sistema") is not None else "")
    hijos = {}
    if v.get("elemento") is not None:
        for h in v["elemento"]:
            hijos.setdefault(local(h.tag), h)
    partes = []
    for n in ORDEN_DATOS:
        if n == "Encadenamiento":
            partes.append(encadenamiento_xml(v.get("anterior")))
        elif n == "SistemaInformatico":
            if con_sistema and v.get("sistema") is not None:
                partes.append(xml_de(v["sistema"], RESPC))
        elif n == "FechaHoraHusoGenRegistro":
            partes.append("<tikLRRC:FechaHoraHusoGenRegistro>%s</tikLRRC:FechaHoraHusoGenRegistro>" % v["fechahora"])
        elif n == "Huella":
            partes.append("<tikLRRC:Huella>%s</tikLRRC:Huella>" % v["huella"])
        elif n in hijos:
            partes.append(xml_local(hijos[n]) if n in LOCALES else xml_de(hijos[n], RESPC))
    return "".join(partes)


# What the test sows in what the AEAT holds (<folder>/siembra, one JSON object a line, read as it
# grows): records made elsewhere (another computer of this installation, another installation,
# another issuer), with what the AEAT keeps of each.
sembradas = [0]


def huella_texto(nif, num, fecha, tipo, cuota, importe, previa, fechahora):
    texto = ("IDEmisorFactura=%s&NumSerieFactura=%s&FechaExpedicionFactura=%s&TipoFactura=%s&CuotaTotal=%s"
             "&ImporteTotal=%s&Huella=%s&FechaHoraHusoGenRegistro=%s") % (nif, num, fecha, tipo, cuota, importe, previa,
                                                                           fechahora)
    return hashlib.sha256(texto.encode("utf-8")).hexdigest().upper()


def sistema_sembrado(o):
    """The SistemaInformatico of the record `como` names, with another installation's number when asked."""
    como = o.get("como")
    base = None
    for (n, num, f), v in guardados.items():
        if num == como and v.get("sistema") is not None:
            base = v["sistema"]
            break
    if base is None:
        return None
    s = copy.deepcopy(base)
    if o.get("instalacion"):
        s.find("{%s}NumeroInstalacion" % SF).text = o["instalacion"]
    if o.get("id_sistema"):
        s.find("{%s}IdSistemaInformatico" % SF).text = o["id_sistema"]
    return s


def cadena_de(nif, sistema):
    s = lambda n: (sistema.find("{%s}%s" % (SF, n)).text or "").strip() if sistema is not None else ""
    return cadenas.setdefault((nif, s("NIF"), s("IdSistemaInformatico"), s("NumeroInstalacion")), ([], set()))


def datos_generados(o, num, k, previa_id, huella, fechahora):
    """A record of an ordinary invoice as the program makes it: a text, one recipient, one rate."""
    base = "%d.00" % (100 + k % 900)
    cuota = "%.2f" % (float(base) * 0.21)
    importe = "%.2f" % (float(base) + float(cuota))
    if previa_id is None:
        enc = "<tikLRRC:Encadenamiento><tikLRRC:PrimerRegistro>S</tikLRRC:PrimerRegistro></tikLRRC:Encadenamiento>"
    else:
        enc = encadenamiento_xml(previa_id)
    return ("<tikLRRC:TipoFactura>F1</tikLRRC:TipoFactura>"
            "<tikLRRC:DescripcionOperacion>Venta de tornillería y herrajes de acero inoxidable según el pedido %d del "
            "cliente, con entrega en su almacén de la calle Gran Vía</tikLRRC:DescripcionOperacion>"
            "<tikLRRC:Destinatarios><tikLRRC:IDDestinatario><tik:NombreRazon>CLIENTE ESPAÑOL DE FERRETERÍA E INDUSTRIA "
            "SOCIEDAD LIMITADA</tik:NombreRazon><tik:NIF>A58818501</tik:NIF></tikLRRC:IDDestinatario></tikLRRC:Destinatarios>"
            "<tikLRRC:Desglose><tik:DetalleDesglose><tik:Impuesto>01</tik:Impuesto><tik:ClaveRegimen>01</tik:ClaveRegimen>"
            "<tik:CalificacionOperacion>S1</tik:CalificacionOperacion><tik:TipoImpositivo>21.00</tik:TipoImpositivo>"
            "<tik:BaseImponibleOimporteNoSujeto>%s</tik:BaseImponibleOimporteNoSujeto><tik:CuotaRepercutida>%s"
            "</tik:CuotaRepercutida></tik:DetalleDesglose></tikLRRC:Desglose>"
            "<tikLRRC:CuotaTotal>%s</tikLRRC:CuotaTotal><tikLRRC:ImporteTotal>%s</tikLRRC:ImporteTotal>%s{SISTEMA}"
            "<tikLRRC:FechaHoraHusoGenRegistro>%s</tikLRRC:FechaHoraHusoGenRegistro><tikLRRC:TipoHuella>01"
            "</tikLRRC:TipoHuella><tikLRRC:Huella>%s</tikLRRC:Huella>"
            % (k, base, cuota, cuota, importe, enc, fechahora, huella)), cuota, importe


def siembra():
    """Sows what <folder>/siembra holds past the lines already sown. Each line is a record
    {"nif", "num", "fecha", "estado", "como" (the record whose system it copies), "instalacion",
    "id_sistema", "sin_sistema", "colar" (given in any issuer's query), "tras" (the number it
    chains after)}, or a run of records {"genera": n, "serie", "desde", "fecha", "como", "tras",
    "instalacion"} of ordinary invoices chained one after another, as one computer makes them."""
    lineas = [l for l in lee("siembra").splitlines() if l.strip()]
    for linea in lineas[sembradas[0]:]:
        o = json.loads(linea)
        sistema = None if o.get("sin_sistema") else sistema_sembrado(o)
        nif = o.get("nif") or next(iter(guardados))[0]
        previa = None
        if o.get("tras"):
            for (n, num, f), v in guardados.items():
                if num == o["tras"]:
                    previa = (n, num, f, v["huella"])
        ahora = ahora_madrid().replace(microsecond=0).isoformat()
        cadena, huellas = cadena_de(nif, sistema)
        if "genera" in o:
            for i in range(o["genera"]):
                num = "%s - %d" % (o["serie"], o["desde"] + i)
                fecha = o["fecha"]
                base = "%d.00" % (100 + i % 900)
                cuota = "%.2f" % (float(base) * 0.21)
                importe = "%.2f" % (float(base) + float(cuota))
                huella = huella_texto(nif, num, fecha, "F1", cuota, importe, previa[3] if previa else "", ahora)
                datos, _, _ = datos_generados(o, num, i, previa, huella, ahora)
                guardados[(nif, num, fecha)] = {"huella": huella, "operacion": "Alta", "id_peticion": "S%08d" % i,
                                                "estado": "Correcta", "codigo": "", "texto": "", "nombre": "",
                                                "fechahora": ahora, "sistema": sistema, "datos": datos,
                                                "anterior": previa}
                cadena.append((nif, num, fecha, huella))
                huellas.add(huella)
                previa = (nif, num, fecha, huella)
        else:
            huella = o.get("huella") or hashlib.sha256(linea.encode("utf-8")).hexdigest().upper()
            guardados[(nif, o["num"], o["fecha"])] = {
                "huella": huella, "operacion": "Anulacion" if o.get("estado") == "Anulada" else "Alta",
                "id_peticion": "S0", "estado": o.get("estado", "Correcta"), "codigo": "", "texto": "", "nombre": "",
                "fechahora": ahora, "sistema": sistema, "anterior": previa, "colar": o.get("colar", False),
                "elemento": None}
            # Only a record sown as its chain's next (after "tras") is on the chain; the others are
            # what a faulty answer would give.
            if sistema is not None and previa is not None:
                cadena.append((nif, o["num"], o["fecha"], huella))
                huellas.add(huella)
    sembradas[0] = len(lineas)


def registro_consultado_xml(n, num, fecha, v, con_sistema):
    return ("<tikLRRC:RegistroRespuestaConsultaFactuSistemaFacturacion>%s<tikLRRC:DatosRegistroFacturacion>%s"
            "</tikLRRC:DatosRegistroFacturacion>"
            "<tikLRRC:EstadoRegistro><tikLRRC:TimestampUltimaModificacion>%s</tikLRRC:TimestampUltimaModificacion>"
            "<tikLRRC:EstadoRegistro>%s</tikLRRC:EstadoRegistro>%s</tikLRRC:EstadoRegistro>"
            "</tikLRRC:RegistroRespuestaConsultaFactuSistemaFacturacion>"
            % (id_factura_xml("tikLRRC", n, num, fecha), datos_xml(v, con_sistema), v["fechahora"], v["estado"],
               ("<tikLRRC:CodigoErrorRegistro>%s</tikLRRC:CodigoErrorRegistro><tikLRRC:DescripcionErrorRegistro>%s"
                "</tikLRRC:DescripcionErrorRegistro>" % (v["codigo"], escape(v["texto"][:500]))) if v["codigo"] else ""))


def clave_xml(n, num, fecha):
    return ("<tikLRRC:ClavePaginacion><tik:IDEmisorFactura>%s</tik:IDEmisorFactura><tik:NumSerieFactura>%s"
            "</tik:NumSerieFactura><tik:FechaExpedicionFactura>%s</tik:FechaExpedicionFactura>"
            "</tikLRRC:ClavePaginacion>" % (escape(n), escape(num), fecha))


# The query modes whose pages never end: the page a looping key gives again, and the ever-new
# keys' count.
sin_fin = [0]


def consulta(peticion, modo):
    cab = peticion.find("{%s}Cabecera" % CON)
    nif = t(cab, sf("ObligadoEmision", "NIF"))
    nombre = t(cab, sf("ObligadoEmision", "NombreRazon"))
    filtro = peticion.find("{%s}FiltroConsulta" % CON)
    ejercicio = t(filtro, "{%s}PeriodoImputacion/{%s}Ejercicio" % (CON, SF))
    periodo = t(filtro, "{%s}PeriodoImputacion/{%s}Periodo" % (CON, SF))
    numero = t(filtro, "{%s}NumSerieFactura" % CON)
    rango = t(filtro, "{%s}FechaExpedicionFactura/{%s}RangoFechaExpedicion/{%s}Desde" % (CON, SF, SF))
    con_sistema = t(peticion, "{%s}DatosAdicionalesRespuesta/{%s}MostrarSistemaInformatico" % (CON, CON)) == "S"
    clave = filtro.find("{%s}ClavePaginacion" % CON)
    desde = None
    if clave is not None:
        desde = (t(clave, sf("NumSerieFactura")), t(clave, sf("FechaExpedicionFactura")))
    pagina = int(lee("pagina", "10000") or "10000")
    dia = lambda f: f[6:10] + f[3:5] + f[0:2]
    with bloqueo:
        siembra()
        todos = sorted((k, v) for k, v in guardados.items()
                       if (k[0] == nif or v.get("colar")) and k[2][6:10] == ejercicio and k[2][3:5] == periodo
                       and (not numero or k[1] == numero) and (not rango or dia(k[2]) >= dia(rango)))
    siguiente = ""
    if modo == "sin_fin":
        # Ever-new keys, each page one record more.
        sin_fin[0] += 1
        k = sin_fin[0]
        fecha = "01-%s-%s" % (periodo, ejercicio)
        v = {"huella": hashlib.sha256(b"%d" % k).hexdigest().upper(), "fechahora": ahora_madrid().replace(microsecond=0).isoformat(),
             "estado": "Correcta", "codigo": "", "anterior": None, "elemento": None, "sistema": None}
        todos = [((nif, "Z27 - %d" % k, fecha), v)]
        mas = True
        siguiente = clave_xml(nif, "Z27 - %d" % k, fecha)
    elif modo == "bucle":
        # Every page says there is more, from the same key.
        todos = todos[:pagina]
        mas = True
        siguiente = clave_xml(nif, todos[0][0][1], todos[0][0][2]) if todos else clave_xml(nif, "F1 - 1", "01-%s-%s" % (periodo, ejercicio))
    else:
        if desde:
            todos = [(k, v) for k, v in todos if (k[1], k[2]) > desde]
        mas = len(todos) > pagina
        todos = todos[:pagina]
        if mas and todos:
            (n, num, fecha), _ = todos[-1]
            siguiente = clave_xml(n, num, fecha)
    filas = [registro_consultado_xml(n, num, fecha, v, con_sistema) for (n, num, fecha), v in todos]
    cuerpo = ('<tikLRRC:RespuestaConsultaFactuSistemaFacturacion xmlns:tikLRRC="%s" xmlns:tik="%s">' % (RESPC, SF) +
              cabecera_xml("tikLRRC", nombre, nif, True) +
              "<tikLRRC:PeriodoImputacion><tikLRRC:Ejercicio>%s</tikLRRC:Ejercicio><tikLRRC:Periodo>%s</tikLRRC:Periodo>"
              "</tikLRRC:PeriodoImputacion>" % (ejercicio, periodo) +
              "<tikLRRC:IndicadorPaginacion>%s</tikLRRC:IndicadorPaginacion>" % ("S" if mas else "N") +
              "<tikLRRC:ResultadoConsulta>%s</tikLRRC:ResultadoConsulta>" % ("ConDatos" if filas else "SinDatos") +
              "".join(filas) + siguiente + "</tikLRRC:RespuestaConsultaFactuSistemaFacturacion>")
    return sobre(cuerpo)


def retiene():
    """Holds the answer until <folder>/suelta exists (the bound only ends a hang)."""
    plazo = time.monotonic() + 600
    while not os.path.exists(os.path.join(carpeta, "suelta")) and time.monotonic() < plazo:
        time.sleep(0.01)


PAGINA_401 = (b"<!DOCTYPE html><html><head><title>401 Unauthorized</title></head><body><h1>No autorizado</h1>"
              b"<p>El certificado presentado no es v\xc3\xa1lido para este servicio.</p></body></html>")


class Aeat(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def responde(self, estado, datos, tipo="text/xml; charset=utf-8"):
        self.send_response(estado)
        self.send_header("Content-Type", tipo)
        self.send_header("Content-Length", str(len(datos)))
        self.end_headers()
        self.wfile.write(datos)

    def do_POST(self):
        n = int(self.headers.get("Content-Length", "0"))
        cuerpo = self.rfile.read(n)
        with bloqueo:
            contador[0] += 1
            k = contador[0]
        with open(os.path.join(carpeta, "peticion_%d.xml" % k), "wb") as f:
            f.write(cuerpo)
        with bloqueo:
            huella_cuerpo = hashlib.sha256(cuerpo).hexdigest()
            vistas[huella_cuerpo] = vistas.get(huella_cuerpo, 0) + 1
            repetida = vistas[huella_cuerpo] > REPETICIONES
        if repetida:
            # A resend without end: told, and the server goes away, so that the sender stops.
            problema("petición %d: la misma petición por %d.ª vez, un reenvío sin fin" % (k, vistas[huella_cuerpo]))
            self.close_connection = True
            threading.Thread(target=lambda: (servidor.shutdown(), servidor.server_close()), daemon=True).start()
            return
        if not self.headers.get("Content-Type", "").startswith("text/xml") or "SOAPAction" not in self.headers:
            problema("petición %d sin las cabeceras de SOAP 1.1: %s" % (k, self.headers.get("Content-Type")))
        try:
            raiz = ET.fromstring(cuerpo)
            cuerpo_soap = raiz.find("{%s}Body" % SOAP)
            peticion = list(cuerpo_soap)[0]
        except (ET.ParseError, TypeError, IndexError):
            self.responde(500, fallo("Codigo[4102].El XML no cumple el esquema. Falta informar campo obligatorio.: Body"))
            return
        es_consulta = peticion.tag == "{%s}ConsultaFactuSistemaFacturacion" % CON
        entrada = "offline-ConsultaLR.xsd" if es_consulta else "offline-SuministroLR.xsd"
        error = valida(ET.tostring(peticion), entrada)
        if error:
            problema("petición %d no valida: %s" % (k, error))
            if not es_consulta:
                # Refused whole, its records still take their place in the chain, as refused ones do.
                with bloqueo:
                    for r in registros_de(peticion):
                        if r is not None:
                            juzga_cadena(r)
            self.responde(500, fallo("Codigo[4102].El XML no cumple el esquema. " + error[:300]))
            return
        fuera = set(l.strip() for l in lee("esquema_rechaza").splitlines() if l.strip())
        numeros = {(n.text or "").strip() for i in peticion.iter("{%s}IDFactura" % SF) for n in i
                   if n.tag in ("{%s}NumSerieFactura" % SF, "{%s}NumSerieFacturaAnulada" % SF)}
        if not es_consulta and fuera & numeros:
            with bloqueo:
                for r in registros_de(peticion):
                    if r is not None:
                        juzga_cadena(r)
            self.responde(500, fallo("Codigo[4102].El XML no cumple el esquema. Valor no admitido: NumSerieFactura"))
            return
        if es_consulta:
            m = lee("modo_consulta", "normal")
            if m == "error503":
                self.responde(503, b"<html><body>Servicio no disponible</body></html>", "text/html")
                return
            if m == "html":
                self.responde(200, b"<!DOCTYPE html><html><head><title>Mantenimiento</title></head><body><p>Servicio en "
                                   b"mantenimiento</p></body></html>", "text/html; charset=utf-8")
                return
            if m == "corta":
                self.close_connection = True
                return
            if m == "retenida":
                retiene()
                self.close_connection = True
                return
            if m == "fallo":
                self.responde(500, fallo("Codigo[4134].El servicio de consulta no está activo para este obligado."))
                return
            datos = consulta(peticion, m)
            error = valida(ET.tostring(list(ET.fromstring(datos).find("{%s}Body" % SOAP))[0]), "offline-ConsultaLR.xsd")
            if error:
                problema("respuesta de consulta no valida: " + error)
            self.responde(200, datos)
            return
        m = lee("modo", "acepta")
        if m == "retenida":
            retiene()
            self.close_connection = True
            return
        if m == "fallo4102":
            self.responde(500, fallo("Codigo[4102].El XML no cumple el esquema. Falta informar campo obligatorio.: Cabecera"))
            return
        if m == "fallo4104":
            self.responde(500, fallo("Codigo[4104].Error en la cabecera: el valor del campo NIF del bloque "
                                     "ObligadoEmision no está identificado."))
            return
        if m == "fallo_soap":
            self.responde(500, sobre("<env:Fault><faultcode>env:Server</faultcode><faultstring>Error interno del "
                                     "servidor</faultstring></env:Fault>"))
            return
        if m == "cert401":
            self.responde(401, PAGINA_401, "text/html; charset=utf-8")
            return
        if m == "error503":
            self.responde(503, b"<html><body><h1>503 Service Unavailable</h1></body></html>", "text/html")
            return
        with bloqueo:
            siembra()
            espera_cumplida(peticion, k)
            if m == "ninguna":
                cab = peticion.find("{%s}Cabecera" % LR)
                nif_cab, espera = t(cab, sf("ObligadoEmision", "NIF")), int(lee("espera", "0") or "0")
                datos = sobre('<tikR:RespuestaRegFactuSistemaFacturacion xmlns:tikR="%s" xmlns:tik="%s">' % (RESP, SF) +
                              cabecera_xml("tikR", t(cab, sf("ObligadoEmision", "NombreRazon")), nif_cab) +
                              "<tikR:TiempoEsperaEnvio>%d</tikR:TiempoEsperaEnvio><tikR:EstadoEnvio>Correcto"
                              "</tikR:EstadoEnvio></tikR:RespuestaRegFactuSistemaFacturacion>" % espera)
            else:
                datos, nif_cab, espera = registra(peticion, m)
        # The spelling a real answer used is outside the AEAT's own schema.
        error = m != "errores_a" and valida(ET.tostring(list(ET.fromstring(datos).find("{%s}Body" % SOAP))[0]),
                                             "offline-RespuestaSuministro.xsd")
        if error:
            problema("respuesta no valida: " + error)
        if m == "corta":
            self.close_connection = True
            return
        if m == "guarda_y_retiene":
            retiene()
            self.close_connection = True
            return
        if m == "ilegible":
            self.responde(200, b"<html><body>Mantenimiento</body></html>", "text/html")
            return
        if m == "enorme":
            # An answer past what any answer of the AEAT to a request weighs (17 MB).
            datos = datos.replace(b"<env:Body>", b"<env:Body><!--" + b"x" * (17 * 1024 * 1024) + b"-->", 1)
        if m == "tarde":
            time.sleep(6)
        self.responde(200, datos)
        if m != "tarde":
            # The wait the sender now knows of.
            with bloqueo:
                esperas[nif_cab] = (ahora_madrid(), espera)


servidor = servidor_tls.servidor(Aeat, cert, clave, ca)
print(servidor.server_address[1], flush=True)
servidor.serve_forever()
