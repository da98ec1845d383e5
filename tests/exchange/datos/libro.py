#!/usr/bin/python3
# Writes the workbooks of the spreadsheet import tests.
#   libro.py normal DESTINO.xlsx|DESTINO.xls   two sheets, the same rows in either format
#   libro.py filas DESTINO.xlsx                a sheet whose last row is row 2,000,000
#   libro.py bomba DESTINO.xlsx                a shared-strings part of 300 MB of blanks
#   libro.py celdas DESTINO.xlsx               a written-out sheet: numbers half-way at fifteen
#                                              digits, escaped text, a place written twice
#   libro.py lejanas DESTINO.xlsx              about 2 KB: cells at XFD1, in 5,000 rows at
#                                              column XFD, and at A1048576
#   libro.py vacios DESTINO.xlsx               under 400 KB: 50 million empty shared strings
#   libro.py amplia DESTINO.xlsx               160,000 rows of 10 numbers
#   libro.py dispersa DESTINO.xlsx             rows of different lengths, with gaps, out of
#                                              order and one row given twice
#   libro.py codigos DESTINO.xlsx CODIGO...    a sheet of clients, one a code, each code a text
#                                              cell and each name "Cliente " and its place
#   libro.py formulas DESTINO.xlsx             clients whose code or discount is a formula with
#                                              no value kept (openpyxl computes none)
#   libro.py rangos DESTINO.xlsx               clients' discounts and risks in and out of their
#                                              fields' ranges, and a row with no code
import datetime
import sys
import zipfile

FILAS = [
    ["Codigo", "Nombre", "CP", "Alta", "Riesgo", "Activo"],
    [12, "x" * 60, "abc", datetime.date(2026, 3, 5), 1.5, True],
    [13, "Luis", 28001, datetime.date(2025, 12, 31), 2000, False],
]


def xlsx(destino):
    import openpyxl
    libro = openpyxl.Workbook()
    hoja = libro.active
    hoja.title = "Clientes"
    for fila in FILAS:
        hoja.append(fila)
    hoja.cell(row=2, column=4).number_format = "dd/mm/yyyy"
    hoja.cell(row=3, column=4).number_format = "dd/mm/yyyy"
    libro.create_sheet("Otra").append(["A"])
    libro.save(destino)


def xls(destino):
    import xlwt
    libro = xlwt.Workbook()
    hoja = libro.add_sheet("Clientes")
    fecha = xlwt.easyxf(num_format_str="dd/mm/yyyy")
    for i, fila in enumerate(FILAS):
        for j, v in enumerate(fila):
            if isinstance(v, datetime.date):
                hoja.write(i, j, v, fecha)
            else:
                hoja.write(i, j, v)
    libro.add_sheet("Otra").write(0, 0, "A")
    libro.save(destino)


def reescribe(destino, parte, contenido):
    # The normal workbook with one part replaced.
    xlsx(destino + ".tmp")
    with zipfile.ZipFile(destino + ".tmp") as o, zipfile.ZipFile(destino, "w", zipfile.ZIP_DEFLATED) as d:
        for item in o.infolist():
            if item.filename != parte:
                d.writestr(item, o.read(item.filename))
        with d.open(parte, "w", force_zip64=True) as f:
            contenido(f)
    import os
    os.remove(destino + ".tmp")


modo, destino = sys.argv[1], sys.argv[2]
if modo == "codigos":
    import openpyxl
    libro = openpyxl.Workbook()
    hoja = libro.active
    hoja.title = "Clientes"
    hoja.append(["Codigo", "Nombre"])
    for i, codigo in enumerate(sys.argv[3:], 1):
        hoja.append([codigo, "Cliente %d" % i])
    libro.save(destino)
elif modo in ("formulas", "rangos"):
    import openpyxl
    libro = openpyxl.Workbook()
    hoja = libro.active
    hoja.title = "Clientes"
    if modo == "formulas":
        filas = [["Codigo", "Nombre", "Descuento"], [31, "Uno", 5], ["=30+2", "Dos", 5], [33, "Tres", "=2*3"]]
    else:
        filas = [["Codigo", "Nombre", "Descuento", "Riesgo"],
                 [41, "Uno", 1e308, 0], [42, "Dos", 150, 0], [43, "Tres", -5, 0], [44, "Cuatro", "12,5%", 0],
                 [45, "Cinco", "abc", 0], [46, "Seis", 12.5, 1e308], [None, "Sin codigo", 5, 0],
                 [47, "Siete", 100, 0]]
    for fila in filas:
        hoja.append(fila)
    libro.save(destino)
