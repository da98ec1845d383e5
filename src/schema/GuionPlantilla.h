#pragma once

// A database file written out as SQL that makes it again, and the scripts of the files the program
// writes for itself ("ACT3213.sql", "ACT340.sql", "MODELO.sql") that the build made by running
// this program's base tables, chain and default formats (tools/genera_plantillas.cpp), carried as
// a resource by the program's registration. Writing the template from its script costs one pass
// of SQLite over its statements where the chain costs hundreds of changes of definitions; a
// program whose chain or formats differ from the ones the scripts were made with (a step added or
// taken away, a format of another version) writes the files itself, as before.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace tarnex {

class BaseDatos;

// One statement of a script: a whole text, or the head of an INSERT ("INSERT INTO t(a,b) VALUES")
// with the values of its row, each an SQL literal or an expression of the script's parameters.
struct SentenciaGuion {
    QString texto;
    QStringList valores;
};

// What a file holds, in an order that makes it again in an empty file: its page settings, every
// table and its rows (rowids kept), the search indexes with the rows of their own tables, the
// counters' sequences, then indexes, triggers and views in the order they were made, and its
// user_version.
std::vector<SentenciaGuion> vuelca_base_datos(BaseDatos& bd);
// The text of a script (UTF-8): the statements in order, the rows of a table in INSERTs of
// many rows.
QByteArray texto_guion(const std::vector<SentenciaGuion>& sentencias);

// What the files are made of now: the base tables' version, the default formats registered (name
// and version) and every step's number, name, key and policy, in order. A script carries the one
// it was made with on its first line.
QByteArray huella_cadena();
// `guion` with the first line that carries `huella`.
QByteArray con_huella(const QByteArray& guion, const QByteArray& huella);

// The script the build made for `fichero` ("MODELO.MDB"), without its first line, when the
// program carries one made with the chain and formats it has now; empty otherwise, and while
// they are off.
QByteArray guion_embebido(const QString& fichero);
// Off: every file is written by its chain as if no script were carried (tests, the build's tool).
void usa_guiones_embebidos(bool si);

// The values of a script that depend on the day it is run: today's date (":hoy", as the register
// of the chain stores it) and its year in two digits (":aa", the default issued series).
QVariantMap parametros_guion();

}  // namespace tarnex
