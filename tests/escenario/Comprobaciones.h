#pragma once

// The whole company checked after every step of the year, one table of checks: each names what
// it checks and gives one line per fault found. Amounts are recomputed from the stored rows by the
// totals rules, seals by the seal's own text, never read from the routines that wrote them.

#include "Conductor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace tarnex::escenario {

// What the checks see besides the company file.
struct Contexto {
    Conductor* c = nullptr;
    // The messages the agency received, in order (empty function: TicketBAI off).
    std::function<QList<QByteArray>()> agencia;
    // The schema a SEPA file must validate against.
    QString esquema_sepa;
    // Files written so far (checked once, when new).
    std::vector<FicheroRemesa> remesas;
    std::size_t remesas_vistas = 0;
    std::set<QString> ids_sepa;
    // Journal files of the accounting export, with the invoice numbers they cover.
    struct Diario {
        QString ruta;
        qint32 desde = 0, hasta = 0;
    };
    std::vector<Diario> diarios;
    std::size_t diarios_vistos = 0;
    // Workbooks of the spreadsheet links, with the days they cover.
    struct Hoja {
        enum class Tipo { Apuntes, IvaRepercutido, IvaSoportado } tipo = Tipo::Apuntes;
        QString ruta;
        QDate desde, hasta;
    };
    std::vector<Hoja> hojas;
    std::size_t hojas_vistas = 0;
    // The VAT book report as the program listed it (Conductor::libro_iva), checked once, when set.
    Filas libro_iva;
    QDate libro_desde, libro_hasta;
    // Form 347 as the program listed it, with its year (checked once, when set).
    std::vector<Fila347> listado_347;
    int anio_347 = 0;
    // VERI*FACTU (empty function: off): what the test AEAT received, as it keeps it (each record's
    // line "<NumSerieFactura>|<operation>|<fingerprint>|<state>|<Incidencia>", and every request's body).
    struct Aeat {
        QStringList recibidos;
        QList<QByteArray> peticiones;
    };
    std::function<Aeat()> aeat;
    bool aeat_pre = true;   // the QR names the AEAT's pre-production host
    // The company files of the years before the open company's, oldest first (whole paths): their
    // VERI*FACTU records come before the open company's on its chain, their documents' movements
    // before its stock, their invoices are those of the dues it carried.
    QStringList empresas_anteriores;
    // The company files of the years after it (the new year's company, while the old one is open
    // again): their records come after the open company's.
    QStringList empresas_posteriores;
    // Stored records already found within the schema (digests of their XML).
    std::set<QByteArray> registros_validados;
};

struct Comprobacion {
    const char* nombre;
    std::function<QStringList(Contexto&)> ejecuta;
};

// Every check, in the order they run.
const std::vector<Comprobacion>& comprobaciones();

// Runs them all: "check: fault" for each fault found.
QStringList comprueba_todo(Contexto& ctx);

// The total of a stored document recomputed from its rows by the totals rules (gross rounded to
// the currency, discounts, prompt-payment, per-rate tax, withholding).
// With `menos_retencion` false, the whole consideration before withholding (what form 347
// declares).
double total_recalculado(Conductor& c, const QString& tipo, qint32 numero, bool menos_retencion = true);

// An amount of the checker's own arithmetic: a decimal kept exactly to ten places in a 128-bit
// whole number, so that its sums and products are those of the decimal values at any size and a
// tie is a tie. A value read as a double is taken as the decimal of its fifteen significant
// digits, which is the decimal that was stored.
class Decimal {
public:
    Decimal() = default;
    static Decimal de(double v);
    static Decimal entero(long long v) { return Decimal(static_cast<__int128>(v) * Escala); }
    double a_double() const;
    // Half away from zero to `decimales` places (at most ten).
    Decimal redondeado(int decimales) const;
    Decimal operator+(Decimal o) const { return Decimal(v_ + o.v_); }
    Decimal operator-(Decimal o) const { return Decimal(v_ - o.v_); }
    Decimal operator-() const { return Decimal(-v_); }
    Decimal& operator+=(Decimal o) { v_ += o.v_; return *this; }
    Decimal& operator-=(Decimal o) { v_ -= o.v_; return *this; }
    // Products and quotients rounded half away from zero at the tenth place.
    Decimal operator*(Decimal o) const;
    Decimal operator/(Decimal o) const;
    bool operator==(const Decimal&) const = default;
    bool es_cero() const { return v_ == 0; }

private:
    static constexpr long long Escala = 10000000000LL;
    explicit Decimal(__int128 v) : v_(v) {}
    __int128 v_ = 0;
};

// Half away from zero on the decimal value (the value taken as a `Decimal`).
double redondea_decimal(double valor, int decimales);

// The seal text's value of one stored column: Null nothing, Yes/No "Verdadero"/"Falso", dates
// "dd/mm/yyyy" (with the time when kept), whole numbers in digits, other numbers the shortest
// text with ",".
QString texto_sello(const QVariant& valor, const QString& tipo_declarado);

}  // namespace tarnex::escenario
