#include "core/text/FechasHoras.h"

#include "core/text/Formato.h"

#include <cmath>

namespace tarnex {

namespace {

// The date of a text as typed; day 0 for a time alone, null for the empty text.
QDate fecha_de_texto(const QString& texto) {
    if (texto.isEmpty()) return {};
    const QDate f = a_fecha(texto);
    return f.isValid() ? f : fecha_base();
}

QString fecha_con_patron(const QString& texto, QStringView patron) {
    const QDate f = fecha_de_texto(texto);
    return f.isValid() ? f.toString(patron) : QString();
}

bool solo_digitos(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

bool es_bisiesto(qint16 anio) {
    return QDate::isLeapYear(anio);
}

// clang-format off
qint16 dias_mes(qint16 mes, qint16 anio) {
    switch (mes) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
        case 2: return es_bisiesto(anio) ? 29 : 28;
        default: return 30;
    }
}
// clang-format on

QDate fecha_sql(const QString& texto) {
    return fecha_de_texto(texto);
}

QString fecha_mmddaaaa(const QString& texto) {
    return fecha_con_patron(texto, u"MM/dd/yyyy");
}

QString fecha_ddmmaaaa(const QString& texto) {
    return fecha_con_patron(texto, u"dd/MM/yyyy");
}

QString hora_corta(const QTime& hora) {
    return hora.isValid() ? hora.toString(u"HH:mm") : QString();
}

QString hora_larga(const QTime& hora) {
    return hora.isValid() ? hora.toString(u"HH:mm:ss") : QString();
}

CampoRevisado revisa_fecha(const QString& texto) {
    if (texto.isEmpty()) return {};
    auto f = lee_fecha_hora(texto);
    // Digits typed without separators: ddmmyy or ddmmyyyy.
    if (!f && texto.size() > 5)
        f = lee_fecha_hora(texto.left(2) + u'-' + texto.mid(2, 2) + u'-' + texto.mid(4));
    // A time alone is no date for a date field.
    if (!f || !f->fecha.isValid()) return {texto, false};
    return {formatea(f->fecha), true};
}

CampoRevisado revisa_hora(const QString& texto) {
    if (texto.isEmpty()) return {};
    const auto f = lee_fecha_hora(texto);
    if (!f) return {texto, false};
    return {hora_corta(f->hora.isValid() ? f->hora : QTime(0, 0)), true};
}

CampoRevisado revisa_hora_tecleada(const QString& texto, bool corta) {
    if (texto.isEmpty()) return {};
    QString t = texto;
    t.remove(u':');
    if (solo_digitos(t)) {
        // As a number with at least four digits: "930" -> "0930", "00930" -> "0930".
        qsizetype ceros = 0;
        while (ceros < t.size() - 1 && t[ceros] == u'0') ++ceros;
        t.remove(0, ceros);
        if (t.size() < 4) t.prepend(QString(4 - t.size(), u'0'));
    } else if (const auto n = lee_numero(t);
               n && *n == std::trunc(*n) && std::fabs(*n) < 1e15) {
        // Any other whole number as the user writes numbers: "9.30" and "930 " are 930 too.
        t = formatea(static_cast<qint64>(*n), std::nullopt, 4);
    }
    t = t.left(2) + u':' + t.right(2);
    const auto f = lee_fecha_hora(t);
    if (!f || !f->hora.isValid() || f->fecha.isValid()) return {t, false};
    return {corta ? hora_corta(f->hora) : hora_larga(f->hora), true};
}

}  // namespace tarnex