elif modo == "normal":
    (xls if destino.endswith(".xls") else xlsx)(destino)
elif modo == "filas":
    def hoja(f):
        f.write(b'<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                b'<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>Codigo</t></is></c></row>'
                b'<row r="2000000"><c r="A2000000"><v>1</v></c></row></sheetData></worksheet>')
    reescribe(destino, "xl/worksheets/sheet1.xml", hoja)
elif modo == "bomba":
    def compartidos(f):
        f.write(b'<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>')
        bloque = b" " * (1 << 20)
        for _ in range(300):
            f.write(bloque)
        f.write(b"</t></si></sst>")
    reescribe(destino, "xl/sharedStrings.xml", compartidos)
elif modo == "celdas":
    def hoja(f):
        f.write(b'<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                b'<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="A1"><v>7</v></c>'
                b'<c r="B1"><v>354.9888916015625</v></c><c r="C1"><v>1e-7</v></c><c r="D1"><v>0.1</v></c>'
                b'<c r="E1" t="inlineStr"><is><r><t>a&amp;b</t></r><r><t xml:space="preserve"> c</t></r></is></c>'
                b'<c r="F1"><v>7</v></c><c r="F1" t="s"><v>1</v></c><c r="G1" t="s"><v>5</v></c></row>'
                b'</sheetData></worksheet>')
    reescribe(destino, "xl/worksheets/sheet1.xml", hoja)
    with zipfile.ZipFile(destino, "a", zipfile.ZIP_DEFLATED) as d:
        d.writestr("xl/sharedStrings.xml",
                   '<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                   '<si><t>cero</t></si><si><r><t>u</t></r><r><t>no</t></r><rPh><t>x</t></rPh></si></sst>')
elif modo == "amplia":
    def hoja(f):
        f.write(b'<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                b'<sheetData>')
        fila = b"<row>" + b"".join(b"<c><v>%d</v></c>" % i for i in range(10)) + b"</row>"
        for _ in range(160):
            f.write(fila * 1000)
        f.write(b"</sheetData></worksheet>")
    reescribe(destino, "xl/worksheets/sheet1.xml", hoja)
elif modo == "dispersa":
    def hoja(f):
        f.write(b'<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                b'<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>a</t></is></c>'
                b'<c r="B1" t="inlineStr"><is><t>b</t></is></c><c r="C1" t="inlineStr"><is><t>c</t></is></c></row>'
                b'<row r="5"><c r="B5"><v>2</v></c></row><row r="3"><c r="A3"><v>1</v></c></row>'
                b'<row r="4"><c r="D4"/></row><row r="5"><c r="A5"><v>9</v></c></row></sheetData></worksheet>')
    reescribe(destino, "xl/worksheets/sheet1.xml", hoja)
elif modo in ("lejanas", "vacios"):
    # Written part by part, with nothing but what a reader needs, so that the file stays small.
    NS = b'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    partes = {
        "[Content_Types].xml":
            b'<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            b'<Default Extension="xml" ContentType="application/xml"/></Types>',
        "xl/workbook.xml":
            b'<?xml version="1.0"?><workbook ' + NS + b' xmlns:r="http://schemas.openxmlformats.org/'
            b'officeDocument/2006/relationships"><sheets><sheet name="Clientes" sheetId="1" r:id="rId1"/>'
            b'</sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            b'<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
            b'relationships"><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>',
    }
    with zipfile.ZipFile(destino, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as d:
        for nombre, contenido in partes.items():
            d.writestr(nombre, contenido)
        if modo == "lejanas":
            filas = (b'<row r="1"><c r="XFD1"><v>1</v></c></row>' + b'<row><c r="XFD2"><v>1</v></c></row>' * 5000 +
                     b'<row r="1048576"><c r="A1048576"><v>1</v></c></row>')
        else:
            filas = b'<row r="1"><c r="A1" t="s"><v>0</v></c></row>'
        d.writestr("xl/worksheets/sheet1.xml",
                   b'<?xml version="1.0"?><worksheet ' + NS + b'><sheetData>' + filas + b'</sheetData></worksheet>')
        if modo == "vacios":
            with d.open("xl/sharedStrings.xml", "w") as f:
                f.write(b'<?xml version="1.0"?><sst ' + NS + b'>')
                bloque = b"<si/>" * 1000000
                for _ in range(50):
                    f.write(bloque)
                f.write(b"</sst>")
