#pragma once

// What an agency's sender tells the windows, which lie below the fiscal area that sends: a
// document's record changed its state (an answer written, a query settled), so a window showing
// that document reads it again; or records cannot go for a cause the user must act on (no
// certificate, a password that does not open it, the agency unreachable, a refusal), told where
// the user works. Every cause that holds is kept, each told once, until it is mended or the user
// dismisses it; another company's opening starts afresh, and its sender tells again what holds.

#include <QList>
#include <functional>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

namespace tarnex {

class AvisosAgencia : public QObject {
    Q_OBJECT

public:
    static AvisosAgencia& instancia();

    // Records of the open company took a new state, committed.
    void registros_cambiados();
    // Records cannot go for `causa` (a short key of the kind of fault); `texto` says what failed,
    // what happens to the records and what to do. Told once per cause; it stays among the open
    // notices beside the others until it is mended, dismissed, or another company opens.
    void no_se_envia(const QString& causa, const QString& texto);
    // `causa` no longer holds: its notice goes, and it is told again if it comes back.
    void resuelta(const QString& causa);
    // Records went: every cause that records going mends goes, and is told again if it comes
    // back (a refusal's stays: only the records' correction mends it).
    void se_envia();
    // The user dismissed the notices: none is shown, and a cause dismissed is not told again
    // until it is mended and comes back, or another company opens.
    void descarta();
    // Another company: nothing told before holds.
    void olvida();
    // The open notices, cause and text, in the order they were told.
    QList<QPair<QString, QString>> abiertas() const { return abiertas_; }
    // The cause and text told last of those open (empty when none is).
    QString causa() const { return abiertas_.isEmpty() ? QString() : abiertas_.last().first; }
    QString texto() const { return abiertas_.isEmpty() ? QString() : abiertas_.last().second; }

signals:
    void cambio_registros();
    // A cause told.
    void aviso(const QString& causa, const QString& texto);
    // A cause told before no longer holds.
    void aviso_resuelto();
    // The open notices changed (told, mended, dismissed or forgotten).
    void avisos_cambiados();

private:
    void quita(const std::function<bool(const QString&)>& que, bool resuelto);
    QSet<QString> dichas_;
    QList<QPair<QString, QString>> abiertas_;
};

}  // namespace tarnex
