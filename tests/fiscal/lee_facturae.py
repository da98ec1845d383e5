#!/usr/bin/env python3
"""Reads a Facturae 3.2.2 file as its receiver would and checks that it adds up, in exact decimals.

    lee_facturae.py FILE          prints one line per sum that does not hold; exit 1 if any
    lee_facturae.py --json FILE   prints {"errores": [...], "cifras": {...}} (always exit 0)

The checks are the format's own definitions: each line's TotalCost - discounts + charges =
GrossAmount; the lines add up to TotalGrossAmount; the general discounts and charges to their
totals; TotalGrossAmountBeforeTaxes = gross - discounts + charges; the taxes and surcharges of the
summary to TotalTaxOutputs; the withheld taxes to TotalTaxesWithheld; InvoiceTotal = before taxes +
taxes - withheld; the amounts due and the batch's totals equal to InvoiceTotal.
"""
import json
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal


def hijos(nodo, nombre):
    return [n for n in nodo if n.tag.split('}')[-1] == nombre] if nodo is not None else []


def hijo(nodo, nombre):
    h = hijos(nodo, nombre)
    return h[0] if h else None


def ruta(nodo, camino):
    for parte in camino.split('/'):
        nodo = hijo(nodo, parte)
        if nodo is None:
            return None
    return nodo


def cifra(nodo, camino=None, defecto=None):
    n = ruta(nodo, camino) if camino else nodo
    if n is None or n.text is None or not n.text.strip():
        if defecto is not None:
            return defecto
        raise ValueError('falta %s' % camino)
    return Decimal(n.text.strip())


def lee(fichero):
    raiz = ET.parse(fichero).getroot()
    errores = []

    def igual(a, b, que):
        if a != b:
            errores.append('%s: %s != %s' % (que, a, b))

    factura = ruta(raiz, 'Invoices/Invoice')
    tot = hijo(factura, 'InvoiceTotals')
    cero = Decimal(0)

    suma_lineas = cero
    lineas = []
    for i, l in enumerate(hijos(hijo(factura, 'Items'), 'InvoiceLine'), 1):
        coste = cifra(l, 'TotalCost')
        dtos = sum((cifra(d, 'DiscountAmount') for d in hijos(hijo(l, 'DiscountsAndRebates'), 'Discount')), cero)
        cargos = sum((cifra(c, 'ChargeAmount') for c in hijos(hijo(l, 'Charges'), 'Charge')), cero)
        bruto = cifra(l, 'GrossAmount')
        igual(coste - dtos + cargos, bruto, 'line %d TotalCost - DiscountAmount + ChargeAmount vs GrossAmount' % i)
        suma_lineas += bruto
        impuestos = [(str(cifra(t, 'TaxRate')), str(cifra(t, 'TaxableBase/TotalAmount')), str(cifra(t, 'TaxAmount/TotalAmount')))
                     for t in hijos(hijo(l, 'TaxesOutputs'), 'Tax')]
        lineas.append({'coste': str(coste), 'descuento': str(dtos), 'bruto': str(bruto), 'impuestos': impuestos})

    bruto = cifra(tot, 'TotalGrossAmount')
    igual(suma_lineas, bruto, 'sum of the lines vs TotalGrossAmount')
    dtos = sum((cifra(d, 'DiscountAmount') for d in hijos(hijo(tot, 'GeneralDiscounts'), 'Discount')), cero)
    cargos = sum((cifra(c, 'ChargeAmount') for c in hijos(hijo(tot, 'GeneralSurcharges'), 'Charge')), cero)
    igual(dtos, cifra(tot, 'TotalGeneralDiscounts', cero), 'general discounts vs TotalGeneralDiscounts')
    igual(cargos, cifra(tot, 'TotalGeneralSurcharges', cero), 'general charges vs TotalGeneralSurcharges')
    antes = cifra(tot, 'TotalGrossAmountBeforeTaxes')
    igual(bruto - dtos + cargos, antes, 'gross - discounts + charges vs TotalGrossAmountBeforeTaxes')

    tramos = []
    suma_impuestos = cero
    for t in hijos(hijo(factura, 'TaxesOutputs'), 'Tax'):
        base = cifra(t, 'TaxableBase/TotalAmount')
        cuota = cifra(t, 'TaxAmount/TotalAmount')
        re = cifra(t, 'EquivalenceSurchargeAmount/TotalAmount', cero)
        suma_impuestos += cuota + re
        tramos.append({'tipo': str(cifra(t, 'TaxRate')), 'base': str(base), 'cuota': str(cuota),
                       'tipo_re': str(cifra(t, 'EquivalenceSurcharge', cero)), 'cuota_re': str(re)})
    impuestos = cifra(tot, 'TotalTaxOutputs')
    igual(suma_impuestos, impuestos, 'taxes and surcharges of the summary vs TotalTaxOutputs')
    retenido = sum((cifra(t, 'TaxAmount/TotalAmount') for t in hijos(hijo(factura, 'TaxesWithheld'), 'Tax')), cero)
    igual(retenido, cifra(tot, 'TotalTaxesWithheld', cero), 'withheld taxes vs TotalTaxesWithheld')
    total = cifra(tot, 'InvoiceTotal')
    igual(antes + impuestos - retenido, total, 'before taxes + taxes - withheld vs InvoiceTotal')
    igual(cifra(tot, 'TotalOutstandingAmount'), total, 'TotalOutstandingAmount vs InvoiceTotal')
    igual(cifra(tot, 'TotalExecutableAmount'), total, 'TotalExecutableAmount vs InvoiceTotal')
    lote = ruta(raiz, 'FileHeader/Batch')
    for e in ('TotalInvoicesAmount', 'TotalOutstandingAmount', 'TotalExecutableAmount'):
        igual(cifra(lote, e + '/TotalAmount'), total, 'batch %s vs InvoiceTotal' % e)

    cifras = {'total': str(total), 'antes': str(antes), 'bruto': str(bruto), 'descuentos': str(dtos),
              'cargos': str(cargos), 'impuestos': str(impuestos), 'retenido': str(retenido),
              'tramos': tramos, 'lineas': lineas}
    return errores, cifras


def main():
    args = sys.argv[1:]
    como_json = bool(args) and args[0] == '--json'
    if como_json:
        args = args[1:]
    try:
        errores, cifras = lee(args[0])
    except Exception as e:  # a file the reader cannot take is a fault of the file
        errores, cifras = ['unreadable: %s' % e], {}
    if como_json:
        print(json.dumps({'errores': errores, 'cifras': cifras}))
        return 0
    for e in errores:
        print(e)
    return 1 if errores else 0


if __name__ == '__main__':
    sys.exit(main())
