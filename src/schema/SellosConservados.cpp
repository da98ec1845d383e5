#include "schema/SellosConservados.h"

#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/data/SelloFila.h"
#include "schema/PasosFiscales.h"

#include <QHash>

#include <limits>
#include <vector>

namespace tarnex {

namespace {

// Documents per read.
constexpr int Bloque = 2000;

QString cabecera_de(const QString& tipo) { return QStringLiteral("Cabecera ") + tipo; }
QString lineas_de(const QString& tipo) { return QStringLiteral("Lineas ") + tipo; }

}  // namespace

void recorre_sellos(BaseDatos& bd, const QString& tipo, const std::function<void(const FilaSellada&)>& fila) {
    if (!bd.existe_tabla(cabecera_de(tipo)) || !bd.existe_tabla(lineas_de(tipo))) return;
    const QString cab = cita_identificador(cabecera_de(tipo));
    const QString lin = cita_identificador(lineas_de(tipo));
    // The blocks follow the numbers of both tables, so lines left without a header are read too.
    const QString numeros = QStringLiteral("SELECT Numero FROM (SELECT [Numero] FROM %1 UNION SELECT [Numero] FROM %2) "
                                           "WHERE Numero > ? ORDER BY Numero LIMIT %3")
                                .arg(cab, lin)
                                .arg(Bloque);
    qint64 desde = std::numeric_limits<qint32>::min() - qint64(1);
    for (;;) {
        auto n = bd.OpenRecordset(numeros, TipoRecordset::Dinamico, {desde});
        if (n->Eof()) break;
        const qint64 primero = n->valor(0).toLongLong();
        qint64 ultimo = primero;
        for (; !n->Eof(); n->MoveNext()) ultimo = n->valor(0).toLongLong();
        n->Close();
        QHash<qint32, QString> cola;
        FilaSellada f;
        auto l = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Numero] BETWEEN ? AND ? ORDER BY [Numero], [Linea]")
                                      .arg(lin),
                                  TipoRecordset::Dinamico, {primero, ultimo});
        const int pn = l->posicion_campo(QStringLiteral("Numero"));
        const int pl = l->posicion_campo(QStringLiteral("Linea"));
        const int ph = l->posicion_campo(QStringLiteral("hash"));
        for (; !l->Eof(); l->MoveNext()) {
            f.numero = l->valor(pn).toInt();
            f.linea = pl < 0 ? 0 : l->valor(pl).toInt();
            f.sello = sello_fila(*l);
            f.guardado = ph < 0 ? QString() : l->valor(ph).toString();
            cola[f.numero] += f.sello;
            fila(f);
        }
        l->Close();
        f.cabecera = true;
        f.linea = 0;
        auto c = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Numero] BETWEEN ? AND ? ORDER BY [Numero]").arg(cab),
                                  TipoRecordset::Dinamico, {primero, ultimo});
        const int cn = c->posicion_campo(QStringLiteral("Numero"));
        const int chs = c->posicion_campo(QStringLiteral("hash"));
        for (; !c->Eof(); c->MoveNext()) {
            f.numero = c->valor(cn).toInt();
            f.sello = sello_fila(*c, cola.value(f.numero));
            f.guardado = chs < 0 ? QString() : c->valor(chs).toString();
            fila(f);
        }
        c->Close();
        desde = ultimo;
    }
}

SellosConservados::SellosConservados(BaseDatos& bd)
    : bd_(bd), aviso_(std::make_unique<AvisoCambioCampos>([this](BaseDatos& cambiada, const QString& tabla) {
          if (&cambiada == &bd_) antes_del_cambio(tabla);
      })) {}

SellosConservados::~SellosConservados() = default;

void SellosConservados::antes_del_cambio(const QString& tabla) {
    for (const QString& tipo : tipos_documento_sellados()) {
        if (tabla.compare(cabecera_de(tipo), Qt::CaseInsensitive) != 0 &&
            tabla.compare(lineas_de(tipo), Qt::CaseInsensitive) != 0)
            continue;
        if (tipos_.count(tipo)) return;   // read at the kind's first change
        Retenidos& r = tipos_[tipo];
        recorre_sellos(bd_, tipo, [&r](const FilaSellada& f) {
            if (f.guardado.isEmpty() || f.guardado != f.sello) return;
            if (f.cabecera)
                r.cabeceras.insert(f.numero);
            else
                r.lineas.insert({f.numero, f.linea});
        });
        return;
    }
}

void SellosConservados::resella() {
    for (const auto& [tipo, r] : tipos_) {
        if (r.cabeceras.empty() && r.lineas.empty()) continue;
        struct Cambio {
            bool cabecera;
            qint32 numero, linea;
            QString sello;
        };
        std::vector<Cambio> cambios;
        recorre_sellos(bd_, tipo, [&](const FilaSellada& f) {
            if (f.guardado == f.sello) return;
            const bool retenida = f.cabecera ? r.cabeceras.count(f.numero) > 0 : r.lineas.count({f.numero, f.linea}) > 0;
            if (retenida) cambios.push_back({f.cabecera, f.numero, f.linea, f.sello});
        });
        const QString cab = cita_identificador(cabecera_de(tipo));
        const QString lin = cita_identificador(lineas_de(tipo));
        for (const Cambio& c : cambios)
            if (c.cabecera)
                bd_.Execute(QStringLiteral("UPDATE %1 SET [hash] = ? WHERE [Numero] = ?").arg(cab), {c.sello, c.numero});
            else
                bd_.Execute(QStringLiteral("UPDATE %1 SET [hash] = ? WHERE [Numero] = ? AND [Linea] = ?").arg(lin),
                            {c.sello, c.numero, c.linea});
    }
    tipos_.clear();
}

}  // namespace tarnex
