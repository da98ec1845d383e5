#pragma once

// How the bulk-modification window computes one record's new value: the chosen change, the
// components or margin rule in its place, rounding to the main currency and the commercial
// price, with the texts shown before and after. Plain C++, without the window.

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace tarnex {

class BaseDatos;

enum class OpcionCambio { AumentaPorcentaje, AumentaFijo, DisminuyePorcentaje, DisminuyeFijo, EstableceFijo, Funcion };

struct ReglasModificar {
    OpcionCambio opcion = OpcionCambio::AumentaPorcentaje;
    QString valor;            // the typed text of the chosen option's box
    QString campo_funcion;    // Funcion: the other field of the record
    QString operador = QStringLiteral("+");
    qint32 modelo = 0;        // 9002 components, 9005 margin (with `ajustar`)
    bool ajustar = false;
    bool redondear = false;
    bool comercial = false;
    QString tramo = QStringLiteral("1,00");
    QString terminacion = QStringLiteral("0,99");
    bool alza = true;
};

// A field name ending in " con IVA" stands for its base field plus the article's tax.
bool es_campo_con_iva(const QString& campo);
QString campo_sin_iva(const QString& campo);

// A typed number as the program writes them ("1.234,5", blanks around allowed); nothing for
// text that is not one, never a silent 0.
std::optional<double> numero_escrito(const QString& texto);

// Decimals of the main currency (MonedaPrincipal).
int decimales_moneda_principal();

// Brings a value to the currency's decimals as a commercial price: a multiple of the step taken
// downwards or upwards, less (1 - ending), in the currency's smallest unit (1 with no decimals).
// Values not above the step, or a step of 0 or less, are only rounded.
double precio_comercial(double valor, double tramo, double terminacion, bool alza, int decimales);

struct ResultadoRegla {
    bool calculado = false;   // false: nothing is stored and the after text is empty
    QString campo;            // the column stored (the base field of a with-tax pseudo-field)
    QVariant guardar;         // value for that column
    QString antes, despues;   // texts shown
};

// One record of `tabla` (its columns by name in `fila`): the value `campo` gets. With `simular`
// the after text is the new value itself; otherwise what the stored value reads back as.
ResultadoRegla aplica_reglas(BaseDatos& bd, const QString& tabla, const QString& campo, const QVariantMap& fila,
                             const ReglasModificar& r, bool simular);

}  // namespace tarnex
