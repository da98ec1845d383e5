#pragma once

// What the benchmarks share: a company made from the template in a temporary program folder.

#include "core/data/BaseDatos.h"

#include <QTemporaryDir>
#include <initializer_list>
#include <memory>

namespace tarnex::medida {

// The program folder of the run, removed at exit.
QTemporaryDir& carpeta();

// Writes the template company as "01.MDB" in carpeta(), keeps the settings inside it and opens the
// file as the current company; null when the template could not be written.
std::shared_ptr<BaseDatos> abre_empresa_plantilla();

// The whole run of a benchmark program over abre_empresa_plantilla(): the application object,
// numbers written as the files write them, every benchmark run, the company closed. 1 when the
// template could not be written.
int ejecuta_sobre_plantilla(int argc, char** argv);

// A users database in carpeta() with `usuario` holding the rights `derechos`, made the current user.
void usuario_con_derechos(const QString& usuario, std::initializer_list<const char*> derechos);

// Suppliers 1 to `n`, named "Proveedor " + code: the suppliers window that a master's opening is
// measured beside.
void inserta_proveedores(BaseDatos& bd, int n);

// Delivery notes 1 to `n` with a kilobyte of random letters as remarks each (190,000 make a file
// of about 200 MB), in one transaction: a large company for the file-level benchmarks.
void inserta_albaranes_con_observaciones(BaseDatos& bd, int n, quint32 semilla);

// Sales invoices 1 to `n` of client 1, dated 15-03-2024, each of five lines at 21, 10 and 4 %
// (the caller's transaction holds them).
void inserta_facturas_cinco_lineas(BaseDatos& bd, int n);

// Sales invoices 1 to `facturas`, each of two lines, spread over clients 1 to `con_facturas` and
// dated over three years from 01-01-2022, for the listings' calculated columns (the caller's
// transaction holds them).
void inserta_facturas_clientes(BaseDatos& bd, int facturas, int con_facturas);

// The head of a statement that numbers its rows 1 to `n` in "s"(n): SQLite makes a large set-up
// itself ("...INSERT INTO [T] SELECT n, ... FROM s").
QString serie(int n);

// True when TARNEX_BENCH_GRANDE is set: the long benchmarks then run at their full size (a company
// of about 200 MB); by default they run small enough for three repetitions in a few minutes.
bool tamano_grande();

// True when TARNEX_BENCH_PRUEBA is set: the suite runs every benchmark once to see that it gives
// its figures, and the long ones then work on a company of a few seconds' size.
bool tamano_prueba();
// `n`, or `prueba` under the suite's run.
int a_escala(int n, int prueba);

// Euros with two decimals in every kind of amount.
void moneda_euros();

// The main of a benchmark that opens windows: an offscreen application around the run, the
// company closed before the application goes.
int ejecuta_con_ventanas(int argc, char** argv);

}  // namespace tarnex::medida
