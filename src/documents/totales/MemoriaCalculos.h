#pragma once

// A read-only run over many records (a listing) asks the totals engine and the computed fields the
// same things again and again: the settings they consult, and the rows of a source that belong to
// one owner (the invoices of a client), found by a scan when the owner column has no index. While
// a MemoriaCalculos lives, each of those is read once and kept. It lives for one run that holds a
// read lock and writes nothing; without one, every call reads afresh.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace tarnex {

class MemoriaCalculos {
public:
    MemoriaCalculos();
    // A memory kept by a run that goes in slices, live only while an `Activa` of it is.
    struct Guardada {};
    explicit MemoriaCalculos(Guardada);
    ~MemoriaCalculos();
    // Makes a kept memory the live one for one slice of its run (each slice under its own read
    // lock; the caller drops the memory once the file may have changed between two slices).
    class Activa {
    public:
        explicit Activa(MemoriaCalculos& m);
        ~Activa();
        Activa(const Activa&) = delete;
        Activa& operator=(const Activa&) = delete;

    private:
        MemoriaCalculos* anterior_;
    };
    MemoriaCalculos(const MemoriaCalculos&) = delete;
    MemoriaCalculos& operator=(const MemoriaCalculos&) = delete;

    // The innermost one alive, or null.
    static MemoriaCalculos* actual();

    QString ajuste(const QString& seccion, const QString& clave);

    // The `columna` values, in stored order, of the rows of `tabla` of the open company whose
    // `dueno` equals `clave` (and whose `Estado` is "Pagado" when `pagados`), as
    // "SELECT M.[columna] FROM [tabla] AS M WHERE M.[dueno] = ?" gives them (valid while the memory
    // lives). None when it cannot answer exactly: a key that is not a whole number, or an owner
    // column without integer affinity.
    std::optional<std::span<const QVariant>> filas_de(const QString& tabla, const QString& dueno,
                                                      const QString& columna, bool pagados, const QVariant& clave);

    // In a whole listing's run: the `numero` and `fecha` values of the first (`ultimo` false) or
    // last row by `fecha` of the rows of `tabla` whose `dueno` equals `clave`, as
    // "SELECT M.[numero], M.[fecha] FROM [tabla] AS M WHERE M.[dueno] = ? ORDER BY M.[fecha] LIMIT 1"
    // gives them over the owner's index (rows of one date by their order in the table), or an empty
    // list when the owner has none; all owners from one ordered scan. None when it cannot answer
    // exactly (as filas_de), or in a memory of one slice of a run.
    std::optional<QVariantList> extremo_de(const QString& tabla, const QString& dueno, const QString& numero,
                                           const QString& fecha, bool ultimo, const QVariant& clave);

    // The fields of a table as "SELECT *" gives them (`origen` as written in SQL: "[Clientes]",
    // "emp1.[Clientes]"); null when it cannot be read.
    const QStringList* columnas(const QString& origen);
    // A text built once for the run under `clave` (a query's field list).
    template <class F>
    const QString& texto(const QString& clave, F&& construye) {
        auto it = textos_.constFind(clave);
        if (it == textos_.constEnd()) it = textos_.insert(clave, construye());
        return *it;
    }
    // A row read once for the run under `clave` (a document's first or last row of one owner).
    template <class F>
    const QVariantList& fila(const QString& clave, F&& construye) {
        auto it = filas_.constFind(clave);
        if (it == filas_.constEnd()) it = filas_.insert(clave, construye());
        return *it;
    }

    // A run over a whole listing (not one slice of it) lets the totals of a kind's documents be
    // worked out together once many of them are asked.
    void totales_en_bloque(bool si) { en_bloque_ = si; }
    bool totales_en_bloque() const { return en_bloque_; }
    // The totals of one kind's documents asked in the run: how many were worked out alone, and,
    // once worked out together, each document's "Total" by number (in number order: one block for a
    // kind's every document).
    struct TotalesEnBloque {
        int solos = 0;
        bool hecho = false;
        std::vector<std::pair<qint32, double>> total;
        // The total of document `numero`; null when the pass left it out.
        const double* busca(qint32 numero) const;
    };
    TotalesEnBloque& bloque(const QString& tipo) { return bloques_[tipo]; }

    // The rectifying invoices that count against each invoice of a kind, read for the run by one
    // statement (FacturasVigentes): by the invoice's number, each credit's number and whether it
    // corrects by substitution, in their order.
    struct AbonosEnBloque {
        bool hecho = false;
        QHash<qint32, std::vector<std::pair<qint32, bool>>> por_factura;
    };
    AbonosEnBloque& abonos(const QString& tipo) { return abonos_[tipo]; }

    // A run in slices hands its long reads (a pass over every document of a kind) to a worker
    // with its own connection to `fichero`, so that no slice holds the interface for them: a read
    // asked waits for its worker until `hasta`, and then throws EnFondo; the slice ends there and
    // the record that asked is taken again once the worker is done. An empty `fichero` (this
    // thread's connection inside a transaction, whose changes a second connection would not see)
    // reads them in place.
    struct EnFondo {};
    void lecturas_en_fondo(const QString& fichero, std::chrono::steady_clock::time_point hasta);
    // A long read is on its worker.
    bool esperando() const;
    // What the workers finished goes into the memory (called under the slice's lock, after
    // checking that the file has not changed since the reads were asked).
    void recoge();
    // `lee` run once for `id`, in place or on the worker as above; it reads through
    // base_datos_empresa() and gives back what keeps its result, run on this thread. A worker
    // that fails (the file cannot be opened again) leaves the read to be done in place.
    void lectura_larga(const QString& id, const std::function<std::function<void()>()>& lee);

private:
    struct Encargo;
    // Takes the finished read of `it` into the memory; false when it failed.
    bool termina(std::map<QString, std::unique_ptr<Encargo>>::iterator it);

    // A listing's rows by owner, kept for a run over 100,000 of them: every owner's values in one
    // block, one owner after another (each owner's in stored order), and where each owner's lie.
    struct Grupos {
        bool valido = false;
        std::vector<QVariant> valores;
        struct Tramo {
            qint64 dueno;
            std::uint32_t desde, cuantas;
        };
        std::vector<Tramo> tramos;  // by owner
    };

    MemoriaCalculos* anterior_ = nullptr;
    bool viva_desde_creada_ = true;
    QHash<QString, QString> ajustes_;
    QHash<QString, QString> textos_;
    QHash<QString, QVariantList> filas_;
    std::map<QString, Grupos> grupos_;
    std::map<QString, std::optional<QStringList>> columnas_;
    std::map<QString, TotalesEnBloque> bloques_;
    std::map<QString, AbonosEnBloque> abonos_;
    // Each owner's first and last row by date, in one block by owner.
    struct Extremo {
        qint64 dueno;
        QVariant numero[2], fecha[2];  // first, last
    };
    struct Extremos {
        bool valido = false;
        std::vector<Extremo> por_dueno;  // by owner
    };
    std::map<QString, Extremos> extremos_;
    bool en_bloque_ = false;
    QString fichero_fondo_;
    std::chrono::steady_clock::time_point hasta_{};
    std::map<QString, std::unique_ptr<Encargo>> encargos_;
    std::set<QString> en_sitio_;
};

// GetSetting, or what the live MemoriaCalculos read of it.
QString ajuste_calculos(const QString& seccion, const QString& clave);

}  // namespace tarnex
