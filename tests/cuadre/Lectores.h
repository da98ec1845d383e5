#pragma once

// Readers of the files the corpus writes, none of them the program's own: amounts read back from
// their text to whole cents, XML parsed with Qt's stream reader into a small tree, the schemas
// checked by xmllint over many files in one run, workbooks by python3-openpyxl and dBASE tables
// by python3-dbfread.

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tarnex::pruebas::cuadre {

// An amount as text, in whole cents: `decimal` is its decimal mark ("," for the paper, "." for
// XML); a thousands mark of the other kind is skipped. Nothing when it is no number or carries a
// digit past the cent that is not 0.
std::optional<qint64> centimos_de(const QString& texto, QChar decimal);
// The same to `decimales` places (a file's line amounts may carry eight).
std::optional<qint64> unidades_de(const QString& texto, QChar decimal, int decimales);
// A rate as text ("21", "5,2", "5.20"), in hundredths of a percent.
std::optional<qint64> centesimas_de(const QString& texto, QChar decimal);
// A number read back by a reader (a JSON double) in cents, when it is one to the cent.
std::optional<qint64> centimos_de_numero(double v);

// One element of an XML file: its local name, its own text and its children in order.
struct Nodo {
    QString nombre;
    QString texto;
    std::vector<std::unique_ptr<Nodo>> hijos;

    // The first child of that name, or nullptr.
    const Nodo* hijo(const QString& n) const;
    // The first element down a path of local names ("Invoices/Invoice/InvoiceTotals").
    const Nodo* en(const QString& ruta) const;
    // Every element down the path, each step's repeated elements included.
    std::vector<const Nodo*> todos(const QString& ruta) const;
    // The text at a path, empty when the element is missing.
    QString valor(const QString& ruta) const;
};
// The document element of a file's bytes; nullptr with the reason in `error` when it is no XML.
std::unique_ptr<Nodo> lee_xml(const QByteArray& bytes, QString* error = nullptr);

// xmllint --nonet --noout --schema over every file in one or a few runs: the files it refused,
// each with its messages.
std::map<QString, QString> rechazados_por_esquema(const QString& esquema, const QStringList& ficheros);

// Every row of a workbook's first sheet, as openpyxl reads it.
QJsonArray lee_xlsx(const QString& fichero, QString* error);
// Every record of a dBASE table, as dbfread reads it (column -> value).
QJsonArray lee_dbf(const QString& fichero, QString* error);

}  // namespace tarnex::pruebas::cuadre
