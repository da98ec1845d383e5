/*
 * Keeps two collections in step: the causes already told, which silence repeats, and the notices
 * still open, which a window can show. Mending a cause takes it out of both, while dismissing
 * empties only the second. Signals about notices go out after the data has changed.
 */
#include "core/services/AvisosAgencia.h"

namespace tarnex {

namespace {

// A refusal, or a record that is not the program's own, is mended only by the record's correction.
bool la_mendan_los_envios(const QString& causa) {
    return causa != QLatin1String("rechazo") && causa != QLatin1String("invalido");
}

}  // namespace

AvisosAgencia& AvisosAgencia::instancia() {
    // Never deleted, so no static destructor can take it from code still running at exit.
    static AvisosAgencia* a = new AvisosAgencia;
    return *a;
}

void AvisosAgencia::registros_cambiados() { emit cambio_registros(); }

void AvisosAgencia::no_se_envia(const QString& causa, const QString& texto) {
    // A dismissed cause is still in dichas_: "rechazo" told, dismissed and reported again stays
    // silent until resuelta or olvida drops it.
    if (dichas_.contains(causa)) return;
    dichas_.insert(causa);
    abiertas_.append({causa, texto});
    emit aviso(causa, texto);
    emit avisos_cambiados();
}

void AvisosAgencia::quita(const std::function<bool(const QString&)>& que, bool resuelto) {
    bool quitada = false;
    for (auto it = abiertas_.begin(); it != abiertas_.end();) {
        if (que(it->first)) {
            it = abiertas_.erase(it);
            quitada = true;
        } else {
            ++it;
        }
    }
    // With nothing removed no signal goes out, so a repeated se_envia stays quiet.
    if (!quitada) return;
    if (resuelto) emit aviso_resuelto();
    emit avisos_cambiados();
}

void AvisosAgencia::resuelta(const QString& causa) {
    dichas_.remove(causa);
    quita([&](const QString& c) { return c == causa; }, true);
}

void AvisosAgencia::se_envia() {
    dichas_.removeIf([](const QString& c) { return la_mendan_los_envios(c); });
    quita(&la_mendan_los_envios, true);
}

void AvisosAgencia::descarta() {
    quita([](const QString&) { return true; }, false);
}

void AvisosAgencia::olvida() {
    dichas_.clear();
    quita([](const QString&) { return true; }, true);
}

}  // namespace tarnex
