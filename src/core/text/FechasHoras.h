#pragma once

#include <QDate>
#include <QString>
#include <QTime>


namespace tarnex {

// Leap years of the Gregorian calendar (1900 and 2100 are not).
bool es_bisiesto(qint16 anio);
// Days of a month; 30 for a month number outside 1 to 12.
qint16 dias_mes(qint16 mes, qint16 anio);

// The date of a date text, to be bound as a parameter of the SQL that compares a date field
// (`... [Fecha] BETWEEN ? AND ?`): SQL text never carries the date itself. The empty text gives a
// null date; text that is not a date throws ErrorTarnex 13.
QDate fecha_sql(const QString& texto);
// A date text rewritten "mm/dd/yyyy" / "dd/mm/yyyy" for spreadsheet exports; "" for "".
QString fecha_mmddaaaa(const QString& texto);
QString fecha_ddmmaaaa(const QString& texto);

// Times as the program shows them: short "hh:mm", long "hh:mm:ss".
QString hora_corta(const QTime& hora);
QString hora_larga(const QTime& hora);

// What a date or time field holds once checked: the text to leave in the field and whether it
// was accepted. An empty field is always accepted and stays empty.
struct CampoRevisado {
    QString texto;
    bool valido = true;
};
// Date field: 050324 and 05032024 are read as 05-03-24 and 05-03-2024; an accepted date is
// rewritten "dd-mm-yyyy"; a refused text is left as typed.
CampoRevisado revisa_fecha(const QString& texto);
// Time field: a time (or date) is rewritten as a short time.
CampoRevisado revisa_hora(const QString& texto);
// Time typed with or without ":": 930 -> 09:30, 7 -> 00:07, then short or long time. A refused
// text is left in its "hh:mm" form (2560 -> 25:60).
CampoRevisado revisa_hora_tecleada(const QString& texto, bool corta);


}  // namespace tarnex
